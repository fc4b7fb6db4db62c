/*
 * Records the current run step by step and replays the day's best run beside it. The number of
 * steps recorded so far is the only clock: Step appends the runner at that index and then puts the
 * ghost where best_ has the same index. Begin comes first, as it empties the recording and makes
 * the ghost's sprite only if the best run has steps; without that sprite, Step just records.
 */
#include "game/frontend/DailyGhost.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/frontend/ScreenshotHiddenObject.h"

namespace game {
namespace {

constexpr float kGhostAlpha = 0.4f;
constexpr std::size_t kReportEvery = 30;  // steps between the positions the summary lists

void Note(const char* key, std::size_t step, float x, float y) {
  if (step % kReportEvery == 0) engine::RunSummary::Data()["daily"][key].push_back({x, y});
}

}  // namespace

void DailyGhost::Begin(engine::World& world, DailyRecord best) {
  best_ = std::move(best);
  recorded_ = {};
  // Step stops at kMaxSteps, so after this reservation its appends don't reallocate during play.
  recorded_.ghost.reserve(DailyRecord::kMaxSteps);
  engine::RunSummary::Data()["daily"]["ghost_recorded"] = nlohmann::json::array();
  engine::RunSummary::Data()["daily"]["ghost_shown"] = nlohmann::json::array();
  if (best_.ghost.empty()) return;
  engine::GameObject& ghost = world.CreateGameObject("Ghost");
  ghost.AddComponent<ScreenshotHiddenObject>();
  engine::SpriteRenderer& sprite = ghost.AddComponent<engine::SpriteRenderer>();
  sprite.sortingLayerName = "Ghost";
  sprite.color = {1, 1, 1, kGhostAlpha};
  ghostSprite_ = &sprite;
}

// Turns a sprite name into its place in the recording's name table, adding it if new: names a, a,
// b, a give 0, 0, 1, 0. The last answer is tried first because a frame is often shown for several
// steps.
std::uint32_t DailyGhost::FrameIndex(const std::string& name) {
  auto& frames = recorded_.frames;
  if (lastFrame_ < frames.size() && frames[lastFrame_] == name) return lastFrame_;
  for (std::uint32_t i = 0; i < frames.size(); ++i)
    if (frames[i] == name) return lastFrame_ = i;
  frames.push_back(name);
  return lastFrame_ = static_cast<std::uint32_t>(frames.size() - 1);
}

void DailyGhost::Step(engine::World& world) {
  const engine::Ref<GameManager> manager = GameManager::Instance();
  // Only steps where game time moves, and only until the run ends.
  if (engine::Time::deltaTime() <= 0 || !manager || manager->gameState == GameState::GameOver)
    return;
  if (!runner_) {
    runner_ = world.FindWithTag("Player");
    if (runner_) runnerSprite_ = runner_->GetComponent<engine::SpriteRenderer>();
  }
  if (!runner_ || !runnerSprite_ || recorded_.ghost.size() >= DailyRecord::kMaxSteps) return;
  const engine::Vector3 at = runner_->transform().position();
  // Read before the append, so it is the index of the new entry.
  const std::size_t step = recorded_.ghost.size();
  recorded_.ghost.push_back(
      {at.x, at.y, runner_->transform().localScale().x, FrameIndex(runnerSprite_->sprite)});
  Note("ghost_recorded", step, at.x, at.y);
  if (!ghostSprite_) return;
  engine::GameObject& ghost = ghostSprite_->gameObject();
  if (step >= best_.ghost.size()) {
    ghost.SetActive(false);  // the best run ended here
    return;
  }
  const GhostStep& g = best_.ghost[step];
  ghost.transform().SetPosition({g.x, g.y, 0});
  // Only the x scale was recorded; y and z come from the current runner.
  const engine::Vector3 scale = runner_->transform().localScale();
  ghost.transform().SetLocalScale({g.scaleX, scale.y, scale.z});
  ghostSprite_->sprite = best_.frames[g.frame];
  Note("ghost_shown", step, g.x, g.y);
}

}  // namespace game
