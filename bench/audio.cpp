// Cost of the audio facility's per-frame step: 16 sound effects playing while the music
// cross-fades (so the music voices' volumes change every frame), and a mixer moving 8 groups to
// a snapshot. Runs on whatever output SDL opens (./dev bench sets the dummy driver).
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/storage/Preferences.h"
#include "support/Counters.h"

namespace {

constexpr float kFrame = 1 / 60.0f;

std::filesystem::path Asset(const char* name) {
  return std::filesystem::path(ZANDREL_ASSET_DIR) / "audio" / name;
}

void BM_AudioManagerUpdate(benchmark::State& state) {
  // The process id keeps two runs at the same time from sharing one preferences file.
  const auto prefsFile = std::filesystem::temp_directory_path() /
                         ("zandrel-bench-audio-" + std::to_string(getpid()) + ".txt");
  {
    // The inner scope destroys the manager, then the device, then the preferences, all before the
    // file is removed below.
    engine::Preferences prefs(prefsFile);
    engine::AudioDevice device;
    engine::AudioManager audio(prefs, device);
    const engine::AudioClip* music[] = {audio.AddClip("menu", Asset("music_menu.wav")),
                                        audio.AddClip("game", Asset("music_game.wav"))};
    const engine::AudioClip* effect = audio.AddClip("charge", Asset("shot_charge.wav"));
    // A clip that failed to load ends the benchmark with a message, and the timed loop is not
    // entered.
    if (!music[0] || !music[1] || !effect) {
      state.SkipWithError(
          "the generated sounds are missing from assets/audio (tools/gen_sounds.py)");
    } else {
      for (int i = 0; i < 16; ++i) audio.PlayRepeatedEffect(effect, 0.8f, -1, false);
      audio.PlayMusic(music[0], engine::MusicTransition::Immediate, 0);
      // The menu music is already playing, so the first fade goes to the game music; after that
      // the index flips between 0 and 1.
      int next = 1;
      const std::uint64_t allocsBefore = engine_bench::AllocCount();
      for (auto _ : state) {
        // A new fade starts once the last has ended, keeping the volumes moving. Two seconds at 60
        // updates a second is about 120 updates per fade.
        if (!audio.IsMusicTransitioning()) {
          audio.PlayMusic(music[next], engine::MusicTransition::CrossFade, 2);
          next = 1 - next;
        }
        audio.Update(kFrame);
      }
      engine_bench::ReportPerIteration(state, allocsBefore);
    }
  }
  // With an error code, a failed removal is ignored instead of throwing.
  std::error_code ignored;
  std::filesystem::remove(prefsFile, ignored);
}
BENCHMARK(BM_AudioManagerUpdate);

void BM_AudioMixerUpdate(benchmark::State& state) {
  engine::AudioMixer mixer;
  std::vector<std::pair<std::string, float>> loud, quiet;
  for (int i = 0; i < 8; ++i) {
    std::string name = "Group" + std::to_string(i);
    mixer.AddGroup(name);
    loud.emplace_back(name, 1.0f);
    // Quiet levels run from 0 to 0.7, so the groups travel different distances from 1.0: Group0 by
    // 1.0, Group7 by only 0.3.
    quiet.emplace_back(name, 0.1f * i);
  }
  mixer.AddSnapshot("Loud", loud);
  mixer.AddSnapshot("Quiet", quiet);
  const char* snapshots[] = {"Loud", "Quiet"};
  int next = 0;
  const std::uint64_t allocsBefore = engine_bench::AllocCount();
  for (auto _ : state) {
    // Half a second is about 30 updates, after which the mixer heads for the other snapshot.
    if (!mixer.IsTransitioning()) {
      mixer.TransitionTo(snapshots[next], 0.5f);
      next = 1 - next;
    }
    mixer.Update(kFrame);
  }
  engine_bench::ReportPerIteration(state, allocsBefore);
}
BENCHMARK(BM_AudioMixerUpdate);

}  // namespace
