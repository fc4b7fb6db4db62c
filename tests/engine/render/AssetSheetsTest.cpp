// The committed sprite sheets (tools/gen_art.py writes them): every one loads, holds the frames the
// game's animations use, and no two frames share pixels. Also draws a street scene from them into
// render-output/showcase.png for a person to look at.
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/render/View2D.h"

namespace {

using engine::SpriteSheetCache;

const std::filesystem::path kSprites = std::filesystem::path(ZANDREL_ASSET_DIR) / "sprites";

class AssetSheetsTest : public render_test::RenderTest {};

TEST_F(AssetSheetsTest, EverySheetLoadsWithTheFramesTheGameUses) {
  SpriteSheetCache cache(display_.Renderer(), kSprites);
  // The frames are samples and not the full content of a sheet. For an animation, naming a few
  // such as idle_0 and idle_3 shows that the range is there.
  struct Case {
    const char* sheet;
    std::vector<const char*> frames;
  } cases[] = {
      {"runner",
       {"idle_0", "idle_3", "run_0", "run_5", "jump_1", "fall_1", "hurt_1", "shoot_0", "shoot_3",
        "die_3"}},
      {"bouncer", {"idle_0", "run_3", "tackle_1"}},
      {"truck", {"idle_0", "drive_2", "crashed_1", "roof"}},
      {"motorbike", {"drive_0", "drive_1"}},
      {"helicopter", {"fly_0", "fly_3", "crashed_1"}},
      {"energy", {"shot_0", "shot_3", "charge_0", "charge_5", "hit_3"}},
      {"effects",
       {"explosion_0", "explosion_7", "smoke_0", "dust_0", "spark", "soft", "crate",
        "debris_plank"}},
      {"street", {"ground_0", "ground_2", "building_brick", "building_office", "lamp", "tree"}},
      {"background", {"sky", "city_far", "city_near", "cloud_2"}},
      {"ui",
       {"button", "button_pressed", "panel", "bar_back", "bar_fill", "icon_pause", "icon_share",
        "icon_music_off", "icon_sound_off", "icon_attack"}},
      {"menu", {"window", "header", "logo_tavra", "logo_brisko", "burst", "spinner"}},
  };
  for (const Case& c : cases) {
    // A pointer, because the assignment happens inside the macro's own block: a reference declared
    // there would be out of reach afterwards.
    const engine::SpriteSheet* sheet = nullptr;
    ASSERT_NO_THROW(sheet = &cache.Get(c.sheet)) << c.sheet;
    for (const char* frame : c.frames)
      EXPECT_NE(sheet->Find(frame), nullptr) << c.sheet << "/" << frame;
    const auto& sprites = sheet->Sprites();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      // One shared scale keeps art from different sheets in proportion: 64 pixels are one world
      // unit everywhere.
      EXPECT_FLOAT_EQ(sprites[i].pixelsPerUnit, 64.0f) << c.sheet << "/" << sprites[i].name;
      // Starting at i + 1 compares each pair once and no sprite with itself. SDL does not count
      // rectangles that merely share an edge as intersecting, so tightly packed frames pass.
      for (std::size_t j = i + 1; j < sprites.size(); ++j)
        EXPECT_FALSE(SDL_HasIntersection(&sprites[i].region, &sprites[j].region))
            << c.sheet << ": " << sprites[i].name << " overlaps " << sprites[j].name;
    }
  }
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSprites))
    if (entry.path().extension() == ".json") {
      ++files;
      // The sheet name is the file name without its extension, so runner.json is loaded as
      // "runner".
      EXPECT_NO_THROW(cache.Get(entry.path().stem().string())) << entry.path();
    }
  // Compares the folder with the table, so a newly added sheet fails here until it gets a case of
  // its own.
  EXPECT_EQ(files, std::size(cases)) << "a sheet without a case above";
}

// A street scene in world units through an orthographic view, the way the game will draw it.
class ShowcaseTest : public ::testing::Test {
 protected:
  // Static, because it is called while the members are still being initialised.
  static engine::DisplayOptions Options() {
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    return options;
  }
  // Must stay the first of these members. They are built in the order of declaration, and both the
  // renderer and the cache take their SDL renderer from the display.
  engine::Display display_{Options()};
  engine::Renderer2D renderer_{display_.Renderer()};
  SpriteSheetCache cache_{display_.Renderer(), kSprites};
  engine::View2D view_ = engine::View2D::Orthographic({6, 3.2f}, 5, {1280, 720});

  // Draws one sprite, named as "sheet/frame", at a position in world units.
  void Put(const char* sprite, engine::Vector2 world, float scale = 1,
           engine::Color tint = engine::Color::white()) {
    const engine::Sprite& s = cache_.FindSprite(sprite);
    engine::SpriteDraw draw;
    draw.position = view_.WorldToScreen(world);
    // Turns the sprite's own pixels into screen pixels. A sprite 64 pixels wide at 64 pixels per
    // unit covers one world unit, so at scale 1 it is drawn view_.pixelsPerUnit pixels wide.
    const float k = view_.pixelsPerUnit / s.pixelsPerUnit * scale;
    draw.scale = {k, k};
    draw.tint = tint;
    renderer_.DrawSprite(s, draw);
  }
};

TEST_F(ShowcaseTest, StreetSceneDrawsFromTheCommittedArt) {
  engine::Font bold(display_.Renderer(), engine::Font::Locate(engine::Font::kBold));
  renderer_.BeginFrame(engine::Color(0.5f, 0.7f, 0.9f));
  // The calls go from back to front: sky, clouds, skyline, buildings, then street and figures,
  // with the interface last. Moving a call changes what covers what.
  Put("background/sky", {6, 6});
  Put("background/cloud_0", {2, 8});
  Put("background/cloud_2", {11, 7.4f});
  for (float x : {-2.0f, 14.0f}) Put("background/city_far", {x, 0.5f});
  for (float x : {-3.0f, 13.0f}) Put("background/city_near", {x, 0.4f});
  const char* buildings[] = {"street/building_brick", "street/building_shop",
                             "street/building_office", "street/building_cafe",
                             "street/building_house"};
  float x = -1.5f;
  for (const char* b : buildings) {
    Put(b, {x, 0});
    // Moves on by the width of the building just placed, so the row closes up without gaps
    // whatever the widths are.
    x += cache_.FindSprite(b).WorldSize().x;
  }
  Put("street/lamp", {4.4f, 0});
  Put("street/tree", {9.6f, 0});
  Put("street/hydrant", {7.4f, 0});
  // Lays five pieces 4 units apart, at x -2, 2, 6, 10 and 14, switching between the two ground
  // frames.
  for (int i = 0; i < 5; ++i)
    Put(i % 2 ? "street/ground_1" : "street/ground_0", {-2 + 4.0f * i, 0});
  Put("effects/crate", {5.2f, 0.5f});
  Put("runner/run_2", {2, 0});
  Put("energy/shot_1", {4.3f, 0.85f});
  Put("bouncer/run_1", {8.3f, 0});
  Put("truck/drive_1", {12.2f, 0});
  Put("truck/roof", {12.2f + 0.72f, 1.97f});  // on the cargo box
  Put("helicopter/fly_1", {8.5f, 5.3f});
  Put("effects/explosion_2", {10.8f, 4.9f});
  Put("ui/icon_pause", {0.1f, 7.6f}, 0.8f);
  Put("ui/bar_back", {3.1f, 7.62f});
  Put("ui/button", {11.2f, 7.5f}, 0.8f);
  // The text includes letters outside ASCII, so the font's accented characters appear in the
  // picture too.
  renderer_.DrawText(bold, "¡Año niño!", 34, view_.WorldToScreen({11.2f, 7.8f}),
                     engine::Color(1, 1, 1, 1.5f), engine::TextAlign::Center);
  const auto file = render_test::OutputFolder() / "showcase.png";
  engine::ScreenCapture capture;
  // Taken before EndFrame, while everything drawn above is still in the frame.
  capture.SavePng(display_.Renderer(), file);
  renderer_.EndFrame();
  // Reading the file back shows that a valid PNG of the full display size was written. How the
  // scene looks is left to the viewer.
  const engine::Image image = engine::Image::LoadPng(file);
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
}

}  // namespace
