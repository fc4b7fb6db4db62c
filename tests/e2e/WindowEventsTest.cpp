// The window's events as the game receives them, fed as SDL would deliver them.
#include <cstdint>
#include <vector>

#include "VisibleFixture.h"
#include "app/WindowEvents.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace visible_test {
namespace {

// Builds a zeroed key event, so fields not set here stay 0. A nonzero `repeat` marks the
// auto-repeat SDL sends while a key is held, and `mod` carries the modifiers held with it.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// `which` names the mouse the event comes from: the default 0 stands for a real one,
// SDL_TOUCH_MOUSEID for the one SDL synthesizes from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's x and y, so
// the tests expect them scaled to the screen.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Keeps each pause call in order, repeats included, so a doubled notification shows up as an extra
// entry.
struct PauseLog : engine::Behaviour {
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

class WindowEventsTest : public VisibleTest {
 protected:
  // The base class is constructed first, so the world and its render system can already be handed
  // to `events` here.
  WindowEventsTest() : events(*world, render()) {}
  const engine::Input& input() { return engine::Input::Of(*world); }
  // A missing id fails the test by itself; the zero vector returned then only lets the remaining
  // checks run, and cannot pass for a pointer at (0, 0).
  engine::Vector2 PointerAt(int id) {
    for (const auto& p : input().pointers())
      if (p.id == id) return p.position;
    ADD_FAILURE() << "no pointer " << id;
    return {};
  }
  app::WindowEvents events;
};

TEST_F(WindowEventsTest, KeysReachTheGameButNotRepeatsNorTheWindowKeys) {
  events.Handle(Key(SDL_KEYDOWN, SDLK_s));
  // No first press of D is sent, so a repeat taken for a press would show as D held.
  events.Handle(Key(SDL_KEYDOWN, SDLK_d, 1));
  events.Handle(Key(SDL_KEYDOWN, SDLK_F3));
  events.Handle(Key(SDL_KEYDOWN, SDLK_F11));
  // Return counts as a window key here because Alt is held with it.
  events.Handle(Key(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LALT));
  // Input is read only after a step, once the frame has taken in the events handled before it.
  Step();
  EXPECT_TRUE(input().GetKeyDown(SDLK_s));
  EXPECT_FALSE(input().GetKey(SDLK_d)) << "a repeat";
  EXPECT_TRUE(render().Debug().Enabled()) << "F3 shows the debug lines";
  for (SDL_Keycode k : {SDLK_F3, SDLK_F11, SDLK_RETURN})
    EXPECT_FALSE(input().GetKey(k)) << SDL_GetKeyName(k);

  events.Handle(Key(SDL_KEYUP, SDLK_s));
  Step();
  EXPECT_TRUE(input().GetKeyUp(SDLK_s));
  EXPECT_FALSE(input().GetKey(SDLK_s));
}

TEST_F(WindowEventsTest, PointersComeInDrawablePixelsAndTouchesGetTheirOwnIds) {
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  // If this one got through as the mouse, pointer 0 would end at (99, 99) instead of (10, 20).
  events.Handle(
      Mouse(SDL_MOUSEBUTTONDOWN, 99, 99, SDL_TOUCH_MOUSEID));  // the mouse SDL makes of a touch
  events.Handle(Finger(SDL_FINGERDOWN, 71, 0.5f, 0.25f));
  events.Handle(Finger(SDL_FINGERDOWN, 72, 1.0f, 1.0f));
  Step();
  EXPECT_EQ(PointerAt(0), (engine::Vector2{10, 20}));
  // On the 320x180 screen (0.5, 0.25) becomes (160, 45).
  EXPECT_EQ(PointerAt(1), (engine::Vector2{kWidth / 2.0f, kHeight / 4.0f}));
  EXPECT_EQ(PointerAt(2), (engine::Vector2{kWidth, kHeight}));

  // A lifted finger frees its id for the next touch.
  events.Handle(Finger(SDL_FINGERUP, 71, 0.5f, 0.25f));
  // Finger 73 goes down in the same frame as 71 lifts and takes over id 1, while 72 keeps id 2.
  events.Handle(Finger(SDL_FINGERDOWN, 73, 0.0f, 0.0f));
  events.Handle(Finger(SDL_FINGERMOTION, 72, 0.5f, 0.5f));
  Step();
  EXPECT_EQ(PointerAt(1), (engine::Vector2{0, 0}));
  EXPECT_EQ(PointerAt(2), (engine::Vector2{kWidth / 2.0f, kHeight / 2.0f}));
}

// SDL's finger ids become pointer ids 1..10 that each finger keeps while down: what reaches the
// game for each finger sequence, as (kind, pointer id) in order.
TEST_F(WindowEventsTest, EachFingerKeepsItsPointerIdUntilItLifts) {
  using K = engine::InputEvent::Kind;
  struct Seen {
    K kind;
    int id;
    // Lets EXPECT_EQ compare whole vectors, so order and count matter as well as content.
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  engine::Input::Of(*world).SetRecorder([&seen](std::int64_t, const engine::InputEvent& e) {
    seen.push_back({e.kind, e.pointerId});
  });
  struct Case {
    const char* name;
    std::vector<SDL_Event> fingers;
    std::vector<Seen> expected;
  };
  std::vector<SDL_Event> eleven;
  std::vector<Seen> ten;
  // Fingers 100 to 109 use up the ten ids; 110 finds none free, so its down, motion and lift must
  // all leave no trace in `ten`.
  for (int f = 0; f < 11; ++f) eleven.push_back(Finger(SDL_FINGERDOWN, 100 + f, 0.5f, 0.5f));
  eleven.push_back(Finger(SDL_FINGERMOTION, 110, 0.1f, 0.1f));
  eleven.push_back(Finger(SDL_FINGERUP, 110, 0.1f, 0.1f));
  for (int id = 1; id <= 10; ++id) ten.push_back({K::PointerDown, id});
  const Case cases[] = {
      {"the first finger lifts while the second holds",
       {Finger(SDL_FINGERDOWN, 5, 0.2f, 0.5f), Finger(SDL_FINGERDOWN, 9, 0.8f, 0.5f),
        Finger(SDL_FINGERUP, 5, 0.2f, 0.5f), Finger(SDL_FINGERMOTION, 9, 0.7f, 0.5f),
        Finger(SDL_FINGERUP, 9, 0.7f, 0.5f)},
       {{K::PointerDown, 1},
        {K::PointerDown, 2},
        {K::PointerUp, 1},
        {K::PointerMove, 2},
        {K::PointerUp, 2}}},
      {"SDL's finger 0 is a finger like any other",
       {Finger(SDL_FINGERDOWN, 0, 0.2f, 0.5f), Finger(SDL_FINGERUP, 0, 0.2f, 0.5f)},
       {{K::PointerDown, 1}, {K::PointerUp, 1}}},
      {"a finger whose down was never seen is dropped",
       {Finger(SDL_FINGERMOTION, 7, 0.2f, 0.5f), Finger(SDL_FINGERUP, 7, 0.2f, 0.5f)},
       {}},
      {"an eleventh finger is dropped, motion and lift included", eleven, ten},
  };
  for (const Case& c : cases) {
    // The recorder runs on through the clean-up lifts of the previous case, so their entries are
    // dropped here.
    seen.clear();
    for (const SDL_Event& e : c.fingers) events.Handle(e);
    Step();
    EXPECT_EQ(seen, c.expected) << c.name;
    // Lift whatever the case left down, for the next one.
    for (const SDL_Event& e : c.fingers)
      if (e.type == SDL_FINGERDOWN)
        events.Handle(Finger(SDL_FINGERUP, e.tfinger.fingerId, 0.5f, 0.5f));
    Step(2);
  }
}

TEST_F(WindowEventsTest, FocusPausesOncePerChangeAndClosingQuits) {
  // The listener must exist before the first window event, or it would miss the pause.
  auto& log = world->CreateGameObject("Listener").AddComponent<PauseLog>();
  // The cases run in order on one world, each starting from the pause state the last one left.
  // `closes` is the expected result of Handle, true when the event ends the game.
  struct Case {
    SDL_Event event;
    bool closes;
  } cases[] = {
      {Window(SDL_WINDOWEVENT_FOCUS_LOST), false}, {Window(SDL_WINDOWEVENT_MINIMIZED), false},
      {Window(SDL_WINDOWEVENT_RESTORED), false},   {Window(SDL_WINDOWEVENT_FOCUS_GAINED), false},
      {Window(SDL_WINDOWEVENT_MOVED), false},      {Window(SDL_WINDOWEVENT_CLOSE), true}};
  for (const Case& c : cases)
    EXPECT_EQ(events.Handle(c.event), c.closes) << int(c.event.window.event);
  // Losing focus and minimizing give a single true, restoring and regaining focus a single false;
  // moving and closing add nothing.
  EXPECT_EQ(log.seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(world->paused());

  // SDL's quit request carries no window event, yet must be answered like the close button.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(events.Handle(quit));
}

}  // namespace
}  // namespace visible_test
