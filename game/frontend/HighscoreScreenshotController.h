// The best-score label of shared screenshots: its canvas shows only from the start of a share to
// its end, with the stored best score (not the score of the run just ended).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace game {

class HighscoreScreenshotController : public engine::Behaviour {
 public:
  engine::Ref<engine::Canvas> myCanvas;
  engine::Ref<engine::Text> higscoreText;
  // An addition: the line that names the street of the day in a daily run's picture (optional).
  engine::Ref<engine::Text> dayText;

  void Start() override;
  void OnDestroy() override;

 private:
  void HandleScreenshotStart();
  void HandleScreenshotEnd();

  engine::Subscription start_;
  engine::Subscription end_;
};

}  // namespace game
