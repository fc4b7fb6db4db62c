// The small street every mover test and benchmark runs on: a floor, a wall, a slope, a one-way
// platform, a ceiling, two surface zones and a moving platform (a test-only IMovingSystem). Layers
// are plain numbers so it works with any project settings.
//
//   x:  -18..-12 slope (30°)   -2..2 one-way at y 2.5   7.5..8.5 wall   11..13 pad   14..16 zone
//       18..22 moving platform (top y 1.25)   25..27 ceiling (bottom y 2)   floor -20..40 at y 0
//
// The pad is a thin trigger on the ground layer: the downward rays land on it, so it reports its
// friction. The zone is a tall trigger on a layer the mover ignores: a character stands on the
// floor inside it, so the trigger pass keeps reporting the stay and the zone pushes. (A character
// snapped onto a trigger's top only grazes it, and grazing contacts come and go with rounding.)
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/motion/CharacterController2D.h"
#include "game/motion/CharacterSurfaceModifier.h"
#include "game/motion/IMovingSystem.h"

namespace motion_test {

using engine::Vector2;
using engine::Vector3;

inline constexpr int kPlayer = 8, kGround = 10, kOneWay = 11, kZone = 12, kMoving = 14, kCrate = 15;

inline engine::LayerMask Layers(std::initializer_list<int> layers) {
  engine::LayerMask m;
  for (int l : layers) m.value |= 1u << l;
  return m;
}

// Moves itself at `velocity` each frame and reports it as its CurrentSpeed.
class TestPlatform : public engine::Behaviour, public game::IMovingSystem {
 public:
  Vector3 velocity;
  engine::Transform& transform() const override { return Behaviour::transform(); }
  Vector3 CurrentSpeed() const override { return velocity; }
  void Update() override { Behaviour::transform().Translate(velocity * world().time().deltaTime); }
};

struct Street {
  engine::GameObject* floor;
  engine::GameObject* wall;
  engine::GameObject* slope;
  engine::GameObject* oneWay;
  engine::GameObject* ceiling;
  game::CharacterSurfaceModifier* pad;
  game::CharacterSurfaceModifier* zone;
  TestPlatform* platform;
};

inline engine::GameObject& Block(engine::World& world, const std::string& name, Vector2 center,
                                 Vector2 size, int layer, bool trigger = false) {
  engine::GameObject& o = world.CreateGameObject(name);
  o.SetLayer(layer);
  o.transform().SetPosition(center);
  auto& box = o.AddComponent<engine::BoxCollider2D>();
  box.SetSize(size);
  box.SetIsTrigger(trigger);
  return o;
}

inline Street BuildStreet(engine::World& world) {
  Street s;
  s.floor = &Block(world, "floor", {10, -0.5f}, {60, 1}, kGround);
  s.wall = &Block(world, "wall", {8, 2}, {1, 4}, kGround);
  s.oneWay = &Block(world, "oneWay", {0, 2.4f}, {4, 0.2f}, kOneWay);
  s.ceiling = &Block(world, "ceiling", {26, 2.5f}, {2, 1}, kGround);
  s.slope = &world.CreateGameObject("slope");
  s.slope->SetLayer(kGround);
  s.slope->AddComponent<engine::EdgeCollider2D>().SetPoints({{-12, 0}, {-18, 3.4641016f}});
  s.pad = &Block(world, "pad", {12, 0.025f}, {2, 0.05f}, kGround, true)
               .AddComponent<game::CharacterSurfaceModifier>();
  s.pad->Friction = 0.4f;
  s.zone = &Block(world, "zone", {15, 0.5f}, {2, 1}, kZone, true)
                .AddComponent<game::CharacterSurfaceModifier>();
  s.platform = &Block(world, "platform", {20, 1}, {4, 0.5f}, kMoving).AddComponent<TestPlatform>();
  return s;
}

// A 1×1 character whose feet are at `feet`, on the player layer, with the street's masks.
inline game::CharacterController2D& AddCharacter(engine::World& world, const std::string& name,
                                                 Vector2 feet, Vector2 colliderOffset = {}) {
  engine::GameObject& o = world.CreateGameObject(name);
  o.SetActive(false);  // the mover reads its masks when created: set them first
  o.SetLayer(kPlayer);
  o.transform().SetPosition({feet.x - colliderOffset.x, feet.y + 0.5f - colliderOffset.y});
  auto& box = o.AddComponent<engine::BoxCollider2D>();
  box.SetOffset(colliderOffset);
  auto& mover = o.AddComponent<game::CharacterController2D>();
  mover.PlatformMask = Layers({kGround, kCrate});
  mover.OneWayPlatformMask = Layers({kOneWay});
  mover.MovingPlatformMask = Layers({kMoving});
  o.SetActive(true);
  return mover;
}

}  // namespace motion_test
