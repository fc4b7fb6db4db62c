// Pointers reach the topmost control under them through canvas groups and canvas order; aimed
// events reach their object by path; buttons click through data bindings and hold for press and
// release.
#include <vector>

#include "UiFixture.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace ui_test {
namespace {

using Kind = engine::InputEvent::Kind;
// Queues pointer events on a small scene, steps the world so that they are delivered, and compares
// the clicks, presses and releases that buttons report. Events go out by position, where the
// topmost graphic that accepts raycasts takes them, or by object path, where what covers the
// target plays no part. Counts are mostly read after a Step, because that is when queued events
// take effect. Code handlers count in the fixture, while bound buttons call a ClickTarget that
// keeps its own counter. kCentre is the middle of the 320x180 screen, where controls without a
// position of their own lie.
constexpr engine::Vector2 kCentre{160, 90};

// What a button's data binding calls.
class ClickTarget : public engine::Behaviour {
 public:
  int hits = 0;
  void Hit() { hits++; }
  // Replaces the scene at once, destroying the button that called it.
  void Leave() { world().scenes().LoadSceneNow("Elsewhere"); }
  // The bad-bindings test looks for this text in the log, so the two must stay the same.
  void Fail() { throw std::runtime_error("the handler broke"); }
};

class PointerTest : public UiTest {
 protected:
  // GoogleTest builds a new fixture object per test, so this registration runs again for each one
  // and has to bear repetition. The strings are the names that the scenes use for the component's
  // type and for a button's `Operation`.
  PointerTest() {
    engine::Registry::Get()
        .Component<ClickTarget>("ClickTarget")
        .Operation("Hit", &ClickTarget::Hit)
        .Operation("Fail", &ClickTarget::Fail)
        .Operation("Leave", &ClickTarget::Leave);
  }

  // A canvas holding one button, "Canvas/Jump", standing for the HUD's hold control.
  void LoadJumpControl() {
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Jump", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})");
  }

  // Counts the clicks, presses and releases of the button at `path`.
  struct Counts {
    int clicks = 0, presses = 0, releases = 0;
  };
  // The handlers hold a raw pointer to the counts, so these are allocated one by one: their
  // addresses and the returned reference stay valid when `watched_` grows. The path must name an
  // object with a Button.
  Counts& Watch(const std::string& path) {
    auto& counts = watched_.emplace_back(std::make_unique<Counts>());
    Counts* c = counts.get();
    engine::Button& b = *Object(path).GetComponent<engine::Button>();
    subscriptions_.push_back(b.onClick.Subscribe([c] { c->clicks++; }));
    subscriptions_.push_back(b.onPress.Subscribe([c] { c->presses++; }));
    subscriptions_.push_back(b.onRelease.Subscribe([c] { c->releases++; }));
    return *c;
  }
  // The Step in between puts press and release in different frames; sent in one frame, the release
  // would be held back until the next.
  void Click(engine::Vector2 at) {
    Pointer(Kind::PointerDown, at);
    Step();
    Pointer(Kind::PointerUp, at);
    Step();
  }
  void ClickAt(const std::string& path) {
    PointerAt(Kind::PointerDown, path);
    Step();
    PointerAt(Kind::PointerUp, path);
    Step();
  }

  // A lower button and, over it, an upper one inside a group; `upperGroup` and `upperImage` are
  // extra fields of the group and of the upper button's image.
  void LoadOverlap(const std::string& upperGroup, const std::string& upperImage = "") {
    // `Lower` spans x 110..210 and `Upper` x 130..190, both around the centre. The group comes
    // after `Lower` in the scene, which puts its button on top. Both extra strings must be empty
    // or start with a comma.
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Lower", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Group", "components": [{"type": "CanvasGroup")" +
              upperGroup + R"(}], "children": [
        {"name": "Upper", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]},
          {"type": "Image")" +
              upperImage + R"(}, {"type": "Button"}]}]}]}]})");
  }

 private:
  // Members are destroyed in reverse order, so the subscriptions declared below end before the
  // counts that their handlers point to are freed.
  std::vector<std::unique_ptr<Counts>> watched_;
  std::vector<engine::Subscription> subscriptions_;
};

// A graphic that takes the pointer and a button that reacts are separate matters: a
// non-interactable upper button still blocks the lower one, so neither counts a click, whereas
// turning raycasts off hands the click down.
TEST_F(PointerTest, TheTopmostGraphicTakesThePointerUnlessItsGroupsLetItThrough) {
  struct Case {
    const char* name;
    std::string group, image;
    int lower, upper;  // clicks expected
  };
  const Case cases[] = {
      {"upper on top", "", "", 0, 1},
      {"upper not interactable: swallowed", R"(, "interactable": false)", "", 0, 0},
      {"upper lets raycasts through", R"(, "blocksRaycasts": false)", "", 1, 0},
      {"upper image no raycast target", "", R"(, "raycastTarget": false)", 1, 0},
      {"upper faded out still takes it", R"(, "alpha": 0)", "", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadOverlap(c.group, c.image);
    Counts& lower = Watch("Canvas/Lower");
    Counts& upper = Watch("Canvas/Group/Upper");
    Click(kCentre);
    EXPECT_EQ(lower.clicks, c.lower);
    EXPECT_EQ(upper.clicks, c.upper);
    // Outside the upper button but on the lower one.
    Click({kCentre.x + 40, kCentre.y});
    // That click lands at x = 200, past the upper button's edge at 190 but before the lower one's
    // at 210. Counts add up within a case, so the lower button must gain exactly one whatever the
    // first click did.
    EXPECT_EQ(lower.clicks, c.lower + 1);
  }
}

TEST_F(PointerTest, AnInactiveOrDisabledCanvasTakesNothing) {
  LoadOverlap("");
  Counts& lower = Watch("Canvas/Lower");
  Counts& upper = Watch("Canvas/Group/Upper");
  Object("Canvas/Group").SetActive(false);
  Click(kCentre);
  EXPECT_EQ(lower.clicks, 1);
  Object("Canvas").GetComponent<engine::Canvas>()->SetEnabled(false);
  Click(kCentre);
  // The count stays at 1 from the click before; with its canvas disabled the lower button gets
  // nothing more.
  EXPECT_EQ(lower.clicks, 1);
  EXPECT_EQ(upper.clicks, 0);
}

TEST_F(PointerTest, HigherSortingOrderIsOnTopWhateverTheCreationOrder) {
  LoadScene(R"({"objects": [
    {"name": "Front", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
      {"name": "B", "components": [{"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Back", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
      {"name": "B", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
  Counts& front = Watch("Front/B");
  Counts& back = Watch("Back/B");
  std::vector<engine::RaycastResult> hits;
  world->Service<engine::EventSystem>().RaycastAll(kCentre, hits);
  // Stops the test before the indexing below if a hit is missing. Both buttons are listed, topmost
  // first, although a click goes to the first one alone.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->path(), "Front/B");
  EXPECT_EQ(hits[1].gameObject->path(), "Back/B");
  Click(kCentre);
  EXPECT_EQ(front.clicks, 1);
  EXPECT_EQ(back.clicks, 0);
}

TEST_F(PointerTest, AClickNeedsTheReleaseOverTheButtonThatWasPressed) {
  LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [{"type": "RectTransform", "anchoredPosition": [-60, 0]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [60, 0]}, {"type": "Image"}, {"type": "Button"}]}]}]})");
  Counts& a = Watch("Canvas/A");
  Counts& b = Watch("Canvas/B");
  // A is centred at x = 100 and B at x = 220. Both events are queued before one Step, so the press
  // arrives in that frame and the release in the next.
  Pointer(Kind::PointerDown, {100, 90});
  Pointer(Kind::PointerUp, {220, 90});  // the same frame: dragged across to B
  Step();
  EXPECT_EQ(a.presses, 1);
  EXPECT_EQ(a.releases, 0) << "a press and release in one frame is held for that frame";
  Step();
  EXPECT_EQ(a.releases, 1);
  EXPECT_EQ(a.clicks, 0);
  EXPECT_EQ(b.clicks + b.presses + b.releases, 0);
}

TEST_F(PointerTest, AHoldControlReportsPressAndReleaseOnceForAllItsPointers) {
  LoadJumpControl();
  Counts& jump = Watch("Canvas/Jump");
  engine::Button& button = *Object("Canvas/Jump").GetComponent<engine::Button>();
  Pointer(Kind::PointerDown, kCentre, 1);
  Step();
  EXPECT_TRUE(button.IsPressed());
  Pointer(Kind::PointerDown, kCentre, 2);
  // Finger 1 slides off while finger 2 rests on the button. Neither the move nor finger 1's
  // release may end the press, because finger 2 still holds it.
  Pointer(Kind::PointerMove, {5, 5}, 1);
  Step(3);
  Pointer(Kind::PointerUp, {5, 5}, 1);  // released away from it
  Step();
  EXPECT_EQ(jump.presses, 1);
  EXPECT_EQ(jump.releases, 0);
  EXPECT_TRUE(button.IsPressed());
  Pointer(Kind::PointerUp, kCentre, 2);
  Step();
  EXPECT_EQ(jump.releases, 1);
  EXPECT_EQ(jump.clicks, 1);  // only the second pointer came up over it
  EXPECT_FALSE(button.IsPressed());
}

TEST_F(PointerTest, AHeldControlThatGoesAwayIsReleased) {
  LoadJumpControl();
  Counts& jump = Watch("Canvas/Jump");
  Pointer(Kind::PointerDown, kCentre);
  Step();
  engine::GameObject& canvas = Object("Canvas");
  canvas.SetActive(false);
  // Checked without a Step: deactivating the canvas must send the release at once, from within
  // SetActive.
  EXPECT_EQ(jump.releases, 1);
  canvas.SetActive(true);
  Pointer(Kind::PointerUp, kCentre);
  Step();
  // The finger comes up over the button, which is active again, but its press ended with the
  // deactivation, so there is neither a second release nor a click.
  EXPECT_EQ(jump.releases, 1);
  EXPECT_EQ(jump.clicks, 0);
}

// Going away ends every finger's press: a finger still down from before holds nothing, so its
// later release must not end the press of a finger that came after.
TEST_F(PointerTest, AFingerFromBeforeAControlWentAwayDoesNotReleaseTheNextFingersPress) {
  LoadJumpControl();
  Counts& jump = Watch("Canvas/Jump");
  engine::Button& button = *Object("Canvas/Jump").GetComponent<engine::Button>();
  Pointer(Kind::PointerDown, kCentre, 1);
  Step();
  // Disabling ends finger 1's press and accounts for the first release, although that finger is
  // still down.
  button.SetEnabled(false);
  Step();
  button.SetEnabled(true);
  Pointer(Kind::PointerDown, kCentre, 2);
  Step();
  EXPECT_EQ(jump.presses, 2);
  // Finger 1 comes up right over the button, so position alone would make this a click; it must
  // count for nothing because its press is over.
  Pointer(Kind::PointerUp, kCentre, 1);
  Step();
  EXPECT_TRUE(button.IsPressed()) << "finger 2 still holds it";
  EXPECT_EQ(jump.releases, 1);
  EXPECT_EQ(jump.clicks, 0) << "finger 1's press ended when the control went away";
  Pointer(Kind::PointerUp, kCentre, 2);
  Step();
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(jump.releases, 2);
  EXPECT_EQ(jump.clicks, 1);
}

class BindingTest : public PointerTest {
 protected:
  // A button under a cover, bound to `operation` of the receiver.
  void LoadBound(const std::string& operation) {
    // `Cover` comes after `Play` and has an Image but no Button, so it takes clicks by position
    // without reacting. The receiver is a separate root object that the button finds by its
    // `Target` name.
    LoadScene(R"({"objects": [
      {"name": "Receiver", "components": [{"type": "ClickTarget"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "Image"},
          {"type": "Button", "Target": "Receiver", "Operation": ")" +
              operation + R"("}]},
        {"name": "Cover", "components": [{"type": "Image"}]}]}]})");
  }
  // Looks the receiver up at each call, because loading a scene again creates a new one.
  int Hits() { return Object("Receiver").GetComponent<ClickTarget>()->hits; }
};

TEST_F(BindingTest, AClickCallsTheBoundOperationBeforeTheCodeHandlers) {
  LoadBound("Hit");
  // Stores the receiver's counter as the code handler sees it. {1} shows that the bound operation
  // had already run and that the handler ran once; the opposite order would store 0.
  std::vector<int> seenByHandler;
  engine::Subscription s =
      Object("Canvas/Play").GetComponent<engine::Button>()->onClick.Subscribe([&] {
        seenByHandler.push_back(Hits());
      });
  ClickAt("Canvas/Play");  // aimed: the cover over it does not matter
  EXPECT_EQ(Hits(), 1);
  EXPECT_EQ(seenByHandler, std::vector<int>{1});
  // An aimed event also sets the pointer position, here to the middle of the button.
  EXPECT_EQ(world->Service<engine::EventSystem>().lastPointerPosition(), kCentre);
  Click(kCentre);  // by position the cover takes it
  EXPECT_EQ(Hits(), 1);
}

TEST_F(BindingTest, BadBindingsAndBadAimsAreReportedAndTheGameGoesOn) {
  LoadBound("Missing");
  ClickAt("Canvas/Play");
  EXPECT_TRUE(
      Logged(engine::LogLevel::Error, "no component of 'Receiver' has the operation 'Missing'"));

  LoadBound("Fail");
  ClickAt("Canvas/Play");
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "the handler broke"));

  LoadBound("Hit");
  ClickAt("Canvas/Nowhere");
  EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                     "Pointer aimed at 'Canvas/Nowhere': no active object has that path"));
  Object("Canvas").GetComponent<engine::Canvas>()->SetEnabled(false);
  ClickAt("Canvas/Play");
  EXPECT_TRUE(
      Logged(engine::LogLevel::Warning, "'Canvas/Play': the object is not on an enabled canvas"));
  // Neither the unknown path nor the disabled canvas let a click through. The same click counts
  // once the canvas is enabled again, so the failed aims leave nothing behind that blocks it.
  EXPECT_EQ(Hits(), 0);
  Object("Canvas").GetComponent<engine::Canvas>()->SetEnabled(true);
  ClickAt("Canvas/Play");
  EXPECT_EQ(Hits(), 1);
}

TEST_F(BindingTest, AButtonWhoseClickReplacesTheSceneAtOnceStopsThere) {
  // The scene has to exist before the click, since LoadSceneNow loads it in the middle of the
  // button's own event.
  WriteAsset("scenes/Elsewhere.json", R"({"objects": [{"name": "Arrived"}]})");
  LoadBound("Leave");
  engine::Button& play = *Object("Canvas/Play").GetComponent<engine::Button>();
  int clicks = 0;
  // The subscription outlives the button it belongs to, so ending it at the close of the test must
  // work with the button gone. `play` must not be used after the click.
  engine::Subscription s = play.onClick.Subscribe([&] { clicks++; });
  ClickAt("Canvas/Play");
  EXPECT_TRUE(world->FindByPath("Arrived"));
  EXPECT_EQ(clicks, 0);  // the button was gone before its code handlers' turn

  LoadBound("Hit");  // and when it is the release that leaves
  // The handler destroys the button whose release event is calling it, so the button must not
  // touch itself once the handlers return.
  engine::Subscription leave =
      Object("Canvas/Play").GetComponent<engine::Button>()->onRelease.Subscribe([this] {
        world->scenes().LoadSceneNow("Elsewhere");
      });
  ClickAt("Canvas/Play");
  EXPECT_TRUE(world->FindByPath("Arrived"));
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace ui_test
