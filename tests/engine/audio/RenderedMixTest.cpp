// The one test that listens: the real SDL mix captured after mixing while the manager is driven
// in real time, checking levels and the cross-fade's shape on the samples with loose tolerances.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include "AudioFixture.h"

namespace audio_test {
namespace {

using engine::MusicTransition;

// Mono samples of everything the mixer rendered, in -1..1.
class MixCapture {
 public:
  explicit MixCapture(double seconds) {
    samples_.reserve(static_cast<std::size_t>(seconds * engine::AudioDevice::kFrequency));
    Mix_SetPostMix(&MixCapture::Receive, this);
  }
  ~MixCapture() { Mix_SetPostMix(nullptr, nullptr); }

  std::vector<float> Take() {
    Mix_SetPostMix(nullptr, nullptr);
    std::lock_guard lock(mutex_);
    return std::move(samples_);
  }

 private:
  static void Receive(void* self, Uint8* stream, int bytes) {
    auto* capture = static_cast<MixCapture*>(self);
    const auto* frames = reinterpret_cast<const std::int16_t*>(stream);
    std::lock_guard lock(capture->mutex_);
    for (int i = 0; i + 1 < bytes / 2; i += 2)
      capture->samples_.push_back((frames[i] + frames[i + 1]) / 65536.0f);
  }

  std::mutex mutex_;
  std::vector<float> samples_;
};

// Amplitude of the sine at `frequency` in samples[begin, begin + count) (Goertzel).
float ToneAmplitude(const std::vector<float>& samples, std::size_t begin, std::size_t count,
                    double frequency) {
  double w = 2 * std::numbers::pi * frequency / engine::AudioDevice::kFrequency;
  double coefficient = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (std::size_t i = begin; i < begin + count; ++i) {
    double s0 = samples[i] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  return static_cast<float>(2 * std::sqrt(std::max(power, 0.0)) / count);
}

struct Window {
  double time;  // seconds of mixed sound before its start
  float a, b, c;
};

float Median(std::vector<float> values) {
  if (values.empty()) return -1;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

using RenderedMixTest = AudioFixture;

TEST_F(RenderedMixTest, LevelsAndCrossFadeShapeAreHeardInTheMix) {
  if (!device_.IsOpen()) GTEST_SKIP() << "no audio output, not even SDL's dummy driver";
  constexpr double kFade = 1.0;
  MixCapture capture(4);
  auto runFor = [&](double seconds) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    const Clock::time_point end =
        last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (last < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      auto now = Clock::now();
      audio_.Update(std::chrono::duration<float>(now - last).count());
      last = now;
    }
  };
  audio_.SetMusicVolume(0.8f);
  audio_.SetEffectsVolume(0.8f);
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  runFor(0.5);
  audio_.PlayMusic(b_, MusicTransition::CrossFade, static_cast<float>(kFade));
  runFor(kFade + 0.4);
  audio_.PlayEffect(c_, 0.8f);
  runFor(0.4);
  std::vector<float> mix = capture.Take();

  // 50 ms windows (a whole number of periods of each tone), every 25 ms.
  const std::size_t size = engine::AudioDevice::kFrequency / 20, hop = size / 2;
  std::vector<Window> windows;
  for (std::size_t begin = 0; begin + size <= mix.size(); begin += hop)
    windows.push_back({static_cast<double>(begin) / engine::AudioDevice::kFrequency,
                       ToneAmplitude(mix, begin, size, 440), ToneAmplitude(mix, begin, size, 660),
                       ToneAmplitude(mix, begin, size, 880)});
  ASSERT_GT(windows.size(), 40u) << "the mixer rendered " << mix.size() << " samples";

  // Music at 0.8 of a tone of amplitude 0.5; the effect at 0.8 x 0.8.
  const float music = 0.8f * kToneAmplitude, effect = 0.64f * kToneAmplitude, quiet = 0.02f;
  std::vector<float> aAlone, bAlone, cLevels;
  for (const Window& w : windows) {
    if (w.a > 0.1f && w.b < quiet) aAlone.push_back(w.a);
    if (w.b > 0.1f && w.a < quiet && w.c < quiet) bAlone.push_back(w.b);
    if (w.c > 0.1f) cLevels.push_back(w.c);
  }
  EXPECT_NEAR(Median(aAlone), music, 0.04);
  EXPECT_NEAR(Median(bAlone), music, 0.04);
  EXPECT_NEAR(Median(cLevels), effect, 0.04);

  // Linear cross-fade: the two together stay at the music level, they cross at half of it, and
  // the old one goes from 90 % to 10 % in about 80 % of the fade.
  double start90 = -1, end10 = -1;
  const Window* crossing = nullptr;
  for (const Window& w : windows) {
    bool fading = w.a > 0.1f * music && w.b > 0.1f * music;
    if (fading) {
      EXPECT_NEAR(w.a + w.b, music, 0.07) << "at " << w.time << " s";
    }
    if (fading && (!crossing || std::abs(w.a - w.b) < std::abs(crossing->a - crossing->b)))
      crossing = &w;
    if (w.b > quiet && start90 < 0 && w.a < 0.9f * music) start90 = w.time;
    if (w.b > quiet && end10 < 0 && w.a < 0.1f * music) end10 = w.time;
  }
  ASSERT_NE(crossing, nullptr);
  EXPECT_NEAR(crossing->a, music / 2, 0.05);
  EXPECT_NEAR(crossing->b, music / 2, 0.05);
  ASSERT_GE(start90, 0);
  ASSERT_GE(end10, 0);
  EXPECT_NEAR(end10 - start90, 0.8 * kFade, 0.3);
}

}  // namespace
}  // namespace audio_test
