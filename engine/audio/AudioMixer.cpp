/*
 * Holds group volumes and moves them between snapshots on one shared clock. A group's id is its
 * index in a vector that only grows, so ids stay valid. Snapshots store ids instead of names, so
 * their groups must be added first. TransitionTo writes a start and a target into each group
 * concerned, and Update interpolates between them until the time is up.
 */
#include "engine/audio/AudioMixer.h"

#include <stdexcept>

#include "engine/audio/detail/AudioUnits.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

AudioMixer::GroupId AudioMixer::AddGroup(std::string name, float volume) {
  if (name.empty()) throw std::invalid_argument("an audio mixer group needs a name");
  if (FindGroup(name))
    throw std::invalid_argument("audio mixer group '" + name + "' exists already");
  float v = ClampVolume(volume);
  groups_.push_back(Group{std::move(name), v, v, v, false});
  return static_cast<GroupId>(groups_.size() - 1);
}

void AudioMixer::AddSnapshot(std::string name,
                             const std::vector<std::pair<std::string, float>>& volumes) {
  for (const Snapshot& s : snapshots_)
    if (s.name == name)
      throw std::invalid_argument("audio mixer snapshot '" + name + "' exists already");
  // Built aside and added only once every group name is resolved, so a throw leaves the mixer
  // unchanged.
  Snapshot snapshot{std::move(name), {}};
  for (const auto& [group, volume] : volumes) {
    std::optional<GroupId> id = FindGroup(group);
    if (!id)
      throw std::invalid_argument("audio mixer snapshot '" + snapshot.name +
                                  "' names unknown group '" + group + "'");
    snapshot.volumes.emplace_back(*id, ClampVolume(volume));
  }
  snapshots_.push_back(std::move(snapshot));
}

std::optional<AudioMixer::GroupId> AudioMixer::FindGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return static_cast<GroupId>(i);
  return std::nullopt;
}

float AudioMixer::Volume(GroupId group) const { return At(group).volume; }

void AudioMixer::SetVolume(GroupId group, float volume) {
  Group& g = At(group);
  g.volume = ClampVolume(volume);
  // Without this the next Update would overwrite the new volume; the other groups keep moving.
  g.moving = false;
}

bool AudioMixer::TransitionTo(std::string_view name, float seconds) {
  const Snapshot* snapshot = nullptr;
  for (const Snapshot& s : snapshots_)
    if (s.name == name) snapshot = &s;
  if (!snapshot) {
    Log::Warning("audio mixer snapshot '{}' does not exist", name);
    return false;
  }
  // Groups of an interrupted transition that the new snapshot does not name stop where they are.
  for (Group& g : groups_) g.moving = false;
  for (const auto& [id, volume] : snapshot->volumes) {
    Group& g = groups_[id];
    g.from = g.volume;
    g.to = volume;
    g.moving = true;
  }
  transition_ = Transition{true, seconds > 0 ? seconds : 0.0, 0};
  // Finishes a transition of zero duration within this call; a longer one stays at its starting
  // volumes.
  Update(0);
  return true;
}

void AudioMixer::Update(float gameDeltaTime) {
  // Written as a negated comparison so that NaN is rejected along with negative steps.
  if (!transition_.running || !(gameDeltaTime >= 0)) return;
  transition_.elapsed += gameDeltaTime;
  bool done = transition_.elapsed + kAudioTimeSlack >= transition_.duration;
  // A zero duration is already done, so it is never divided by. Going from 1 to 0.2 over 2 s, 0.5
  // s elapsed gives t = 0.25 and volume 0.8.
  float t = done ? 1.0f : static_cast<float>(transition_.elapsed / transition_.duration);
  for (Group& g : groups_)
    if (g.moving) g.volume = Mathf::LerpUnclamped(g.from, g.to, t);
  if (done) {
    for (Group& g : groups_) g.moving = false;
    transition_.running = false;
  }
}

AudioMixer::Group& AudioMixer::At(GroupId group) {
  // Casting const away is sound because this overload runs only on a non-const mixer.
  return const_cast<Group&>(static_cast<const AudioMixer*>(this)->At(group));
}

const AudioMixer::Group& AudioMixer::At(GroupId group) const {
  if (group < 0 || group >= static_cast<GroupId>(groups_.size()))
    throw std::out_of_range("audio mixer has no group with id " + std::to_string(group));
  return groups_[group];
}

}  // namespace engine
