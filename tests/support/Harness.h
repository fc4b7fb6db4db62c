// Headless test harness: a fresh world per test, asset folder pointed at the test fixtures (or the
// game's assets), frames stepped with the fixed step, log lines captured at their level.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testing_support {

std::filesystem::path FixtureDir();                      // tests/fixtures
std::filesystem::path GameAssetDir();                    // the game's assets/
std::filesystem::path TempDir(const std::string& name);  // fresh, empty, under the build tree

class WorldTest : public ::testing::Test {
 protected:
  WorldTest();
  ~WorldTest() override;
  // Steps `frames` fixed frames.
  void Step(int frames = 1);
  // Writes `text` to fixtures-like temp asset folder file (relative path) and returns its path.
  std::filesystem::path WriteAsset(const std::string& relative, const std::string& text);
  // Uses a fresh temp asset folder with a copy of tests/fixtures/settings (tests that write files).
  void UseTempAssets();

  engine::LogCapture log;
  std::unique_ptr<engine::World> world;
  std::filesystem::path assets;
};

}  // namespace testing_support
