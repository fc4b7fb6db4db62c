// A bound on the pieces one spawner's fill places in a frame, far above what valid data reaches (a
// screen holds a few dozen), so that no data can freeze a frame: past it the fill goes on in the
// next frame, and the first time it is reached is logged once, naming the spawner.
#pragma once

namespace engine {
class Behaviour;
}

namespace game {

class FillBound {
 public:
  static constexpr int kMaxPlacementsPerFrame = 1000;

  // Starts the frame's count.
  void Begin() { placed_ = 0; }
  // Counts one more placement of `owner`'s fill; false (and logged once) when the frame has none
  // left.
  bool Allows(const engine::Behaviour& owner);

 private:
  int placed_ = 0;
  bool logged_ = false;
};

}  // namespace game
