#include "engine/audio/AudioFacility.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/storage/Preferences.h"

namespace engine {
namespace {
AudioFacility* g_instance = nullptr;
}

AudioDevice& SharedAudioDevice() {
  static AudioDevice device;
  return device;
}

AudioFacility* AudioFacility::Instance() { return g_instance; }

AudioManager& AudioFacility::manager() {
  if (!manager_)
    throw MissingReferenceError("the audio facility on '" + gameObject().path() +
                                "' is not set up yet");
  return *manager_;
}

void AudioFacility::Awake() {
  if (g_instance && g_instance != this) {
    world().Destroy(gameObject());  // the first facility stays the only one
    return;
  }
  g_instance = this;
  registered_ = true;
  manager_ = std::make_unique<AudioManager>(Preferences::Default(), SharedAudioDevice());
  // A clip that cannot be read is logged by the manager, naming it and its file; one whose file
  // would leave the audio folder is refused here. The other clips still load.
  for (const auto& entry : Playlist) {
    try {
      manager_->AddClip(entry.Name, Assets::Get().PathOf("audio", entry.File));
    } catch (const LoadError& e) {
      Log::Error("Audio clip '{}' not loaded: {}", entry.Name, e.what());
    }
  }
  for (const auto& g : MixerGroups) mixer_.AddGroup(g.Group, g.Volume);
  for (const auto& s : Snapshots) {
    std::vector<std::pair<std::string, float>> volumes;
    for (const auto& v : s.Volumes) volumes.emplace_back(v.Group, v.Volume);
    try {
      mixer_.AddSnapshot(s.Name, volumes);
    } catch (const std::exception& e) {
      Log::Warning("Audio mixer snapshot '{}' not added: {}", s.Name, e.what());
    }
  }
}

void AudioFacility::Update() {
  if (!manager_) return;
  manager_->Update(Time::deltaTime());
  mixer_.Update(Time::deltaTime());
}

void AudioFacility::OnDestroy() {
  if (!registered_) return;
  manager_.reset();  // writes the volume preferences
  if (g_instance == this) g_instance = nullptr;
}

}  // namespace engine
