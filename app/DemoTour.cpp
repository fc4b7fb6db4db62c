/*
 * Decides when the demo's pictures are taken by counting steps, one for each call of Watch. Watch
 * looks for newly activated scenes and for controls that begin to take clicks; both paths book a
 * shot through ShotIn, and Take carries it out once the counter reaches the booked frame. Run
 * numbers and scores are read back from the run summary rather than kept here.
 */
#include "app/DemoTour.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/World.h"
#include "engine/core/scene/SceneManager.h"

namespace app {
namespace {

constexpr std::int64_t kSplashFrames = 90;      // both logos in
constexpr std::int64_t kRunMomentFrames = 480;  // 8 s into a run: the street with enemies
constexpr std::int64_t kSettleFrames = 2;       // a window's last frame of animation drawn
constexpr std::int64_t kMenuFrames = 28;        // the menu's fade-in, just before the bot's click

// Missing or malformed data counts as no runs. The array test matters because size() of a plain
// JSON number is 1, not an error.
std::size_t RunsEnded() {
  const nlohmann::json& data = engine::RunSummary::Data();
  const auto runs = data.find("runs");
  return runs != data.end() && runs->is_array() ? runs->size() : 0;
}

}  // namespace

DemoTour::DemoTour(std::filesystem::path folder, AutopilotControls controls)
    : folder_(std::move(folder)), controls_(std::move(controls)) {}

// One shot can be pending, so a new booking replaces the old: a run started at frame 1000 books
// 1480, but a retry control usable at 1200 rebooks for 1202.
void DemoTour::ShotIn(std::int64_t frames, std::string name) {
  dueFrame_ = frame_ + frames;
  dueName_ = std::move(name);
}

void DemoTour::Watch(engine::World& world) {
  ++frame_;
  // Every activation counts: a retry activates "Game" again.
  const std::vector<std::string>& history = world.scenes().activationHistory();
  if (history.size() > scenesSeen_) {
    scenesSeen_ = history.size();
    const std::string& scene = history.back();
    if (scene == "Game") ShotIn(kRunMomentFrames, fmt::format("run-{}", RunsEnded() + 1));
    if (scene != "Game" && scene != "MainMenu") ShotIn(kSplashFrames, scene);
  }
  // The menu once: when the bot comes back to it, it is already on its way out.
  if (!menuUsable_) WhenUsable(world, controls_.start, menuUsable_, "MainMenu", kMenuFrames);
  WhenUsable(world, controls_.retry, retryUsable_, fmt::format("game-over-{}", RunsEnded()),
             kSettleFrames);
  if (frame_ == dueFrame_) Take(world);
}

void DemoTour::WhenUsable(engine::World& world, const std::string& path, bool& usable,
                          std::string name, std::int64_t after) {
  // Only the change from unusable to usable books a shot. The retry flag can fall back to false
  // and fire again at the next game over; the menu's stays set because Watch stops calling once it
  // is true.
  const bool now = ControlUsable(world, path);
  if (now && !usable) ShotIn(after, std::move(name));
  usable = now;
}

void DemoTour::Take(engine::World& world) {
  const auto file = folder_ / fmt::format("{:02}-{}.png", ++taken_, dueName_);
  if (TakeScreenshot(world, file.string()))
    files_.push_back(file.string());
  else
    engine::Log::Warning("Demo: no screen to capture for {}", file.string());
}

std::string DemoTour::Report() const {
  const nlohmann::json& data = engine::RunSummary::Data();
  std::string scores;
  if (const auto runs = data.find("runs"); runs != data.end() && runs->is_array())
    for (const auto& run : *runs)
      scores += fmt::format("{}{} m", scores.empty() ? "" : ", ", run.value("score", 0));
  std::string out = "\nDemo over.\n";
  out += fmt::format("  Runs: {}{}\n", RunsEnded(), scores.empty() ? "" : " (" + scores + ")");
  if (const auto best = data.find("best_score"); best != data.end())
    out += fmt::format("  Best score: {} m\n", best->dump());
  out += fmt::format("  Screenshots ({}): {}\n", files_.size(), folder_.string());
  out +=
      "  To play in a window: ./dev play on a desktop (or under xvfb-run); Space jumps, S "
      "shoots, Escape pauses.\n";
  return out;
}

std::filesystem::path MakeDemoFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "zandrel-demo-XXXXXX").string();
  // mkdtemp fills in the X's in place, so `pattern` then holds the created folder's path. An empty
  // path means failure.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace app
