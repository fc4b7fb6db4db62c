// The main menu: the overlay fades in, the start control plays "select" and the loading
// animation while the game scene loads behind it; when the animation ends
// (OnFinishLoadingAnimation) the overlay takes OverlayColor at once, and the game scene takes over
// once it has loaded too. Lives on the object of the menu's animator.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Registry;
}

namespace game {

class MainMenuController : public engine::Behaviour {
  friend void RegisterFrontendTypes(engine::Registry& r);  // the designer fields are private

 public:
  engine::Color OverlayColor{0, 0, 0, 1};

  // The start control; further presses do nothing.
  void StartLoadingGame();
  // An addition: "Calle del día", the start control of today's street (DailyStreet.h).
  void StartDailyGame();
  void PlayBackgroundMusic();
  void OnFinishLoadingAnimation();

  void Awake() override;
  void Start() override;

 private:
  engine::Routine LoadGame();
  void BeginLoading();

  std::string gameScene;
  engine::Ref<engine::Animator> myAnimator;
  bool finishedLoadingAnimation = false;
  bool startedLoading = false;
};

}  // namespace game
