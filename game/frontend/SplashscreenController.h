// The splash scene: the developer's and the publisher's logos play their animation (which calls
// PlayTavraSound, PlayBriskoSound and OnFinishSplashAnimation) while the main menu loads behind
// them; the switch waits for both. Lives on the object of the splash animator.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine {
class Registry;
}

namespace game {

class SplashscreenController : public engine::Behaviour {
  friend void RegisterFrontendTypes(engine::Registry& r);  // the designer fields are private

 public:
  void OnFinishSplashAnimation() { finishedSplashAnimation = true; }
  void PlayTavraSound();
  void PlayBriskoSound();

  void Awake() override;
  void Start() override;

 private:
  engine::Routine LoadMainMenu();

  std::string mainMenuScene;
  bool finishedSplashAnimation = false;
};

}  // namespace game
