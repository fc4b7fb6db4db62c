// Named mixer groups, each a volume, and snapshots: a set of group volumes the mixer can move to
// over game time. Sounds routed through a group multiply their own level by the group's Volume().
//
// TransitionTo moves every group the snapshot names linearly from its volume at the call to the
// snapshot's over `seconds` (at once when seconds <= 0); groups it does not name keep theirs. A new
// transition starts from wherever the previous one had got to. SetVolume on a group takes it out
// of the running transition. Volumes are clamped to 0..1. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AudioMixer {
 public:
  using GroupId = int;

  // Throws std::invalid_argument for an empty or repeated name.
  GroupId AddGroup(std::string name, float volume = 1);
  // Throws std::invalid_argument naming the snapshot for a repeated name or an unknown group.
  void AddSnapshot(std::string name, const std::vector<std::pair<std::string, float>>& volumes);

  std::optional<GroupId> FindGroup(std::string_view name) const;
  // Throws std::out_of_range for an id this mixer did not hand out.
  float Volume(GroupId group) const;
  void SetVolume(GroupId group, float volume);

  // An unknown snapshot logs a warning naming it, changes nothing and returns false.
  bool TransitionTo(std::string_view snapshot, float seconds);
  bool IsTransitioning() const { return transition_.running; }
  void Update(float gameDeltaTime);

 private:
  struct Group {
    std::string name;
    float volume = 1;
    float from = 1;  // at the start of the running transition
    float to = 1;
    bool moving = false;
  };
  struct Snapshot {
    std::string name;
    std::vector<std::pair<GroupId, float>> volumes;
  };
  struct Transition {
    bool running = false;
    double duration = 0;
    double elapsed = 0;
  };

  Group& At(GroupId group);
  const Group& At(GroupId group) const;

  std::vector<Group> groups_;
  std::vector<Snapshot> snapshots_;
  Transition transition_;
};

}  // namespace engine
