// Cost of the save file's two moments: opening at start (key derivation + read) and the sync on
// pause (encrypt + atomic replace with fsyncs), with the default key derivation count.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "engine/storage/SaveFile.h"

namespace {

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zandrel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

constexpr const char* kPassword = "bench password";

// What the game keeps: the best score and two switches.
void Fill(engine::SaveFile& file, std::int32_t score) {
  file.Set("MaxScore", score);
  file.Set("MusicOn", true);
  file.Set("FxOn", false);
}

void ReportNsPerOp(benchmark::State& state) {
  state.counters["ns_per_op"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A fresh file object each time: constructs, derives the key for the file's salt, loads, syncs.
void BM_SaveFileOpenLoadSync(benchmark::State& state) {
  BenchFolder folder;
  if (folder.path().empty()) return state.SkipWithError("cannot create a temporary folder");
  const std::filesystem::path path = folder.path() / "game.sav";
  {
    engine::SaveFile seed(path, kPassword);
    Fill(seed, 1);
    seed.Sync();
  }
  std::int32_t score = 1;
  for (auto _ : state) {
    engine::SaveFile file(path, kPassword);
    file.Load();
    Fill(file, ++score);
    file.Sync();
  }
  ReportNsPerOp(state);
}
BENCHMARK(BM_SaveFileOpenLoadSync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pause path only: the key is cached, so this is encryption plus the durable replace.
void BM_SaveFileSync(benchmark::State& state) {
  BenchFolder folder;
  if (folder.path().empty()) return state.SkipWithError("cannot create a temporary folder");
  engine::SaveFile file(folder.path() / "game.sav", kPassword);
  std::int32_t score = 0;
  for (auto _ : state) {
    Fill(file, ++score);
    file.Sync();
  }
  ReportNsPerOp(state);
}
BENCHMARK(BM_SaveFileSync)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
