/*
 * Checks the share sheet from the call to Share until its callback reports Shared, Dismissed or
 * Failed. In headless mode the picture is saved and the result arrives by itself a frame later;
 * otherwise the sheet opens and waits for a click. Both paths draw into an offscreen display of
 * 640 by 360, so no window is needed. The callback appends to a list in the fixture, which lets a
 * test see both the result and the frame it came in.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "support/Harness.h"

namespace {

using engine::ShareResult;

class ShareSheetTest : public testing_support::WorldTest {
 protected:
  ShareSheetTest() {
    data = testing_support::TempDir("share-data");
    // Points the data folder at a temporary place, so the saved pictures stay out of the real one.
    engine::SetDataFolder(data);
    engine::Assets::Get().SetRoot(testing_support::GameAssetDir());
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 640;
    options.height = 360;
    world->Service<engine::RenderSystem>().Open(options);
  }
  // The headless flag belongs to the whole application and some tests turn it off, so it is set
  // again for the tests that follow.
  ~ShareSheetTest() override { engine::Application::SetHeadless(true); }
  void Click(engine::Vector2 at) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::PointerDown;
    e.position = at;
    engine::Input::Of(*world).Push(e);
    // Press and release go into separate frames, each followed by its own step.
    e.kind = engine::InputEvent::Kind::PointerUp;
    Step();
    engine::Input::Of(*world).Push(e);
    Step();
  }
  std::filesystem::path data;
  std::vector<ShareResult> results;
  // The callback holds a pointer to this fixture and must not be called after it is gone.
  std::function<void(ShareResult)> Record() {
    return [this](ShareResult r) { results.push_back(r); };
  }
};

TEST_F(ShareSheetTest, HeadlessWritesThePictureInTheChosenDataFolderAndCompletesNextFrame) {
  engine::Application::SetHeadless(true);
  auto& sheet = engine::ShareSheet::Of(*world);
  sheet.Share("¡Mi récord!", Record());
  Step();  // captured at the end of this frame
  EXPECT_TRUE(results.empty());
  Step();
  ASSERT_EQ(results, std::vector<ShareResult>{ShareResult::Shared});
  EXPECT_EQ(sheet.lastFile().parent_path(), data / "screenshots");
  EXPECT_TRUE(std::filesystem::exists(sheet.lastFile()));
  EXPECT_FALSE(sheet.isOpen());
}

TEST_F(ShareSheetTest, TheSheetClosesWithSharedOnItsButtonAndDismissedOutside) {
  engine::Application::SetHeadless(false);  // the sheet shows, drawn into the headless screen
  auto& sheet = engine::ShareSheet::Of(*world);
  // Asked for with the size of the display opened in the constructor, so the rectangle matches
  // what is drawn and clicked.
  const engine::Rect close = sheet.CloseButton(640, 360);
  const struct {
    engine::Vector2 click;
    ShareResult result;
  } cases[] = {{{close.x + close.width / 2, close.y + close.height / 2}, ShareResult::Shared},
               {{5, 5}, ShareResult::Dismissed}};
  // Both rounds use the same sheet, so the second also shows that it can be opened again after
  // closing.
  for (const auto& c : cases) {
    results.clear();
    sheet.Share("¡Mi récord!", Record());
    Step(3);
    EXPECT_TRUE(sheet.isOpen());
    // Frames passing do not finish a share once the sheet is shown; the result has to wait for the
    // click.
    EXPECT_TRUE(results.empty());
    // The sheet covers the screen: its button is drawn in its orange.
    engine::Image shown;
    // The picture is delivered at the end of the frame, so it is filled in by the step below. It
    // is captured by reference and must live until then.
    world->Service<engine::RenderSystem>().CaptureEndOfFrame(
        [&shown](const engine::Image& i) { shown = i; });
    Step();
    shown.SavePng(testing_support::TempDir("share-sheet") / "sheet.png");
    // Sampled 4 pixels in from the button's corner. Orange means strong red with little blue, and
    // the wide limits leave room for shading.
    const auto button = shown.At(static_cast<int>(close.x + 4), static_cast<int>(close.y + 4));
    EXPECT_GT(button.r, 200);
    EXPECT_LT(button.b, 100);
    Click(c.click);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.result);
    EXPECT_FALSE(sheet.isOpen());
  }
}

TEST_F(ShareSheetTest, ASecondShareWhileOneIsOpenFails) {
  engine::Application::SetHeadless(false);
  auto& sheet = engine::ShareSheet::Of(*world);
  sheet.Share("uno", Record());
  sheet.Share("dos", Record());
  // The second request is turned down at once, without a step. The first has not finished, so its
  // callback adds nothing yet.
  EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Failed});
}

}  // namespace
