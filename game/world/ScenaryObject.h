// One piece of the endless street. Its pivot is the piece's horizontal centre.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ScenaryObject : public engine::Behaviour {
 public:
  float _lenght = 0;       // width of the piece, world units
  float _spawnHeight = 0;  // world y the piece is placed at

  float Lenght() const { return _lenght; }
  float SpawnHeight() const { return _spawnHeight; }
  float LeftLimit() const;
  float RightLimit() const;
};

}  // namespace game
