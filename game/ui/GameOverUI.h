// The game-over window: the run's score with a new-highscore title, retry, exit and share. It
// keeps its canvas out of shared screenshots.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuWindow.h"

namespace game {

class GameOverUI : public MenuWindow {
 public:
  engine::Ref<engine::Animator> myAnimator;  // runs only while the window is fully shown
  engine::Ref<engine::Text> highscoreText;
  engine::Ref<engine::Text> scoreText;
  // An addition: shown only when the run set a new best score (the trophy).
  engine::Ref<engine::GameObject> recordOnly;
  // An addition: names the assists of a run played with any ("Con ayudas: ..."), else empty.
  engine::Ref<engine::Text> assistsText;

  WindowID ID() const override { return WindowID::GameOverPopup; }

  void Retry();
  void Exit();

  void Start() override;
  void OnDestroy() override;

 private:
  void HandleStartShowAnimation();
  void HandleFinishShowAnimation();
  void HandleFinishHideAnimation();
  void HandleScreenshotStart();
  void HandleScreenshotEnd();

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
