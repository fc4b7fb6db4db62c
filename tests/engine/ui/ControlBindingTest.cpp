// Press and hold bindings of buttons as scene data: what reaches the operations, with several
// pointers at once, and how bad bindings are reported.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/World.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Registry.h"
#include "engine/ui/Button.h"

namespace ui_test {
namespace {

using Kind = engine::InputEvent::Kind;

// Writes every call it gets as "<operation>(<argument>)".
class Receiver : public engine::Behaviour {
 public:
  void Hold(bool held) { calls.push_back(held ? "Hold(true)" : "Hold(false)"); }
  void Tap() { calls.push_back("Tap()"); }
  // The cast drops the fraction, so 30 is written as "Amount(30)" and not with the six decimals
  // to_string gives a float.
  void Amount(float value) { calls.push_back("Amount(" + std::to_string(int(value)) + ")"); }
  void Say(const std::string& text) { calls.push_back("Say(" + text + ")"); }
  std::vector<std::string> calls;
};

class ControlBindingTest : public UiTest {
 protected:
  // Scenes name the component type and its operations as text, so both must be registered before
  // the first Load.
  ControlBindingTest() {
    engine::Registry::Get()
        .Component<Receiver>("Receiver")
        .Operation("Hold", &Receiver::Hold)
        .Operation("Tap", &Receiver::Tap)
        .Operation("Amount", &Receiver::Amount)
        .Operation("Say", &Receiver::Say);
  }
  // A canvas with the button "Canvas/Jump" (left half) and "Canvas/Attack" (right half) carrying
  // `jump` and `attack` as their components' extra keys, and the receiver "Player" tagged
  // "Player".
  void Load(const std::string& jump, const std::string& attack) {
    // Both strings are pasted straight after the Button's type, inside its braces. Each must
    // therefore be empty or start with a comma, or the scene is no longer valid JSON.
    LoadScene(R"({"objects": [
      {"name": "Player", "tag": "Player", "components": [{"type": "Receiver"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Jump", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
          {"type": "Image"}, {"type": "Button")" +
              jump + R"(}]},
        {"name": "Attack", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image"}, {"type": "Button")" +
              attack + R"(}]}]}]})");
  }
  std::vector<std::string> Calls() {
    Receiver& r = *Object("Player").GetComponent<Receiver>();
    std::vector<std::string> out;
    // The swap leaves the receiver's list empty, so each call returns only what arrived since the
    // previous one.
    out.swap(r.calls);
    return out;
  }
  using Calls_ = std::vector<std::string>;
};

// A hold binding without an argument passes on the held state, true when the first finger goes
// down and false when the last one lifts. A press binding fires on each press here and passes
// nothing, so releases of the right button leave the list empty.
TEST_F(ControlBindingTest, HoldAndPressReachTheirOperationsWithTwoFingersAtOnce) {
  Load(R"(, "holdBindings": [{"target": "Player", "operation": "Hold"}])",
       R"(, "pressBindings": [{"targetTag": "Player", "operation": "Tap"}])");
  // The middles of the left and right halves, so each point hits exactly one button.
  const engine::Vector2 left{80, 90}, right{240, 90};
  struct Case {
    Kind kind;
    engine::Vector2 at;
    int finger;
    Calls_ expected;
  };
  // The rows form one sequence and depend on each other: finger 1 is still down while finger 3
  // joins it on the left button, which is why lifting finger 1 reports nothing. Reordering them
  // changes the expected calls.
  const Case cases[] = {
      {Kind::PointerDown, left, 1, {"Hold(true)"}},
      {Kind::PointerDown, right, 2, {"Tap()"}},  // counted when it goes down
      {Kind::PointerUp, right, 2, {}},
      {Kind::PointerDown, right, 0, {"Tap()"}},  // the mouse too
      {Kind::PointerUp, right, 0, {}},
      {Kind::PointerDown, left, 3, {}},  // a second finger on a held control changes nothing
      {Kind::PointerUp, left, 1, {}},
      {Kind::PointerUp, left, 3, {"Hold(false)"}},  // released with the last finger
  };
  for (const Case& c : cases) {
    Pointer(c.kind, c.at, c.finger);
    // The calls are compared after a frame has run, and each event gets its own frame, so a row
    // sees just its own effect.
    Step();
    EXPECT_EQ(Calls(), c.expected) << "finger " << c.finger << " at x " << c.at.x;
  }
}

// With "argument": true the release also gives Hold(true), where the passed state would have given
// Hold(false). Tap has no parameter, so the state is dropped and it runs on press and on release
// alike. Bindings of one list run in the order written.
TEST_F(ControlBindingTest, FixedArgumentsAreGivenAsWrittenAndWinOverThePassedValue) {
  Load(R"(, "holdBindings": [{"target": "Player", "operation": "Hold", "argument": true},
                               {"target": "Player", "operation": "Tap"}])",
       R"(, "pressBindings": [{"target": "Player", "operation": "Amount", "argument": 30},
                                {"target": "Player", "operation": "Say", "argument": "hola"}])");
  Pointer(Kind::PointerDown, {80, 90}, 1);
  Step();
  EXPECT_EQ(Calls(), (Calls_{"Hold(true)", "Tap()"}));
  Pointer(Kind::PointerUp, {80, 90}, 1);
  Step();
  EXPECT_EQ(Calls(), (Calls_{"Hold(true)", "Tap()"}));
  Pointer(Kind::PointerDown, {240, 90}, 1);
  Step();
  EXPECT_EQ(Calls(), (Calls_{"Amount(30)", "Say(hola)"}));
}

// The types are checked while the scene loads, before any pointer event. A press binding passes no
// value, so Hold lacks its bool; a hold binding passes a bool, so Amount, which takes a number, is
// refused even without a written argument.
TEST_F(ControlBindingTest, ABindingTheTargetCannotTakeIsALoadErrorNamingIt) {
  struct Case {
    const char* bindings;
    const char* message;
  };
  const Case cases[] = {
      {R"("pressBindings": [{"target": "Player", "operation": "Jump"}])",
       "no component of 'Player' has the operation 'Jump'"},
      {R"("pressBindings": [{"target": "Player", "operation": "Hold"}])",
       "'Hold' of Receiver on 'Player' takes a bool, but no \"argument\" is given"},
      {R"("holdBindings": [{"target": "Player", "operation": "Amount"}])",
       "'Amount' of Receiver on 'Player' takes a number, but a bool is given"},
      {R"("pressBindings": [{"target": "Player", "operation": "Tap", "argument": 1}])",
       "'Tap' of Receiver on 'Player' takes no argument, but a number is given"},
      {R"("pressBindings": [{"target": "Player", "operation": "Say", "argument": false}])",
       "takes a string, but a bool is given"},
      {R"("pressBindings": [{"operation": "Tap"}])",
       "needs either a \"target\" object path or a \"targetTag\""},
      {R"("pressBindings": [{"target": "Player", "targetTag": "Player", "operation": "Tap"}])",
       "needs either a \"target\" object path or a \"targetTag\""},
      {R"("pressBindings": [{"target": "Player", "operation": "Tap", "when": 1}])",
       "unknown key \"when\" in a call"},
      {R"("pressBindings": [{"target": "Nobody", "operation": "Tap"}])",
       "reference 'Nobody' names no object"},
      {R"("pressBindings": {"target": "Player"})", "expected a list of calls, got an object"},
  };
  for (const Case& c : cases) {
    // Stays empty if Load does not throw, so a binding accepted by mistake fails both searches
    // below.
    std::string message;
    try {
      Load(std::string(", ") + c.bindings, "");
    } catch (const engine::LoadError& e) {
      message = e.what();
    }
    // Searches for a part of the message, since the full text also says where in the scene the
    // error lies; the component's name is checked separately.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.bindings << "\n -> " << message;
    EXPECT_NE(message.find("component 'Button'"), std::string::npos) << message;
  }
}

// A path is resolved at load, so an unknown one is a LoadError, but a tag is looked up at each
// call. The scene therefore loads without an "Enemy", and the miss becomes a logged error on the
// press.
TEST_F(ControlBindingTest, ATagThatFindsNothingIsLoggedAtTheCallAndTheControlGoesOn) {
  Load(R"(, "pressBindings": [{"targetTag": "Enemy", "operation": "Tap"},
                                {"target": "Player", "operation": "Tap"}])",
       "");
  Pointer(Kind::PointerDown, {80, 90}, 1);
  Step();
  EXPECT_TRUE(
      Logged(engine::LogLevel::Error, "Event call 'Tap': no active object is tagged 'Enemy'"));
  // The failed call comes first in the list, so the single Tap shows that the next binding still
  // ran.
  EXPECT_EQ(Calls(), (Calls_{"Tap()"}));
}

}  // namespace
}  // namespace ui_test
