// Keeps its object out of shared screenshots: inactive from the start of a share to its end.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

class ScreenshotHiddenObject : public engine::Behaviour {
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandleScreenshotStart();
  void HandleScreenshotEnd();

  engine::Subscription start_;
  engine::Subscription end_;
};

}  // namespace game
