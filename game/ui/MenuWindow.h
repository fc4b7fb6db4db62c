// Base of every pop-up window: a canvas hidden until shown, that shows and hides itself with a
// short animation (a springy scale-up, or a slide up from below) while an optional background
// darkens behind it. Animations run on unscaled time, so they play while the game is paused.
//
// A hidden window stays an active object with its canvas disabled, its canvas group not
// interactable and its scale zero (or its position at windowHiddenPosition()). A show or hide
// started while the other runs stops it without its finish event or callback.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/WindowID.h"
#include "game/ui/WindowTransitionType.h"

namespace engine {
class Registry;
}

namespace game {

using MenuWindowEvent = engine::Event<>;

class MenuWindow : public engine::Behaviour {
  friend void RegisterUiTypes(engine::Registry& r);  // myCanvas is for subclasses only

 public:
  MenuWindowEvent OnStartShowAnimation;
  MenuWindowEvent OnFinishShowAnimation;
  MenuWindowEvent OnStartHideAnimation;
  MenuWindowEvent OnFinishHideAnimation;
  // Transition of the last show; the window stack hides the window with it.
  WindowTransitionType myEntryAnimation = WindowTransitionType::Default;

 protected:
  engine::Ref<engine::Canvas> myCanvas;  // drawn only while enabled

 public:
  engine::Ref<engine::CanvasGroup> myCanvasGroup;          // takes input only while interactable
  engine::Ref<engine::CanvasGroup> backgroundCanvasGroup;  // optional darkening behind the window
  float backgroundTargetAlpha = 0.9f;                      // 0..1
  engine::Vector3 windowShowingPosition;                   // local position at rest, measured
  engine::Vector3 hiddenPositionOffset{0, -800, 0};  // from the rest position to the slide's start

  // `OnComplete` (may be empty) runs once the show has finished; with `animationTime` 0 or less
  // that happens within the call.
  virtual void Show(float animationTime, WindowTransitionType animationType,
                    std::function<void()> OnComplete);
  virtual void Hide(float animationTime, WindowTransitionType animationType,
                    std::function<void()> OnComplete);
  // The creation step: hides the window and measures its rest position.
  void Awake() override;
  // Each window class answers its own; the base reports the missing override and answers None.
  virtual WindowID ID() const;

  bool IsCanvasActive() const;
  engine::Vector3 windowHiddenPosition() const {
    return windowShowingPosition + hiddenPositionOffset;
  }

 private:
  void StopAnimations();
  void RunShowAnimation(float animationTime, WindowTransitionType animationType,
                        std::function<void()> OnComplete);
  void RunHideAnimation(float animationTime, WindowTransitionType animationType,
                        std::function<void()> OnComplete);
  void FadeBackground(float alpha, float animationTime);
  void FinishShow(const std::function<void()>& OnComplete);
  void FinishHide(const std::function<void()>& OnComplete);
};

}  // namespace game
