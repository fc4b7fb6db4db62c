// Starting the game, as a player does: each iteration is a new process, timed from its spawn to
// its exit, headless with SDL's dummy drivers (the environment ./dev bench sets).
//   BM_PlainSdlStart   the baseline: bench/baseline/sdl_start.cpp, SDL set up as the game does it
//                      and one frame shown.
//   BM_GameStart/0|1   `--scene Game --frames 1`, without (0) or with (1) a save file; the
//                      counters first_frame_ms and first_frame_cpu_ms are the game's own
//                      `first_frame_us` and `first_frame_cpu_us` (from its start to the end of the
//                      first frame, wall and main-thread CPU).
//   BM_SwitchFlow      the real flow Splash -> MainMenu -> Game, the autopilot pressing Play, every
//                      frame drawn; max_frame_ms / max_frame_cpu_ms are the longest drawn frame.
// The process counters (process_cpu_ms) are user + system time of the whole process, its
// workers included.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Exit {
  double wallMs;
  double cpuMs;  // user + system of the child
};

Exit RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + args[0]);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {wall, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// A fresh data folder per benchmark, removed at its end.
struct DataDir {
  DataDir() : path(fs::temp_directory_path() / ("zandrel-bench-load-" + std::to_string(getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~DataDir() { fs::remove_all(path); }
  fs::path path;
};

void BM_PlainSdlStart(benchmark::State& state) {
  double cpu = 0;
  for (auto _ : state) {
    const Exit e = RunProcess({SDL_START_EXE});
    state.SetIterationTime(e.wallMs / 1e3);
    cpu += e.cpuMs;
  }
  state.counters["process_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainSdlStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

std::vector<std::string> GameArgs(const DataDir& dir, std::vector<std::string> more) {
  std::vector<std::string> args = {ZANDREL_EXE,  "--headless",
                                   "--data-dir", dir.path.string(),
                                   "--summary",  (dir.path / "summary.json").string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

void BM_GameStart(benchmark::State& state) {
  const bool withSave = state.range(0) != 0;
  DataDir dir;
  const auto args = GameArgs(dir, {"--scene", "Game", "--frames", "1"});
  double cpu = 0, first = 0, firstCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A run that quits syncs the save: keep it for the runs with one, clear it for the others.
    if (!withSave) {
      for (const auto& f : fs::directory_iterator(dir.path)) fs::remove_all(f.path());
    } else if (!fs::exists(dir.path / "savegame.sav")) {
      RunProcess(args);
    }
    state.ResumeTiming();
    const Exit e = RunProcess(args);
    state.SetIterationTime(e.wallMs / 1e3);
    cpu += e.cpuMs;
    const nlohmann::json s = ReadJson(dir.path / "summary.json");
    first += s["first_frame_us"].get<double>() / 1e3;
    firstCpu += s["first_frame_cpu_us"].get<double>() / 1e3;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["process_cpu_ms"] = cpu / n;
  state.counters["first_frame_ms"] = first / n;
  state.counters["first_frame_cpu_ms"] = firstCpu / n;
}
BENCHMARK(BM_GameStart)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_SwitchFlow(benchmark::State& state) {
  DataDir dir;
  // Long enough for the splash, the menu and a few seconds of play.
  const auto args = GameArgs(dir, {"--draw-every-frame", "--autopilot", "--seconds", "16"});
  double maxWall = 0, maxCpu = 0, p99Cpu = 0;
  for (auto _ : state) {
    const Exit e = RunProcess(args);
    state.SetIterationTime(e.wallMs / 1e3);
    const nlohmann::json s = ReadJson(dir.path / "summary.json");
    const auto& scenes = s["scenes"];
    if (std::find(scenes.begin(), scenes.end(), "Game") == scenes.end()) {
      state.SkipWithError("the flow did not reach the Game scene");
      return;
    }
    maxWall = std::max(maxWall, s["drawn_frame_us"]["max"].get<double>() / 1e3);
    maxCpu = std::max(maxCpu, s["drawn_frame_cpu_us"]["max"].get<double>() / 1e3);
    p99Cpu = std::max(p99Cpu, s["drawn_frame_cpu_us"]["p99"].get<double>() / 1e3);
  }
  state.counters["max_frame_ms"] = maxWall;
  state.counters["max_frame_cpu_ms"] = maxCpu;
  state.counters["p99_frame_cpu_ms"] = p99Cpu;
}
BENCHMARK(BM_SwitchFlow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
