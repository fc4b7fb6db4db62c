// World limits of the following camera; a limit that is off reads as an infinity.
#pragma once

#include <limits>

namespace game {

struct CameraParameters {
  bool HasLeftLimit = false;
  bool HasRightLimit = false;
  bool HastUpLimit = false;
  bool HastDownLimit = false;
  float _leftLimit = 0;   // world units
  float _upLimit = 0;     // world units
  float _rightLimit = 0;  // world units
  float _downLimit = 0;   // world units

  float LeftLimig() const {
    return HasLeftLimit ? _leftLimit : -std::numeric_limits<float>::infinity();
  }
  float RightLimit() const {
    return HasRightLimit ? _rightLimit : std::numeric_limits<float>::infinity();
  }
  float TopLimit() const { return HastUpLimit ? _upLimit : std::numeric_limits<float>::infinity(); }
  float BottonLimit() const {
    return HastDownLimit ? _downLimit : -std::numeric_limits<float>::infinity();
  }
};

}  // namespace game
