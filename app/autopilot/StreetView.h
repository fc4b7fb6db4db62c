// What the autopilot sees of the street each frame, as a player sees it on screen: the character,
// the enemies (tagged "Enemy", drawn, inside the camera's view) with their kind told by their
// size and their speed from frame to frame, the height of the ground ahead, and whether the HUD's
// attack button shows the attack ready. How the character and each enemy move (run and jump
// speeds, gravity, when an enemy sets off) it reads from their components, as the scene sets
// them, so a tuned table is measured as it plays. Changes nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/data/LayerMask.h"
#include "engine/ui/UiImage.h"

namespace engine {
class World;
}

namespace app {

enum class EnemyKind { Bouncer, Truck, Helicopter };

// How an enemy moves, from its components: it drives left at `run` (once nearer than `notice`
// when it waits), at `tackle` once nearer than `tackleAt`, speeding up at `acceleration`.
struct EnemyMotion {
  float run = 0;           // units/s
  float tackle = 0;        // units/s
  float notice = 0;        // units; 0: it never waits for the character
  float tackleAt = 0;      // units; 0: it never tackles
  float acceleration = 0;  // 1/s
};

struct SeenEnemy {
  const engine::GameObject* object = nullptr;  // identity from frame to frame only
  EnemyKind kind = EnemyKind::Bouncer;
  engine::Bounds box;
  engine::Vector2 velocity;  // units/s, 0 on the first frame it is seen
  EnemyMotion motion;
};

// How the character moves, from its controller and mover.
struct PlayerMotion {
  float run = 0;                 // units/s
  float launch = 0;              // units/s upwards at take-off
  float gravity = 0;             // units/s², positive downwards
  float accelerationGround = 0;  // 1/s
  float accelerationAir = 0;     // 1/s
};

class StreetView {
 public:
  // `cooldownPath`: the HUD image whose fill shows the attack cooldown (full: ready).
  explicit StreetView(std::string cooldownPath);

  // Looks at the world as it stands after its last step.
  void Look(engine::World& world);

  bool hasPlayer() const { return hasPlayer_; }
  // Whether the attack button's fill (the cooldown path) has been found.
  bool seesCooldown() const { return static_cast<bool>(cooldown_); }
  const engine::Bounds& player() const { return player_; }
  engine::Vector2 playerVelocity() const { return playerVelocity_; }
  const PlayerMotion& playerMotion() const { return playerMotion_; }
  bool grounded() const { return grounded_; }
  const std::vector<SeenEnemy>& enemies() const { return enemies_; }
  bool attackReady() const { return attackReady_; }
  // Height of the ground under world x, or NaN over a gap (or beyond what is sampled).
  float GroundAt(float x) const;

 private:
  void LookAtEnemies(engine::World& world, float dt);
  void LookAtGround();
  void LookAtHud(engine::World& world);

  std::string cooldownPath_;
  engine::LayerMask groundMask_;  // the street and platforms, not the trucks' moving roofs
  engine::LayerMask standMask_;   // what the character can stand on
  engine::Ref<engine::UiImage> cooldown_;
  bool hasPlayer_ = false;
  engine::Bounds player_;
  engine::Vector2 playerVelocity_;
  PlayerMotion playerMotion_;
  bool grounded_ = false;
  bool attackReady_ = false;
  float viewLeft_ = 0, viewRight_ = 0;
  float groundFrom_ = 0;
  std::vector<float> ground_;
  std::vector<SeenEnemy> enemies_, previous_;
  std::vector<engine::Ref<engine::GameObject>> tagged_;
};

}  // namespace app
