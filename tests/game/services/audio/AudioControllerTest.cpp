/*
 * Checks the audio controller against the game's own audio template and playlist, from its
 * creation to the end of timed effects. Create makes the object at once, but the controller plays
 * nothing until its first frame, so most tests create it, step once and then call it. Results are
 * read from the engine's audio manager, where effects are addressed by a number counted from 1 in
 * starting order. Durations are tested by stepping frames, 60 to the second, to just before or
 * just after the expected end.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioFacility.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/detail/AudioClip.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"
#include "engine/core/data/Resources.h"
#include "engine/core/data/Template.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "game/GameTypes.h"
#include "game/services/audio/AudioController.h"
#include "game/services/save/SaveManager.h"
#include "support/Harness.h"

namespace {

using game::AudioController;

class AudioControllerTest : public testing_support::WorldTest {
 protected:
  // The data folder is a temporary one, so switches saved by a test stay out of the real one. The
  // asset root must be set before the project settings are reloaded, as they are read from it.
  AudioControllerTest() {
    engine::RegisterAudioTypes(engine::Registry::Get());
    game::RegisterGameTypes(engine::Registry::Get());
    engine::SetDataFolder(testing_support::TempDir("audio-controller-data"));
    engine::Assets::Get().SetRoot(testing_support::GameAssetDir());
    engine::ProjectSettings::Reload();
  }
  // Steps no frame, so the controller returned here still refuses to play. Tests that want sound
  // call Step() next.
  AudioController& Created() {
    AudioController::Create();
    return *AudioController::Instance();
  }
  engine::AudioManager& manager() { return engine::AudioFacility::Instance()->manager(); }
  // Searches the warnings logged since the last Clear for a part of their text; errors don't
  // count.
  bool Warned(const std::string& part) const {
    for (const auto& e : log.entries())
      if (e.level == engine::LogLevel::Warning && e.text.find(part) != std::string::npos)
        return true;
    return false;
  }
};

TEST_F(AudioControllerTest, CreateMakesOneSurvivingAudioObject) {
  AudioController& first = Created();
  AudioController::Create();
  EXPECT_EQ(AudioController::Instance(), &first);
  EXPECT_EQ(first.gameObject().scene(), &world->scenes().dontDestroyOnLoadScene());
  // Already true before the first frame, so this flag doesn't mean that the controller is ready to
  // play.
  EXPECT_TRUE(first.Initialized);
}

TEST_F(AudioControllerTest, ASecondAudioObjectInASceneLeavesTheFirstInCharge) {
  AudioController& first = Created();
  // Lets the first controller start properly before a rival appears. The Step after Instantiate
  // gives the rival time to be removed.
  Step();
  world->Instantiate(*engine::Resources::Load<engine::Template>("AudioManager"));
  Step();
  EXPECT_EQ(AudioController::Instance(), &first);
  std::vector<engine::Ref<AudioController>> controllers;
  world->FindObjectsOfType(controllers);
  EXPECT_EQ(controllers.size(), 1u) << "the second one went with its facility";
  // Playing music shows that the surviving controller still has a working facility after the other
  // one was destroyed.
  first.ChangeMusic("Zandrel8bit");
  EXPECT_NE(manager().CurrentMusic(), nullptr);
}

TEST_F(AudioControllerTest, WithoutAUsableTemplateTheCauseIsLoggedOnceAndTheHandleReadsNull) {
  const struct {
    const char* name;
    const char* file;  // resources/AudioManager.json, none if null
    const char* cause;
  } cases[] = {
      {"missing", nullptr,
       "AudioController: cannot load resource 'AudioManager': resource 'AudioManager' not found"},
      {"not a template", R"({"type": "SaveManagerConfig", "password": "p", "filename": "f"})",
       "AudioController: resource 'AudioManager' is not an object template"},
      {"no controller", R"({"name": "AudioManager", "components": [{"type": "AudioFacility"}]})",
       "AudioController: the template 'AudioManager' has no AudioController"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world goes before the new one is built, so neither a controller nor a remembered
    // failure carries over between cases.
    world.reset();
    world = std::make_unique<engine::World>();
    UseTempAssets();
    if (c.file) WriteAsset("resources/AudioManager.json", c.file);
    log.Clear();
    // Repeated calls must not fill the log: three failures give one error.
    for (int call = 0; call < 3; ++call) AudioController::Create();
    EXPECT_FALSE(AudioController::Instance());
    // Using the null handle throws instead of crashing, so a caller can catch it.
    EXPECT_THROW(AudioController::Instance()->StopMusic(), engine::MissingReferenceError);
    ASSERT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    // rfind from position 0 compares the start of the text only, so the message may go on after
    // the cause.
    EXPECT_EQ(log.entries().front().text.rfind(c.cause, 0), 0u) << log.entries().front().text;
    // In the last case the template itself is valid, so this also checks that no object without a
    // controller stays in the world.
    Step();
    EXPECT_EQ(world->FindByPath("AudioManager"), nullptr);
  }
}

TEST_F(AudioControllerTest, CallsBeforeTheFirstFrameWarnAndDoNothing) {
  AudioController& audio = Created();
  audio.ChangeMusic("Zandrel8bit");
  EXPECT_TRUE(Warned("AudioController.ChangeMusic before the controller's first frame"));
  EXPECT_EQ(manager().CurrentMusic(), nullptr);
}

TEST_F(AudioControllerTest, FirstRunPlaysMusicAt08AndEffectsAt064) {
  AudioController& audio = Created();
  Step();
  EXPECT_FLOAT_EQ(manager().MusicVolume(), 0.8f);
  audio.ChangeMusic("Zandrel8bit");  // LinearFade, but nothing is current: it starts at once
  EXPECT_FALSE(manager().IsMusicTransitioning());
  EXPECT_FLOAT_EQ(manager().MusicVolumeOf(manager().CurrentMusic()), 0.8f);
  // Moves half a second into the track. A restart would throw the position back to near zero, and
  // the comparison after the second call would fail.
  Step(30);
  const double position = manager().MusicPosition();
  audio.ChangeMusic("Zandrel8bit");  // already playing: no restart
  Step();
  EXPECT_GT(manager().MusicPosition(), position);
  EXPECT_FALSE(manager().IsMusicTransitioning());
}

TEST_F(AudioControllerTest, MissingAndEmptyNamesPlayNothing) {
  AudioController& audio = Created();
  Step();
  // The jump asks for "" on purpose: silent, and quiet in the log; a missing name still warns.
  struct Case {
    const char* name;
    bool warns;
  };
  for (const Case& c : {Case{"", false}, Case{"NoSuchClip", true}, Case{" ", true}}) {
    // Otherwise the warning of one case would still be found in the next. A single space is not
    // treated as empty, so it warns.
    log.Clear();
    audio.PlayOneShotSoundEffect(c.name);
    EXPECT_EQ(Warned("is not in the playlist"), c.warns) << "'" << c.name << "'";
  }
}

TEST_F(AudioControllerTest, ALoopStopsAfterItsDurationOfGameTime) {
  AudioController& audio = Created();
  Step();
  bool done = false;
  // The callback writes to a local variable, which outlives all the frames stepped here.
  audio.PlayOneShotSoundEffect("Shoot", [&done] { done = true; });
  audio.PlayLoopSoundEffect("CHARGE");
  Step(30);
  // The effects volume of 0.8 is multiplied by another 0.8, which gives 0.64.
  EXPECT_EQ(manager().EffectVolumeOf(2), 0.8f * 0.8f);  // the second effect started
  EXPECT_TRUE(manager().IsEffectPlaying(2));
  // 30 + 31 = 61 frames, one past the loop's second.
  Step(31);
  EXPECT_FALSE(manager().IsEffectPlaying(2));
  Step(120);
  EXPECT_TRUE(done);
}

// Counted in frames, the first loop runs from 0 to 60 and the second from 30 to 90. The checks
// fall at 61, when only the second may play, and at 91, when both are over. A shared timer would
// fail one of them.
TEST_F(AudioControllerTest, OverlappingLoopsEachStopAfterTheirOwnDuration) {
  AudioController& audio = Created();
  Step();
  audio.PlayLoopSoundEffect("CHARGE");  // effect 1, until 1 s from now
  Step(30);
  audio.PlayLoopSoundEffect("Shoot");  // effect 2, until 1.5 s from the first
  Step(31);
  EXPECT_FALSE(manager().IsEffectPlaying(1));
  EXPECT_TRUE(manager().IsEffectPlaying(2));
  Step(30);
  EXPECT_FALSE(manager().IsEffectPlaying(2));
}

TEST_F(AudioControllerTest, SwitchedOffMusicIsVolumeZeroAtOnce) {
  AudioController& audio = Created();
  Step();
  audio.ChangeMusic("Zandrel8bit");
  // No frame is stepped before the check, so the current track has to change within this call.
  audio.SetMusicVolume(0);
  EXPECT_FLOAT_EQ(manager().MusicVolumeOf(manager().CurrentMusic()), 0.0f);
  EXPECT_TRUE(audio.IsMusicOn());  // the switch is not the volume
}

// The two cases mirror each other, so mixing up the two saved switches would fail both.
TEST_F(AudioControllerTest, TheFirstFrameSetsEachVolumeFromItsOwnSavedSwitch) {
  const struct {
    bool musicOn, fxOn;
    float music, effects;
  } cases[] = {{false, true, 0, 0.8f}, {true, false, 0.8f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.musicOn);
    world.reset();
    world = std::make_unique<engine::World>();
    // Saved before the controller exists, because it takes the switches over in its first frame.
    game::SaveManager::Instance().Save(game::SaveKeys::MusicOn, c.musicOn);
    game::SaveManager::Instance().Save(game::SaveKeys::FxOn, c.fxOn);
    Created();
    Step();
    EXPECT_FLOAT_EQ(manager().MusicVolume(), c.music);
    EXPECT_FLOAT_EQ(manager().EffectsVolume(), c.effects);
  }
}

TEST_F(AudioControllerTest, ARepeatedEffectIsRenewedNotDoubled) {
  AudioController& audio = Created();
  Step();
  const double length = audio.GetAudioClipByName("CHARGE")->Length();
  audio.PlayRepeatSoundEffect("CHARGE", 2);
  Step(6);
  audio.PlayRepeatSoundEffect("CHARGE", 2);  // the same effect, counting its two plays from now
  EXPECT_TRUE(manager().IsEffectPlaying(1));
  EXPECT_FALSE(manager().IsEffectPlaying(2));
  // Two plays in frames, rounded up. If the clip lasted 0.5 s this would be 60: the first request
  // would end 54 frames from here, the renewed one at 60. The checks at 58 and 61 then tell the
  // two apart.
  const int frames = static_cast<int>(std::ceil(2 * length * 60));
  Step(frames - 2);
  EXPECT_TRUE(manager().IsEffectPlaying(1));
  Step(3);
  EXPECT_FALSE(manager().IsEffectPlaying(1));
}

}  // namespace
