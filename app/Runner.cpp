#include "app/Runner.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/DemoTour.h"
#include "app/FrameTimes.h"
#include "app/OutputFile.h"
#include "app/OutputPaths.h"
#include "app/Platform.h"
#include "app/RecordingHeader.h"
#include "app/ScreenWatch.h"
#include "app/autopilot/Autopilot.h"
#include "app/types/AllTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunSummary.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "game/core/DailyStreet.h"
#include "game/services/save/SaveManager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {
namespace {

volatile std::sig_atomic_t g_signal = 0;
void OnSignal(int) { g_signal = 1; }

// Each startup job returns an exit code when the program should stop (the message printed), or
// nothing to go on: 2 a bad flag or script, 3 bad startup data.

// What the options set for the whole process: the log file, headless drawing, the asset and data
// folders, and the registered types.
std::optional<int> Configure(const Options& o) {
  if (!o.logFile.empty()) {
    try {
      engine::Log::AddFile(o.logFile);
    } catch (const std::exception& e) {
      std::cerr << "zandrel: " << e.what() << "\n";
      return 2;
    }
  }
  engine::Application::SetHeadless(o.headless);
  if (!o.assetsDir.empty()) engine::Assets::Get().SetRoot(o.assetsDir);
  if (!o.dataDir.empty()) engine::SetDataFolder(o.dataDir);
  RegisterAllTypes(engine::Registry::Get());
#ifndef __EMSCRIPTEN__
  // Derived meanwhile on a worker, the save key is ready when the game first reads the save.
  // The browser has no threads to derive it on.
  game::SaveManager::PrefetchKey();
#endif
  return std::nullopt;
}

// The --script actions; none without the flag.
std::optional<int> LoadActions(const Options& o, std::vector<engine::ScriptAction>& out) {
  if (o.scriptFile.empty()) return std::nullopt;
  try {
    out = engine::LoadScript(o.scriptFile, engine::kFixedStep);
  } catch (const engine::ScriptError& e) {
    std::cerr << "zandrel: bad script: " << e.what() << "\n";
    return 2;
  }
  return std::nullopt;
}

// --scene, else the first scene of the build list.
std::optional<int> StartScene(const Options& o, std::string& out) {
  out = o.scene;
  try {
    const auto& settings = engine::ProjectSettings::Get();
    if (out.empty()) {
      if (settings.scenes.empty())
        throw engine::LoadError("the project settings list no scenes to start with");
      out = settings.scenes.front();
    }
  } catch (const std::exception& e) {
    std::cerr << "zandrel: " << e.what() << "\n";
    return 3;
  }
  return std::nullopt;
}

// The --autopilot bot with its controls; none without the flag.
std::optional<int> MakeAutopilot(const Options& o, std::optional<Autopilot>& out) {
  if (!o.autopilot) return std::nullopt;
  try {
    AutopilotControls controls;
    if (!o.autopilotControls.empty()) controls = AutopilotControls::Load(o.autopilotControls);
    out.emplace(*o.autopilot, std::move(controls), o.seed, o.autopilotRuns);
  } catch (const std::exception& e) {
    std::cerr << "zandrel: " << e.what() << "\n";
    return 2;
  }
  return std::nullopt;
}

// The step after which --frames or --seconds ends the run (0: none), and which of them it is.
struct FrameLimit {
  std::int64_t frames = 0;
  std::string reason;
};

FrameLimit FrameLimitOf(const Options& o) {
  FrameLimit limit;
  if (o.frames) limit = {*o.frames, "frames"};
  if (o.seconds) {
    // At least one step: 0 would mean no limit at all.
    const auto f = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::ceil(*o.seconds / engine::kFixedStep - 1e-6)));
    if (!limit.frames || f < limit.frames) limit = {f, "seconds"};
  }
  return limit;
}

// Writes the run's settings and then every input event of the run to --record as script lines.
void StartRecording(const std::string& scene, const Options& o, engine::World& world,
                    std::optional<OutputFile>& recording) {
  if (!recording) return;
  // The screen the game saw, in pixels: what a headless replay must draw to.
  recording->Write(
      RecordingHeader({o.seed, scene, world.Service<engine::RenderSystem>().ScreenSize(),
                       game::LocalToday(), o.daily, game::Assists::Current()}));
  engine::Input::Of(world).SetRecorder(
      [&recording](std::int64_t frame, const engine::InputEvent& e) {
        recording->Write(engine::ScriptLine(frame, e) + "\n");
      });
  // Between steps: the next one is the first to run paused, as when a script line pauses it.
  world.onApplicationPause = [&recording, &world](bool paused) {
    using K = engine::ScriptAction::Kind;
    recording->Write(engine::ScriptLine(world.frame() + 1, paused ? K::Pause : K::Resume) + "\n");
  };
}

// Feeds the script's actions into the input stream at their frames.
class ScriptPlayer {
 public:
  // A quit goes to `recording` (when open); input events and pauses record themselves.
  ScriptPlayer(std::vector<engine::ScriptAction> actions, std::optional<OutputFile>& recording)
      : actions_(std::move(actions)), recording_(recording) {}

  // Applies what is due at `frame` (the frame about to be stepped). Returns true if it asked to
  // quit.
  bool Apply(engine::World& world, std::int64_t frame) {
    using K = engine::ScriptAction::Kind;
    auto& input = engine::Input::Of(world);
    bool quit = false;
    for (auto& e : later_)
      if (e.first == frame) input.Push(e.second);
    std::erase_if(later_, [frame](const auto& e) { return e.first <= frame; });
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
      const engine::ScriptAction& a = actions_[next_++];
      const engine::ScriptVerb& verb = engine::VerbOf(a.kind);
      if (verb.now) input.Push(engine::ScriptEvent(a, *verb.now));
      if (verb.nextFrame) later_.emplace_back(frame + 1, engine::ScriptEvent(a, *verb.nextFrame));
      // The verbs that act on the application rather than on input.
      switch (a.kind) {
        case K::Pause:
          world.SendApplicationPause(true);
          break;
        case K::Resume:
          world.SendApplicationPause(false);
          break;
        case K::Quit:
          if (recording_) recording_->Write(engine::ScriptLine(frame, a.kind) + "\n");
          world.RequestQuit();
          quit = true;
          break;
        case K::Screenshot:
          if (!TakeScreenshot(world, a.path))
            engine::Log::Warning("Script line {}: no screen to capture in this build", a.line);
          break;
        default:
          break;
      }
    }
    return quit;
  }

 private:
  std::vector<engine::ScriptAction> actions_;
  std::optional<OutputFile>& recording_;
  std::size_t next_ = 0;
  std::vector<std::pair<std::int64_t, engine::InputEvent>> later_;
};

// One display frame: window events, the steps due, the end of the frame. Returns the name of the
// end condition for the summary once the run has ended, else nothing.
std::optional<std::string> DisplayFrame(engine::World& world, Platform& platform,
                                        ScriptPlayer& script, Autopilot* autopilot, DemoTour* tour,
                                        ScreenWatch* watch, FrameTimes& times,
                                        std::int64_t maxFrames, const std::string& limitReason,
                                        bool& scriptQuit) {
  const auto& render = world.Service<engine::RenderSystem>();
  if (g_signal) return "signal";
  if (platform.PumpEvents()) return "window";
  for (int i = platform.StepsThisFrame(); i > 0; --i) {
    scriptQuit |= script.Apply(world, world.frame() + 1);
    if (autopilot) autopilot->Apply(world);
    const std::int64_t drawnBefore = render.DrawnFrames();
    times.BeginStep();
    world.Step();
    times.EndStep(render.DrawnFrames() != drawnBefore);
    if (world.hasQuit()) return scriptQuit ? "script" : "quit";
    if (watch) watch->Watch();
    if (tour) tour->Watch(world);
    if (maxFrames && world.frame() >= maxFrames) return limitReason;
  }
  return std::nullopt;
}

// FNV-1a over every object's path, activation and exact position: equal runs give equal hashes.
std::string StateHash(const engine::World& world) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  for (const engine::GameObject* o : world.objects()) {
    const std::string path = o->path();
    mix(path.data(), path.size());
    const bool active = o->activeSelf();
    mix(&active, sizeof active);
    const engine::Vector3 p = o->transform().position();
    mix(&p, sizeof p);
  }
  return fmt::format("{:016x}", h);
}

void WriteSummary(OutputFile& out, engine::World& world, const std::string& reason,
                  const std::string& stateHash, bool autopilot, const FrameTimes& times) {
  nlohmann::json s = engine::RunSummary::Data();
  times.AddTo(s);
  s["state_hash"] = stateHash;
  s["frames"] = world.frame();
  s["drawn_frames"] = world.Service<engine::RenderSystem>().DrawnFrames();
  s["game_seconds"] = world.time().time;
  s["unscaled_seconds"] = world.time().unscaledTime;
  s["scenes"] = world.scenes().activationHistory();
  s["warnings"] = engine::Log::Count(engine::LogLevel::Warning);
  s["errors"] = engine::Log::Count(engine::LogLevel::Error);
  s["exit_reason"] = reason;
  s["autopilot"] = autopilot;
  out.Write(s.dump(2) + "\n");
}

// Opens --summary or --record when given; on failure prints why and leaves `out` empty.
bool OpenOutput(std::optional<OutputFile>& out, const char* what, const std::string& path) {
  if (path.empty()) return true;
  try {
    out.emplace(what, path);
    return true;
  } catch (const std::exception& e) {
    std::cerr << "zandrel: " << e.what() << "\n";
    return false;
  }
}

// One run from its start to its end: Start, then Frame until it returns true, then Finish. The
// desktop calls Frame in a loop; the browser once per animation frame.
class Session {
 public:
  explicit Session(const Options& o) : o_(o), times_(FrameTimes::Clock::now()) {}

  // An exit code when the run cannot start (the message printed).
  std::optional<int> Start() {
    // Before any output is opened, which empties it.
    if (const std::string clash = OutputPathClash(o_); !clash.empty()) {
      std::cerr << "zandrel: " << clash << "\n";
      return 2;
    }
    // A FIFO output whose reader goes away is a write error to report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    if (auto code = Configure(o_)) return code;
    std::vector<engine::ScriptAction> actions;
    if (auto code = LoadActions(o_, actions)) return code;
    if (const std::string clash = ScreenshotPathClash(o_, actions); !clash.empty()) {
      std::cerr << "zandrel: " << clash << "\n";
      return 2;
    }
    // Checked before any work, so a run never ends with its output lost.
    if (!OpenOutput(summary_, "summary", o_.summaryFile) ||
        !OpenOutput(recording_, "recording", o_.recordFile))
      return 2;
    if (auto code = MakeAutopilot(o_, autopilot_)) return code;
    std::string scene;
    if (auto code = StartScene(o_, scene)) return code;
    if (o_.demo) {
      tour_.emplace(MakeDemoFolder(), AutopilotControls{});
      std::cout << "Screenshots of the demo go to " << tour_->folder().string() << std::endl;
      // The game's log would bury the report; --log still gets every line.
      engine::Log::SetConsole(false);
    }

    engine::Random::InitState(o_.seed);
    if (o_.today) game::FixToday(*o_.today);
    if (o_.daily) game::DailyStreet::Play(*o_.daily);
    // A replay plays with the assists it was recorded with, leaving the player's choice alone.
    if (o_.assists) game::Assists::UseRecorded(*o_.assists);
    world_ = std::make_unique<engine::World>();
    engine::World& world = *world_;
#ifdef __EMSCRIPTEN__
    // No threads in the browser: loads run on the main thread.
    world.scenes().SetSingleThreaded(true);
#endif
    platform_ = MakePlatform(world, o_);
    if (!platform_) return 3;
    try {
      world.scenes().LoadSceneNow(scene);
    } catch (const engine::LoadError& e) {
      std::cerr << "zandrel: " << e.what() << "\n";
      return 3;
    }

    // A closed terminal (SIGHUP) ends the run like Ctrl+C: through the quit path, which saves.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, OnSignal);
    limit_ = FrameLimitOf(o_);
    StartRecording(scene, o_, world, recording_);
    // Whatever ends the run, the hash is of the last simulated frame, not of the torn-down world.
    hashAtQuit_ = world.onQuit.Subscribe([this] { stateHash_ = StateHash(*world_); });
    script_.emplace(std::move(actions), recording_);
    // Only a summary reports how long the enemy of each fatal hit had been on screen.
    if (summary_) watch_.emplace(world);
    return std::nullopt;
  }

  // True once the run has ended.
  bool Frame() {
    try {
      if (auto reason =
              DisplayFrame(*world_, *platform_, *script_, autopilot_ ? &*autopilot_ : nullptr,
                           tour_ ? &*tour_ : nullptr, watch_ ? &*watch_ : nullptr, times_,
                           limit_.frames, limit_.reason, scriptQuit_)) {
        reason_ = *reason;
        return true;
      }
    } catch (const std::exception& e) {
      // Hooks catch their own errors; what reaches here broke the loop itself.
      engine::Log::Error("The game stopped: {}", e.what());
      reason_ = "error";
      code_ = 1;
      return true;
    }
    return false;
  }

  // Quits the world and writes the outputs; returns the exit code.
  int Finish() {
    if (recording_) recording_->Write(RecordingEnd(world_->frame()));
    world_->Quit();
    if (summary_)
      WriteSummary(*summary_, *world_, reason_, stateHash_, autopilot_.has_value(), times_);
    if (tour_) std::cout << tour_->Report() << std::flush;
    for (auto* out : {&summary_, &recording_}) {
      if (!*out) continue;
      if (const std::string error = (*out)->Close(); !error.empty()) {
        std::cerr << "zandrel: " << error << "\n";
        code_ = 1;
      }
    }
    for (const std::string& error : engine::Log::FileErrors()) {
      std::cerr << "zandrel: " << error << "\n";
      code_ = 1;
    }
    return code_;
  }

 private:
  const Options o_;
  FrameTimes times_;
  std::optional<OutputFile> summary_, recording_;
  std::optional<Autopilot> autopilot_;
  std::optional<DemoTour> tour_;
  std::unique_ptr<engine::World> world_;
  // Declared after the world: they go before it.
  std::unique_ptr<Platform> platform_;
  engine::Subscription hashAtQuit_;
  std::optional<ScriptPlayer> script_;
  std::optional<ScreenWatch> watch_;
  FrameLimit limit_;
  std::string stateHash_;
  std::string reason_;
  bool scriptQuit_ = false;
  int code_ = 0;
};

#ifdef __EMSCRIPTEN__
// The browser's frame callback: one display frame, and at the end of the run the outputs written
// and the page told (Module.onGameEnd), which offers to play again.
void BrowserFrame(void* arg) {
  auto* session = static_cast<Session*>(arg);
  if (!session->Frame()) return;
  emscripten_cancel_main_loop();
  const int code = session->Finish();
  delete session;
  EM_ASM(
      {
        if (Module.onGameEnd) Module.onGameEnd($0);
      },
      code);
}
#endif

}  // namespace

int Run(const Options& o) {
  auto session = std::make_unique<Session>(o);
  if (auto code = session->Start()) return *code;
#ifdef __EMSCRIPTEN__
  // A page may not block: the browser calls each frame, and main returns at once.
  if (!o.headless) {
    emscripten_set_main_loop_arg(BrowserFrame, session.release(), 0, false);
    return 0;
  }
#endif
  while (!session->Frame()) {
  }
  return session->Finish();
}

}  // namespace app
