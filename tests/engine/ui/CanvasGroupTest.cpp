// Canvas groups combine down the hierarchy: alphas multiply, interactable and blocksRaycasts hold
// only where every enclosing group allows, and a disabled group counts for nothing.
#include <map>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/UiElementState.h"

namespace ui_test {
namespace {

// Walk runs the system's own visit of the graphics, so the tests see the combined state that each
// graphic is given, not the settings of single groups.
class CanvasGroupTest : public UiTest {
 protected:
  struct Seen {
    float alpha;
    bool interactable, blocksRaycasts;
  };
  // The state each graphic is drawn with, by object name.
  std::map<std::string, Seen> Walk() {
    struct Collect final : engine::UiSystem::GraphicVisitor {
      std::map<std::string, Seen> seen;
      void Visit(engine::Graphic& g, const engine::UiElementState& s) override {
        // Keyed by object name, so a scene needs unique names: a second graphic of the same name
        // would replace the first. Objects without a graphic don't appear.
        seen[g.gameObject().name()] = {s.alpha, s.interactable, s.blocksRaycasts};
      }
    } collect;
    auto& ui = world->Service<engine::UiSystem>();
    ui.VisitGraphics(ui.Screen(), collect);
    return collect.seen;
  }
};

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAndTheirSwitches) {
  LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Outer", "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image"}], "children": [
      {"name": "Inner", "components": [{"type": "CanvasGroup", "alpha": 0.4, "interactable": false}, {"type": "Image"}],
       "children": [{"name": "Leaf", "components": [{"type": "Image"}, {"type": "Button"}]}]},
      {"name": "Sibling", "components": [{"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "Image"}]},
      {"name": "Off", "components": [{"type": "CanvasGroup", "enabled": false, "alpha": 0, "interactable": false},
                                     {"type": "Image"}]},
      {"name": "Negative", "components": [{"type": "CanvasGroup", "alpha": -0.5}],
       "children": [{"name": "Below", "components": [{"type": "CanvasGroup", "alpha": -2}, {"type": "Image"}]}]}]}]}]})");
  const auto seen = Walk();
  struct Expect {
    const char* name;
    float alpha;
    bool interactable, blocksRaycasts;
  };
  // Inner is 0.5 x 0.4 = 0.2, and Leaf inherits that without a group of its own. Off ignores its
  // disabled alpha of 0 and keeps Outer's 0.5. For Below, -0.5 x -2 would give 1 and with Outer
  // 0.5, so negative alphas have to count as 0 before they are multiplied.
  const Expect expected[] = {
      {"Outer", 0.5f, true, true},
      {"Inner", 0.2f, false, true},
      {"Leaf", 0.2f, false, true},
      {"Sibling", 0.5f, true, false},
      {"Off", 0.5f, true, true},
      {"Below", 0.0f, true, true},  // two negative alphas do not make a visible one
  };
  // Six graphics, as Negative has no Image. The count also catches graphics that nobody expected.
  ASSERT_EQ(seen.size(), std::size(expected));
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const Seen& s = seen.at(e.name);
    EXPECT_FLOAT_EQ(s.alpha, e.alpha);
    EXPECT_EQ(s.interactable, e.interactable);
    EXPECT_EQ(s.blocksRaycasts, e.blocksRaycasts);
  }
  // The button has no setting against it; only Inner's group turns it off, so the button's own
  // answer must follow the groups as well.
  EXPECT_FALSE(Object("Canvas/Outer/Inner/Leaf").GetComponent<engine::Button>()->IsInteractable());
}

TEST_F(CanvasGroupTest, GroupAlphaScalesTheDrawnColourAndOnlyTheLastStepClamps) {
  // White boxes on black: 0.5 x 0.5 draws a quarter grey; an alpha of 1.7 draws opaque; 1.7 x 0.5
  // is 0.85.
  LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Quarter", "components": [{"type": "CanvasGroup", "alpha": 0.5},
       {"type": "RectTransform", "anchoredPosition": [-100, 0], "sizeDelta": [40, 40]}],
     "children": [{"name": "Box", "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image"}]}]},
    {"name": "Over", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},
       {"type": "Image", "color": [1, 1, 1, 1.7]}]},
    {"name": "Blend", "components": [{"type": "CanvasGroup", "alpha": 1.7},
       {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [40, 40]},
       {"type": "Image", "color": [1, 1, 1, 0.5]}]}]}]})");
  // The boxes are sampled at their middle: anchored x of -100, 0 and 100 around the centre at 160
  // gives 60, 160 and 260.
  const engine::Image frame = DrawFrame();
  // 0.25 x 255 = 63.75, so about 64.
  EXPECT_TRUE(Near(frame.At(60, 90), {64, 64, 64, 255})) << int(frame.At(60, 90).r);
  EXPECT_TRUE(Near(frame.At(160, 90), {255, 255, 255, 255}));
  // 0.85 x 255 = 216.75, so about 217. Clamping the group's 1.7 to 1 before multiplying would give
  // 0.5 and a grey of about 128.
  EXPECT_TRUE(Near(frame.At(260, 90), {217, 217, 217, 255})) << int(frame.At(260, 90).r);
}

}  // namespace
}  // namespace ui_test
