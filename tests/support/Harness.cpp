/*
 * Gives each test its own world over an asset folder and steps it by hand. The asset root and
 * project settings are set before the world is created, and the world is destroyed before the root
 * returns to the game's assets. WriteAsset writes wherever assets points, at first the fixtures
 * themselves, so UseTempAssets must come before it.
 */
#include "support/Harness.h"

#include <fstream>

#include "engine/core/data/Assets.h"
#include "engine/core/data/ProjectSettings.h"

namespace testing_support {

std::filesystem::path FixtureDir() { return std::filesystem::path(ZANDREL_TEST_DIR) / "fixtures"; }
std::filesystem::path GameAssetDir() { return std::filesystem::path(ZANDREL_ASSET_DIR); }

std::filesystem::path TempDir(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string unique = name;
  if (info) unique += std::string("-") + info->test_suite_name() + "-" + info->name();
  // Parameterized test names contain slashes, which would nest folders: "data" in suite A/S, test
  // T/0, gives data-A_S-T_0.
  for (char& c : unique)
    if (c == '/') c = '_';
  auto dir = std::filesystem::path(ZANDREL_BINARY_DIR) / "test-tmp" / unique;
  // A repeated name within one test empties the earlier folder.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

WorldTest::WorldTest() {
  engine::Log::SetConsole(false);
  assets = FixtureDir();
  engine::Assets::Get().SetRoot(assets);
  engine::ProjectSettings::Reload();
  world = std::make_unique<engine::World>();
}

WorldTest::~WorldTest() {
  world.reset();
  engine::Assets::Get().SetRoot(GameAssetDir());
}

void WorldTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) world->Step();
}

void WorldTest::UseTempAssets() {
  assets = TempDir("assets");
  std::filesystem::copy(FixtureDir() / "settings", assets / "settings",
                        std::filesystem::copy_options::recursive);
  engine::Assets::Get().SetRoot(assets);
}

std::filesystem::path WorldTest::WriteAsset(const std::string& relative, const std::string& text) {
  auto path = assets / relative;
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes with this statement, so the text is written out before the cache
  // is cleared.
  std::ofstream(path, std::ios::binary) << text;
  engine::Assets::Get().ClearCache();
  return path;
}

}  // namespace testing_support
