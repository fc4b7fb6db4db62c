/*
 * Builds animated objects from JSON text for the animation tests. Animated writes the controller
 * file before loading it, and uses the object's name for both, so two objects of one name would
 * share a file. Run advances an animator directly, without stepping the world, and Logged rests on
 * CountLogged, which matches level and substring.
 */
#include "AnimFixture.h"

#include "engine/anim/AnimTypes.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Registry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"

namespace anim_test {

AnimTest::AnimTest() {
  engine::RegisterRenderTypes(engine::Registry::Get());
  engine::RegisterAnimTypes(engine::Registry::Get());
  UseTempAssets();
}

void AnimTest::WriteController(const std::string& name, const std::string& json) {
  WriteAsset("animators/" + name + ".json", json);
}

engine::Animator& AnimTest::Animated(const std::string& json, const std::string& objectName) {
  WriteController(objectName, json);
  engine::GameObject& o = world->CreateGameObject(objectName);
  o.AddComponent<engine::SpriteRenderer>();
  auto& animator = o.AddComponent<engine::Animator>();
  animator.controller = engine::Assets::Get().Load<engine::AnimatorController>(objectName);
  return animator;
}

void AnimTest::Run(engine::Animator& a, double seconds, float step) {
  // Adding 0.5 rounds to the nearest count; plain truncation could drop a step when the division
  // lands just under a whole number.
  const int steps = static_cast<int>(seconds / step + 0.5);
  for (int i = 0; i < steps; ++i) a.Advance(step);
}

bool AnimTest::Logged(engine::LogLevel level, std::string_view part) const {
  return CountLogged(level, part) > 0;
}

int AnimTest::CountLogged(engine::LogLevel level, std::string_view part) const {
  int n = 0;
  for (const auto& e : log.entries())
    if (e.level == level && e.text.find(part) != std::string::npos) ++n;
  return n;
}

}  // namespace anim_test
