/*
 * Runs a window's show and hide. Each stops the running tweens, raises its start event, starts the
 * background fade and a slide or scale tween, and ends in FinishShow or FinishHide, which raise
 * the finish event and then call the callback. A duration of 0 or less sets the end state directly
 * and finishes within the call. The canvas stays enabled until a hide has finished, so the closing
 * animation can be seen. Awake has to find the canvas and its group first, since Show and Hide use
 * both directly.
 */
#include "game/ui/MenuWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiTweens.h"

namespace game {

void MenuWindow::Awake() {
  if (!myCanvas) myCanvas = gameObject().GetComponent<engine::Canvas>();
  if (myCanvas)
    myCanvas->SetEnabled(false);
  else
    engine::Log::Error("Window '{}' has no Canvas on its object and none set in myCanvas",
                       gameObject().path());
  // Unlike the canvas, the group is looked up on this object every time, so a value set beforehand
  // is replaced.
  myCanvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  if (myCanvasGroup)
    myCanvasGroup->interactable = false;
  else
    engine::Log::Error("Window '{}' has no CanvasGroup on its object", gameObject().path());
  transform().SetLocalScale({0, 0, 0});
  // Measured before any slide moves the window, because both ends of the slide derive from it: a
  // rest position of (0, 0, 0) with the default offset gives a hidden position of (0, -800, 0).
  windowShowingPosition = transform().localPosition();
  if (backgroundCanvasGroup) backgroundCanvasGroup->alpha = 0;
}

WindowID MenuWindow::ID() const {
  engine::Log::Error("WindowId property not implementet for: " + gameObject().name());
  return WindowID::None;
}

bool MenuWindow::IsCanvasActive() const { return myCanvas && myCanvas->enabled(); }

void MenuWindow::Show(float animationTime, WindowTransitionType animationType,
                      std::function<void()> OnComplete) {
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  myCanvas->SetEnabled(true);
  // Without this, a hide still running would reach FinishHide and disable the canvas that was just
  // enabled.
  StopAnimations();
  RunShowAnimation(animationTime, animationType, std::move(OnComplete));
  // With a positive duration the window takes input while it is still animating in. With 0 or
  // less, the finish event and callback have already run by this point.
  myCanvasGroup->interactable = true;
}

void MenuWindow::Hide(float animationTime, WindowTransitionType animationType,
                      std::function<void()> OnComplete) {
  StopAnimations();
  RunHideAnimation(animationTime, animationType, std::move(OnComplete));
  myCanvasGroup->interactable = false;
}

// The slide or scale is killed through this object and the fade through the background's group, so
// each needs its own kill.
void MenuWindow::StopAnimations() {
  engine::Tweener& tweener = engine::Tweener::Of(world());
  tweener.Kill(gameObject());
  if (backgroundCanvasGroup) tweener.Kill(*backgroundCanvasGroup);
}

// The fade runs beside the main tween and carries no callback; neither finish step waits for it.
void MenuWindow::FadeBackground(float alpha, float animationTime) {
  if (!backgroundCanvasGroup) return;
  if (animationTime > 0)
    engine::TweenAlpha(*backgroundCanvasGroup, alpha, animationTime).SetUpdate(true);
  else
    backgroundCanvasGroup->alpha = alpha;
}

void MenuWindow::RunShowAnimation(float animationTime, WindowTransitionType animationType,
                                  std::function<void()> OnComplete) {
  OnStartShowAnimation.Raise();
  myEntryAnimation = animationType;
  FadeBackground(backgroundTargetAlpha, animationTime);
  engine::Tweener& tweener = engine::Tweener::Of(world());
  engine::TweenHandle move;
  switch (animationType) {
    case WindowTransitionType::FromBottomPosition:
      // Awake leaves the scale at zero, so a slide has to restore it or the window would move in
      // unseen.
      transform().SetLocalScale({1, 1, 1});
      if (!(animationTime > 0)) {
        transform().SetLocalPosition(windowShowingPosition);
        break;
      }
      transform().SetLocalPosition(windowHiddenPosition());
      move = tweener.ToLocalPosition(transform(), windowShowingPosition, animationTime);
      break;
    case WindowTransitionType::ScaleChange:
      if (!(animationTime > 0)) {
        transform().SetLocalScale({1, 1, 1});
        break;
      }
      // No start scale is set, so the tween grows from the current one: a hide interrupted at 0.4
      // reopens from 0.4 instead of jumping to 0.
      move = tweener.ToLocalScale(transform(), engine::Vector3{1, 1, 1}, animationTime);
      break;
    // Default ends here with the start event raised and the fade begun, but with no finish event
    // and no callback.
    default:
      engine::Log::Error("ANIMATE WITH ANIMATION **Default**, NOTHING TO DO HERE");
      return;
  }
  // On this path no tween was created, so the function must return before it touches the handle.
  // The negated test also sends a NaN duration this way.
  if (!(animationTime > 0)) {
    FinishShow(OnComplete);
    return;
  }
  move.SetEase(engine::Ease::OutBack)
      .SetUpdate(true)
      .OnComplete([this, OnComplete = std::move(OnComplete)] { FinishShow(OnComplete); });
}

void MenuWindow::RunHideAnimation(float animationTime, WindowTransitionType animationType,
                                  std::function<void()> OnComplete) {
  OnStartHideAnimation.Raise();
  FadeBackground(0, animationTime);
  engine::Tweener& tweener = engine::Tweener::Of(world());
  engine::TweenHandle move;
  switch (animationType) {
    case WindowTransitionType::FromBottomPosition:
      if (!(animationTime > 0)) {
        transform().SetLocalPosition(windowHiddenPosition());
        break;
      }
      // A slide out starts at the rest position even when it interrupts a slide in.
      transform().SetLocalPosition(windowShowingPosition);
      move = tweener.ToLocalPosition(transform(), windowHiddenPosition(), animationTime);
      break;
    case WindowTransitionType::ScaleChange:
      if (!(animationTime > 0)) {
        transform().SetLocalScale({0, 0, 0});
        break;
      }
      move = tweener.ToLocalScale(transform(), engine::Vector3{0, 0, 0}, animationTime);
      break;
    default:
      return;  // nothing to hide with: the window stays as it is
  }
  if (!(animationTime > 0)) {
    FinishHide(OnComplete);
    return;
  }
  move.SetEase(engine::Ease::InBack)
      .SetUpdate(true)
      .OnComplete([this, OnComplete = std::move(OnComplete)] { FinishHide(OnComplete); });
}

void MenuWindow::FinishShow(const std::function<void()>& OnComplete) {
  OnFinishShowAnimation.Raise();
  if (OnComplete) OnComplete();
}

void MenuWindow::FinishHide(const std::function<void()>& OnComplete) {
  // The canvas goes off before the event and callback run, so handlers see the window as inactive
  // and a callback that shows it again isn't undone.
  myCanvas->SetEnabled(false);
  OnFinishHideAnimation.Raise();
  if (OnComplete) OnComplete();
}

}  // namespace game
