#include <cstdint>
#include <cstdlib>
#include <string>

#include <SDL_mixer.h>

#include "AudioFixture.h"
#include "ToneFile.h"
#include "engine/audio/detail/AudioClip.h"

namespace audio_test {
namespace {

// Clips convert themselves to the device's rate and channels; what they hold is what SDL's own
// conversion makes of the file, within the difference of two resamplers, and as long.
class ClipConversionTest : public AudioFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ClipConversionTest, SoundsAndLastsAsSdlsConversion) {
  if (!device_.IsOpen()) GTEST_SKIP() << "no audio output, not even SDL's dummy driver";
  const auto file = dir_.path() / "tone.wav";
  WriteTone(file, 0.5, 440, kToneAmplitude, GetParam());
  const auto clip = engine::AudioClip::Load("tone", file, device_);
  Mix_Chunk* sdl = Mix_LoadWAV(file.string().c_str());
  ASSERT_NE(sdl, nullptr) << Mix_GetError();
  const Mix_Chunk* ours = clip->Chunk();
  ASSERT_NE(ours, nullptr);
  // One frame is 4 bytes (16-bit stereo); rounding may differ by a frame.
  EXPECT_NEAR(static_cast<double>(ours->alen), static_cast<double>(sdl->alen), 4.0);
  const auto* a = reinterpret_cast<const std::int16_t*>(ours->abuf);
  const auto* b = reinterpret_cast<const std::int16_t*>(sdl->abuf);
  const std::size_t samples = std::min(ours->alen, sdl->alen) / 2;
  int worst = 0;
  // The first and last milliseconds differ by how each resampler treats the edges.
  const std::size_t edge = 2 * 44100 / 1000;
  for (std::size_t i = edge; i + edge < samples; ++i)
    worst = std::max(worst, std::abs(a[i] - b[i]));
  EXPECT_LT(worst, 32768 / 50) << "more than 2 % of full scale apart";
  EXPECT_NEAR(clip->Length(), 0.5, 1.0 / GetParam());
  Mix_FreeChunk(sdl);
}

INSTANTIATE_TEST_SUITE_P(Rates, ClipConversionTest, ::testing::Values(11025, 22050, 44100, 48000));

}  // namespace
}  // namespace audio_test
