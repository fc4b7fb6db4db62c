// Where interface objects land: anchors, pivots and sizes inside the parent, the chain of parents
// with their local scales and positions, and the canvas scale factor at several screen sizes.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::Vector2;

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expected;  // inside a parent at (10, 20) of 200 x 100
};

TEST(RectLayout, AnchorsPivotAndSizePlaceTheRectInItsParent) {
  const LayoutCase cases[] = {
      {"defaults: 100x100 about the middle",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 100},
       {},
       {60, 20, 100, 100}},
      {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}, {10, 20, 200, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {}, {20, 25, 180, 90}},
      {"pinned bottom-left", {0, 0}, {0, 0}, {0, 0}, {40, 20}, {5, 6}, {15, 26, 40, 20}},
      {"pinned top-right by its top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {40, 20},
       {-5, -6},
       {165, 94, 40, 20}},
      {"a strip along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {}, {10, 90, 200, 30}},
      {"pivot off centre with an offset",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.25f, 0.75f},
       {40, 20},
       {3, -4},
       {103, 51, 40, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.anchoredPosition = c.anchoredPosition;
    ExpectRect(rt.LayoutIn({10, 20, 200, 100}), c.expected);
  }
}

struct ScaleCase {
  int width, height;
  float match;
  float expected;
};

TEST(CanvasScalerFactor, FollowsWidthHeightOrTheirBlend) {
  const float root2 = std::sqrt(2.0f);
  const ScaleCase cases[] = {
      {800, 600, 0, 1},         {800, 600, 1, 1},
      {1600, 1200, 0.5f, 2},  // the reference, and twice it
      {1600, 600, 0, 2},        {1600, 600, 1, 1},
      {1600, 600, 0.5f, root2},  // wider
      {400, 1200, 0, 0.5f},     {400, 1200, 1, 2},
      {400, 1200, 0.5f, 1},                         // tall: halves and doubles cancel
      {1600, 600, -1, 2},       {1600, 600, 2, 1},  // outside 0..1: the nearest end
      {0, 0, 0.5f, 1},                              // no screen yet
  };
  engine::CanvasScaler scaler;
  scaler.referenceResolution = {800, 600};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactor({c.width, c.height}), c.expected, 1e-4f);
  }
  scaler.referenceResolution = {0, 600};
  EXPECT_EQ(scaler.ScaleFactor({800, 600}), 1.0f);
}

class LayoutChainTest : public UiTest {
 protected:
  // A canvas made for 160x90 on the 320x180 screen (2 pixels per unit), a panel with a 10-unit
  // margin and a 10x10 box in the panel's bottom-left corner.
  void SetUp() override {
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [160, 90], "matchWidthOrHeight": 0.5}],
      "children": [{"name": "Panel", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}],
        "children": [{"name": "Box", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [10, 10]}]}]}]}]})");
  }
  Rect ScreenRect(const std::string& path) {
    return Object(path).GetComponent<engine::RectTransform>()->ScreenRect();
  }
};

TEST_F(LayoutChainTest, RectsGoThroughTheParentsAndTheCanvasScale) {
  ExpectRect(ScreenRect("Canvas/Panel"), {20, 20, 280, 140});
  ExpectRect(ScreenRect("Canvas/Panel/Box"), {20, 140, 20, 20});
}

TEST_F(LayoutChainTest, LocalScaleShrinksTowardsThePivotAndLocalPositionMovesInCanvasUnits) {
  Object("Canvas/Panel").transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(ScreenRect("Canvas/Panel"), {90, 55, 140, 70});
  ExpectRect(ScreenRect("Canvas/Panel/Box"), {90, 115, 10, 10});
  Object("Canvas/Panel/Box").transform().SetLocalPosition({5, -10, 0});  // scaled by the panel too
  ExpectRect(ScreenRect("Canvas/Panel/Box"), {95, 125, 10, 10});
  Object("Canvas/Panel").transform().SetLocalScale({0, 0, 0});  // a hidden window's scale
  EXPECT_EQ(ScreenRect("Canvas/Panel/Box").width, 0.0f);
}

TEST_F(LayoutChainTest, TheSameInterfaceFillsTheSamePartOfAnyWindow) {
  render().GetDisplay()->Resize(640, 360);
  ExpectRect(ScreenRect("Canvas/Panel"), {40, 40, 560, 280});
  render().GetDisplay()->Resize(160, 90);
  ExpectRect(ScreenRect("Canvas/Panel"), {10, 10, 140, 70});
  // Wider than the reference: with the blend, the panel keeps its margins in canvas units.
  render().GetDisplay()->Resize(640, 180);
  const Rect wide = ScreenRect("Canvas/Panel");
  const float k = std::sqrt(4.0f * 2.0f);  // geometric mean of the width (4) and height (2) ratios
  ExpectRect(wide, {10 * k, 10 * k, 640 - 20 * k, 180 - 20 * k});
}

}  // namespace
}  // namespace ui_test
