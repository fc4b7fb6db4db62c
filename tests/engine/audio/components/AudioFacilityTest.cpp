/*
 * Instantiates objects from inline JSON and checks how the audio facility and its sources act in a
 * running world: which playlist clips get registered, that one facility stays in charge, and what
 * volume a source ends up with. The fixture registers the types and sets the data and asset
 * folders in its constructor, so they are in place before a test instantiates its template. Tests
 * then reach the manager and mixer through the facility's Instance.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioFacility.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Registry.h"
#include "engine/core/data/Template.h"
#include "engine/storage/DataFolder.h"
#include "support/Harness.h"

namespace {

// Malformed JSON makes parse throw, so a typo in a test's text fails that test before an object is
// created.
std::shared_ptr<engine::Template> FromText(const std::string& text) {
  auto shared = std::make_shared<const std::string>(text);
  return std::make_shared<engine::Template>("inline.json", shared, nlohmann::json::parse(text), "");
}

// The Track source plays at 0.5 in Music2, which starts at volume 0, so it runs but is silent. The
// Track2 snapshot swaps the two groups' volumes and brings it up to 0.5. The Broken entry is there
// to provoke a load error.
constexpr const char* kAudioObject = R"({
  "name": "Audio",
  "components": [{
    "type": "AudioFacility",
    "Playlist": [{"Name": "Shoot", "File": "shot_fire.wav"}, {"Name": "Broken", "File": "no_such.wav"}],
    "MixerGroups": [{"Group": "Music1", "Volume": 1}, {"Group": "Music2", "Volume": 0}],
    "Snapshots": [{"Name": "Track2", "Volumes": [{"Group": "Music1", "Volume": 0}, {"Group": "Music2", "Volume": 1}]}]
  }],
  "children": [{"name": "Track", "components": [
    {"type": "AudioSource", "Clip": "Shoot", "MixerGroup": "Music2", "Volume": 0.5, "Loop": true}]}]
})";

class AudioFacilityTest : public testing_support::WorldTest {
 protected:
  // The fixture is built anew for each test, so RegisterAudioTypes must tolerate repeated calls in
  // one run.
  AudioFacilityTest() {
    engine::RegisterAudioTypes(engine::Registry::Get());
    engine::SetDataFolder(testing_support::TempDir("audio-data"));
    engine::Assets::Get().SetRoot(testing_support::GameAssetDir());
  }
};

TEST_F(AudioFacilityTest, FirstFacilityRegistersLaterOnesRemoveThemselves) {
  auto tmpl = FromText(kAudioObject);
  engine::GameObject& first = world->Instantiate(*tmpl);
  ASSERT_NE(engine::AudioFacility::Instance(), nullptr);
  EXPECT_NE(first.GetComponent<engine::AudioFacility>()->manager().GetAudioClipByName("Shoot"),
            nullptr);
  bool named = false;
  // Searched before the second object is created, so the error is known to come from the first
  // one's playlist.
  for (const auto& e : log.entries())
    named |= e.level == engine::LogLevel::Error && e.text.find("no_such.wav") != std::string::npos;
  EXPECT_TRUE(named) << "an unreadable clip is reported with its file";
  // Held as a Ref because the object is gone after Step; the handle then reads null where a plain
  // reference would dangle.
  engine::Ref<engine::GameObject> second = &world->Instantiate(*tmpl);
  Step();
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(engine::AudioFacility::Instance(), first.GetComponent<engine::AudioFacility>().get());
}

TEST_F(AudioFacilityTest, SourceFollowsItsMixerGroupThroughASnapshot) {
  engine::GameObject& audio = world->Instantiate(*FromText(kAudioObject));
  auto source = audio.transform().Find("Track")->gameObject().GetComponent<engine::AudioSource>();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
  engine::AudioFacility::Instance()->mixer().TransitionTo("Track2", 1.0f);
  Step(30);
  // Half way through the one-second transition Music2 is at about 0.5, and 0.5 times the source's
  // own 0.5 is 0.25. The tolerance allows for where exactly the frames fall.
  EXPECT_NEAR(source->EffectiveVolume(), 0.25f, 0.02f);
  // These steps carry on past the end of the transition, so the group has to stop at 1 and not
  // overshoot.
  Step(40);
  EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.5f);
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFacilityTest, AnEffectSourceFollowsTheEffectsVolumeAndSwitch) {
  engine::GameObject& audio = world->Instantiate(*FromText(kAudioObject));
  auto source = audio.transform().Find("Track")->gameObject().GetComponent<engine::AudioSource>();
  // Left in Music2, the source would be silenced by that group's volume of 0 and the checks below
  // would show nothing.
  source->MixerGroup.clear();
  engine::AudioManager& manager = engine::AudioFacility::Instance()->manager();
  manager.SetEffectsVolume(0.8f);
  EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.5f) << "not an effect: its own level";
  source->Effect = true;
  // As an effect, its 0.5 is multiplied by the effects volume of 0.8.
  EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.4f);
  manager.SetEffectsOn(false);
  EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
  // Switched back on first, so that the silence checked next comes from the volume alone.
  manager.SetEffectsOn(true);
  manager.SetEffectsVolume(0);
  EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
}

TEST_F(AudioFacilityTest, APlaylistFileOutsideTheAudioFolderIsRefused) {
  // The refused entry stands before a good one, to show that refusing it does not end the loading
  // of the playlist.
  auto tmpl = FromText(R"({"name": "Audio", "components": [{"type": "AudioFacility",
    "Playlist": [{"Name": "Escape", "File": "../../etc/passwd"}, {"Name": "Shoot", "File": "shot_fire.wav"}]}]})");
  world->Instantiate(*tmpl);
  bool refused = false;
  for (const auto& e : log.entries())
    refused |= e.level == engine::LogLevel::Error &&
               e.text.find("leaves the asset folder") != std::string::npos;
  EXPECT_TRUE(refused);
  EXPECT_EQ(engine::AudioFacility::Instance()->manager().GetAudioClipByName("Escape"), nullptr);
  EXPECT_NE(engine::AudioFacility::Instance()->manager().GetAudioClipByName("Shoot"), nullptr);
}

}  // namespace
