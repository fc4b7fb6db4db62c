// A world with the render types registered, a headless 320x180 screen and a sheet of solid
// blocks (1 world unit each) in a scratch asset folder: what the drawing tests here start from.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "support/Harness.h"

namespace visible_test {

inline constexpr engine::Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
inline constexpr engine::Rgba8 kBackground{0, 0, 0, 255};  // the scenes here clear to black

// Channels within a few steps of each other (filtering rounds a little).
inline bool Near(engine::Rgba8 a, engine::Rgba8 b) {
  auto close = [](int x, int y) { return std::abs(x - y) <= 6; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

class VisibleTest : public testing_support::WorldTest {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;

  VisibleTest();

  engine::RenderSystem& render() { return world->Service<engine::RenderSystem>(); }
  // Loads scenes/<name>.json written from `json` into the scratch assets.
  void LoadScene(const std::string& name, const std::string& json);
  // Steps one frame and returns it as drawn.
  engine::Image DrawFrame();
  // A captured line at `level` containing `part`.
  bool Logged(engine::LogLevel level, std::string_view part) const;
};

}  // namespace visible_test
