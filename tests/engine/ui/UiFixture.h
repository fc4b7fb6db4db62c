// A world with the render and interface types registered, a headless 320x180 screen and, in a
// scratch asset folder, a sheet "ui_test" with a 12x12 frame "framed" (a 4-pixel red border
// around blue, marked as nine-slice) and a 2x2 white frame "white": what the interface tests
// here start from.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "support/Harness.h"

namespace ui_test {

inline constexpr engine::Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
inline constexpr engine::Rgba8 kBlack{
    0, 0, 0, 255};  // scenes here have no camera: the screen clears to black

// Where tests leave the PNGs they draw, for a person to look at (made on first use).
std::filesystem::path OutputFolder();

// Channels within a few steps of each other (filtering rounds a little).
bool Near(engine::Rgba8 a, engine::Rgba8 b, int tolerance = 6);

class UiTest : public testing_support::WorldTest {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;

  UiTest();

  engine::RenderSystem& render() { return world->Service<engine::RenderSystem>(); }
  // Loads scenes/<name>.json written from `json` into the scratch assets.
  void LoadScene(const std::string& json, const std::string& name = "UiTestScene");
  // The active object at `path`; fails the test when there is none.
  engine::GameObject& Object(const std::string& path);
  // Steps one frame and returns it as drawn.
  engine::Image DrawFrame();
  // Queues a pointer event for the next frame.
  void Pointer(engine::InputEvent::Kind kind, engine::Vector2 at, int id = 0);
  void PointerAt(engine::InputEvent::Kind kind, const std::string& path, int id = 0);
  bool Logged(engine::LogLevel level, std::string_view part) const;
};

}  // namespace ui_test
