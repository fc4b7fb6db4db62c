// A world with the render and animation types registered and a scratch asset folder, plus
// helpers to write a controller and put an animated object together.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "support/Harness.h"

namespace anim_test {

class AnimTest : public testing_support::WorldTest {
 protected:
  AnimTest();

  // Writes animators/<name>.json.
  void WriteController(const std::string& name, const std::string& json);
  // An object with a SpriteRenderer and an Animator playing the controller written as `json`.
  engine::Animator& Animated(const std::string& json, const std::string& objectName = "Runner");
  // Advances the animator by `seconds` in steps of `step`.
  static void Run(engine::Animator& a, double seconds, float step = 1.0f / 60.0f);
  bool Logged(engine::LogLevel level, std::string_view part) const;
  int CountLogged(engine::LogLevel level, std::string_view part) const;
};

}  // namespace anim_test
