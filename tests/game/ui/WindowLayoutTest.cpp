/*
 * Computes the layout of the game's popups for several window shapes and checks it for overflow
 * and overlap. No frames are stepped: the canvas scaler's factor turns the window size into canvas
 * units, the panel is laid out in that screen, and each child is laid out in the panel's
 * rectangle. The templates come from the game's own asset folder.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/data/Assets.h"
#include "engine/core/data/Template.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "support/MenuFixture.h"

namespace game_test {
namespace {

// The game's windows laid out, as when shown, at the window shapes the game is played in: each
// panel and all it holds on the screen, its buttons inside it and apart.
class WindowLayoutTest : public MenuTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  WindowLayoutTest() {
    // Overwriting is allowed because the fixture's asset folder may already hold files of the same
    // name, and the game's versions must win.
    const auto copy = std::filesystem::copy_options::recursive |
                      std::filesystem::copy_options::overwrite_existing;
    for (const char* folder : {"templates", "sprites", "animators"})
      std::filesystem::copy(testing_support::GameAssetDir() / folder, assets / folder, copy);
    // Drops anything cached before the copy, so the templates load from the files just put in
    // place.
    engine::Assets::Get().ClearCache();
  }
};

// Shared edges count as inside, so a panel that exactly fills the screen passes.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
         inner.yMax() <= outer.yMax();
}
// The comparisons are strict, so two buttons that only touch along an edge do not overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST_P(WindowLayoutTest, EachPanelFitsTheScreenWithItsButtonsApart) {
  const auto [width, height] = GetParam();
  engine::DisplayOptions options;
  options.headless = true;
  options.width = width;
  options.height = height;
  world->Service<engine::RenderSystem>().Open(options);
  for (const char* name : {"ui/CreditsPopup", "ui/GameOverPopup", "ui/PausePopup",
                           "ui/QuitGamePopup", "ui/ConfigPopup"}) {
    SCOPED_TRACE(name);
    engine::GameObject& popup =
        world->Instantiate(*engine::Assets::Get().Load<engine::Template>(name));
    engine::GameObject& window = popup.transform().Find("Window")->gameObject();
    const float scale = window.GetComponent<engine::CanvasScaler>()->ScaleFactor({width, height});
    // Rectangles are in canvas units, so the window size is divided by the factor: at a factor of
    // 2, 1334 by 750 pixels would be 667 by 375 units.
    const engine::Rect screen{0, 0, width / scale, height / scale};
    engine::Transform& panel = *window.transform().Find("Panel");
    const engine::Rect panelRect =
        panel.gameObject().GetComponent<engine::RectTransform>()->LayoutIn(screen);
    EXPECT_TRUE(Inside(panelRect, screen));
    std::vector<engine::Rect> buttons;
    for (engine::Transform* child : panel.children()) {
      const engine::Rect r =
          child->gameObject().GetComponent<engine::RectTransform>()->LayoutIn(panelRect);
      EXPECT_TRUE(Inside(r, screen)) << child->gameObject().name();
      // Children that are not buttons need only be on the screen; they may reach past the panel's
      // edge.
      if (!child->gameObject().GetComponent<engine::Button>()) continue;
      EXPECT_TRUE(Inside(r, panelRect)) << child->gameObject().name();
      // Compares with the buttons already accepted, so each pair is tested once and no button
      // meets itself.
      for (const engine::Rect& other : buttons)
        EXPECT_FALSE(Overlap(r, other)) << child->gameObject().name();
      buttons.push_back(r);
    }
  }
}

// 16:9, 4:3, a phone's 19.5:9 and portrait.
INSTANTIATE_TEST_SUITE_P(WindowShapes, WindowLayoutTest,
                         testing::Values(std::pair{1334, 750}, std::pair{1024, 768},
                                         std::pair{1560, 720}, std::pair{750, 1334}));

}  // namespace
}  // namespace game_test
