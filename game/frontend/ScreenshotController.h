// Shares a screenshot of the game with a fixed text through the share sheet. ScreenshotStart is
// raised just before the capture, so that objects can prepare the screen (the capture at the end
// of the frame shows it as they left it); ScreenshotEnd when the sheet has closed. Both events are
// static and outlive the game scene: every subscriber removes its handler when it is destroyed.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/platform/ShareSheet.h"

namespace engine {
class Registry;
}

namespace game {

using OnScreenShotStart = engine::Event<>;
using OnScreenShotEnd = engine::Event<>;

class ScreenshotController : public engine::Behaviour {
  friend void RegisterFrontendTypes(engine::Registry& r);  // the designer fields are private

 public:
  // The controller of the loaded game scene; set when it is created.
  inline static engine::Ref<ScreenshotController> instance;
  inline static OnScreenShotStart ScreenshotStart;
  inline static OnScreenShotEnd ScreenshotEnd;

  void ShareScreenShot();
  // The share sheet's completion.
  void FinishedSharing(engine::ShareResult result);
  const std::string& GetShareText() const { return shareText; }

  void Awake() override;

 private:
  std::string shareText = "Hey, mira mi highscore en Zandrel Game, un juego de Brisko";
};

}  // namespace game
