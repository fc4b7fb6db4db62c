// How a road spawner keeps a row of pieces around the view: at an end it places pieces while the
// row falls short of where it should reach (Fill), and takes back the end piece once it is past
// the removal line (PastRemovalLine). The fill is bounded far above what valid data reaches (a
// screen holds a few dozen pieces), so that no data can freeze a frame: past the bound the fill
// goes on in the next frame, and the first time it is reached is logged once, naming the spawner.
#pragma once

#include <cmath>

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
  // One end of `owner`'s row: `placeOne()` while `isShort()` holds and the frame allows.
  template <class IsShort, class PlaceOne>
  void Fill(const engine::Behaviour& owner, IsShort isShort, PlaceOne placeOne) {
    while (isShort() && Allows(owner)) placeOne();
  }

 private:
  int placed_ = 0;
  bool logged_ = false;
};

// Whether a row's end piece, whose edge facing the view is at `pieceEdge`, is farther than
// `despawnDistance` from the view's edge `viewEdge` on its side.
inline bool PastRemovalLine(float viewEdge, float pieceEdge, float despawnDistance) {
  return std::abs(viewEdge - pieceEdge) > despawnDistance;
}

}  // namespace game
