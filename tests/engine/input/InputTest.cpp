/*
 * Tests the text format of input scripts and the per-frame state that input events produce. The
 * InputScript tests parse text or files into actions sorted by frame, check the error for each bad
 * input, and turn events into script lines and back again. The InputTest tests push events into
 * the world's Input, where they wait until Step runs a frame, and then read the pressed, held and
 * released states. Reads therefore belong after the Step that applies the events.
 */
#include <filesystem>
#include <fstream>

#include <SDL2/SDL_gamecontroller.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "support/Harness.h"

namespace {

using engine::ScriptAction;
using K = ScriptAction::Kind;
// Turns script seconds into frames: 0.5 s divided by 1/60 s is frame 30.
constexpr float kStep = 1.0f / 60.0f;

TEST(InputScript, ParsesEveryActionAtFramesOrSeconds) {
  const auto actions = engine::ParseScript(
      "# a comment\n"
      "\n"
      "10 key down S\n"
      "0.5s key up Escape   # trailing comment\n"
      "12 key press Space\n"
      "13 pointer click 640 360\n"
      "14 pointer down \"Canvas/Menu/Play #1\"\n"
      "15 pointer move 1 2\n"
      "16 button down a\n"
      "17 app pause\n"
      "18 app resume\n"
      "19 screenshot shots/a.png\n"
      "20 quit\n",
      "s.txt", kStep);
  // Thirteen lines give eleven actions, as the comment line and the blank line produce none. The
  // assertion also guards the indexing below.
  ASSERT_EQ(actions.size(), 11u);
  EXPECT_EQ(actions[0].kind, K::KeyDown);
  EXPECT_EQ(actions[0].key, SDLK_s);
  EXPECT_EQ(actions[1].kind, K::KeyPress);  // sorted by frame: 0.5 s is frame 30
  EXPECT_EQ(actions.back().frame, 30);
  EXPECT_EQ(actions.back().key, SDLK_ESCAPE);
  EXPECT_EQ(actions[2].position, engine::Vector2(640, 360));
  // Inside quotes the spaces and the # belong to the path; outside them, # starts a comment, as on
  // the Escape line.
  EXPECT_EQ(actions[3].path, "Canvas/Menu/Play #1");
  EXPECT_EQ(actions[5].button, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(actions[8].path, "shots/a.png");
  EXPECT_EQ(actions[9].kind, K::Quit);
}

TEST(InputScript, BadLinesNameTheirLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"x key down S", "s.txt:1: 'x' is not a frame number"},
      {"\n2.5 key down S", "s.txt:2: a frame number is a whole number"},
      {"1 key down NoSuchKey", "s.txt:1: unknown key name 'NoSuchKey'"},
      {"1 key hold S", "s.txt:1: key action 'hold' is not down, up or press"},
      {"1 pointer click 10", "s.txt:1: usage"},
      {"1 pointer",
       "s.txt:1: usage: <time> pointer down|up|move|click <x> <y> | \"Path/To/Object\""},
      {"1 app", "s.txt:1: usage: <time> app pause|resume"},
      {"1 app stop", "s.txt:1: app action 'stop' is not pause or resume"},
      {"1 pointer click \"Canvas", "s.txt:1: unterminated quote"},
      {"1 button down z", "s.txt:1: unknown gamepad button 'z'"},
      {"1 jump", "s.txt:1: unknown action 'jump'"},
      {"1", "s.txt:1: an action is missing"},
      {"1 quit now", "s.txt:1: usage: <time> quit"},
      {"1e300 quit", "s.txt:1: '1e300' is past the last frame"},
      {"1e300s quit", "s.txt:1: '1e300s' is past the last frame"},
      {"1 pointer move 1e300 0", "s.txt:1: pointer position 1e300 0 is out of range"},
      // Control bytes are quoted, never sent raw to the terminal that shows the error.
      {"1 \x1b[2Jjump\x07", "s.txt:1: unknown action '\\x1b[2Jjump\\x07'"},
  };
  for (const auto& c : cases) {
    try {
      engine::ParseScript(c.text, "s.txt", kStep);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_LT(std::string(e.what()).size(), 400u) << "a path is shortened when printed";
    }
  }
}

TEST(InputScript, AByteOrderMarkAtTheStartIsSkipped) {
  // The literal is split after the mark because a hex escape takes every hex digit that follows:
  // written together, \xBF10 would be read as one escape.
  const auto actions = engine::ParseScript(
      "\xEF\xBB\xBF"
      "10 quit\n",
      "s.txt", kStep);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].kind, K::Quit);
  // The same bytes at the start of the second line are not skipped, so that line is an error.
  EXPECT_THROW(engine::ParseScript("10 quit\n\xEF\xBB\xBF"
                                   "11 quit\n",
                                   "s.txt", kStep),
               engine::ScriptError);
}

// What cannot be a script fails at once, naming the file: a device would be read forever, a huge
// file would exhaust memory.
TEST(InputScript, FilesThatCannotBeScriptsAreRefusedByName) {
  const auto dir = testing_support::TempDir("input");
  const auto huge = dir / "huge.txt";
  // The file has to exist before resize_file can grow it; the temporary stream closes it at the
  // end of this statement.
  std::ofstream(huge).put('1');
  std::filesystem::resize_file(huge, engine::kMaxScriptBytes + 1);  // sparse: costs no disk
  // One endless line, as /dev/zero would give: refused by its line, not read into a word list.
  const auto longLine = dir / "long.txt";
  std::ofstream(longLine) << "1 key down S\n2 key up "
                          << std::string(engine::kMaxScriptLineBytes, 'S') << "\n";
  const auto fifo = dir / "fifo";
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
  // LoadScript has to refuse it without waiting.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string longPath = dir.string();
  // Adds 450 * 10 = 4500 bytes, above Linux's limit of 4096. Each component has only nine letters,
  // so it is the length of the whole path that fails, not that of a single name.
  for (int i = 0; i < 450; ++i) longPath += "/xxxxxxxxx";  // past PATH_MAX wherever the tree is
  longPath += "/script.txt";
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {(dir / "missing.txt").string(), "missing.txt: script file not found"},
      {"/dev/zero", "not a regular file: /dev/zero"},
      {dir.string(), "not a regular file: " + dir.string()},
      {huge.string(), "refusing to read " + huge.string()},
      {longLine.string(), "long.txt:2: the line is longer than 8192 bytes"},
      {fifo.string(), "not a regular file: " + fifo.string()},
      {longPath, "xxxxxxxxx/xxxxxxxxx/script.txt: File name too long"},
  };
  for (const auto& c : cases) {
    try {
      engine::LoadScript(c.path, kStep);
      ADD_FAILURE() << "read: " << c.path;
    } catch (const engine::ScriptError& e) {
      // Matching a part of the text lets the long path's case check only the end of the path and
      // the system's reason.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(InputScript, ARecordedEventReadsBackAsTheSameEvent) {
  using E = engine::InputEvent;
  E events[] = {
      {E::Kind::KeyDown, SDLK_SPACE, -1, 0, {}, ""},
      {E::Kind::KeyUp, SDLK_s, -1, 0, {}, ""},
      {E::Kind::PointerDown, SDLK_UNKNOWN, -1, 0, {12.5f, 40}, ""},
      {E::Kind::PointerUp, SDLK_UNKNOWN, -1, 0, {}, "Canvas/Jump"},
      {E::Kind::ButtonDown, SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_B, 0, {}, ""},
  };
  for (const auto& e : events) {
    // ScriptLine writes the event as text for frame 7 and ParseScript reads it back, so the two
    // must agree on the format. A pointer event is tried once with a position and once with an
    // object path.
    const auto back = engine::ParseScript(engine::ScriptLine(7, e), "rec", kStep);
    ASSERT_EQ(back.size(), 1u) << engine::ScriptLine(7, e);
    EXPECT_EQ(back[0].frame, 7);
    EXPECT_EQ(back[0].key, e.key);
    EXPECT_EQ(back[0].position, e.position);
    EXPECT_EQ(back[0].path, e.targetPath);
    // A button of -1 means the event has none, so there is nothing to compare.
    if (e.button >= 0) {
      EXPECT_EQ(back[0].button, e.button);
    }
  }
}

TEST(InputScript, ARecordedAppActionReadsBackAsTheSameAction) {
  for (const K kind : {K::Pause, K::Resume, K::Quit}) {
    const auto back = engine::ParseScript(engine::ScriptLine(7, kind), "rec", kStep);
    ASSERT_EQ(back.size(), 1u) << engine::ScriptLine(7, kind);
    EXPECT_EQ(back[0].frame, 7);
    EXPECT_EQ(back[0].kind, kind);
  }
  EXPECT_EQ(engine::ScriptLine(7, K::Quit), "7 quit");
  // This overload takes only a frame and a kind. KeyDown would also need a key and Screenshot a
  // path, so neither can be written as a full line, and both throw.
  EXPECT_THROW(engine::ScriptLine(7, K::KeyDown), std::invalid_argument);
  EXPECT_THROW(engine::ScriptLine(7, K::Screenshot), std::invalid_argument);
}

class InputTest : public testing_support::WorldTest {
 protected:
  static engine::InputEvent Key(engine::InputEvent::Kind kind) {
    engine::InputEvent e;
    e.kind = kind;
    e.key = SDLK_s;
    return e;
  }
};

// Follows one key through five frames. GetKeyDown and GetKeyUp are true only in the frame where
// the state changes, while GetKey stays true from the press until the release.
TEST_F(InputTest, KeysGoDownStayHeldAndComeUpOnTheFramesAfterTheirEvents) {
  auto& input = engine::Input::Of(*world);
  input.Push(Key(engine::InputEvent::Kind::KeyDown));
  EXPECT_FALSE(input.GetKey(SDLK_s));  // queued until the next frame
  Step();
  EXPECT_TRUE(input.GetKeyDown(SDLK_s));
  EXPECT_TRUE(input.GetKey(SDLK_s));
  input.Push(Key(engine::InputEvent::Kind::KeyDown));  // a repeat is not a new press
  Step();
  EXPECT_FALSE(input.GetKeyDown(SDLK_s));
  EXPECT_TRUE(input.GetKey(SDLK_s));
  input.Push(Key(engine::InputEvent::Kind::KeyUp));
  Step();
  EXPECT_TRUE(input.GetKeyUp(SDLK_s));
  EXPECT_FALSE(input.GetKey(SDLK_s));
  Step();
  EXPECT_FALSE(input.GetKeyUp(SDLK_s));
}

// Down and up in one frame (a tap under load): held for that frame, up in the next, for keys,
// pad buttons, the mouse and a touch alike; a later down in the same frame keeps it held.
TEST_F(InputTest, ADownAndUpInOneFrameIsHeldForThatFrame) {
  using Kind = engine::InputEvent::Kind;
  enum Control { kKey, kPad, kMouse, kTouch };
  struct Read {
    bool down, held, up;
  };
  auto& input = engine::Input::Of(*world);
  auto event = [](Control c, bool down) {
    engine::InputEvent e;
    if (c == kKey) e = Key(down ? Kind::KeyDown : Kind::KeyUp);
    if (c == kPad) {
      e.kind = down ? Kind::ButtonDown : Kind::ButtonUp;
      e.button = SDL_CONTROLLER_BUTTON_A;
    }
    if (c == kMouse || c == kTouch) {
      e.kind = down ? Kind::PointerDown : Kind::PointerUp;
      // Pointer id 0 stands for the mouse and 1 for a touch; read() looks them up by the same ids.
      e.pointerId = c == kTouch ? 1 : 0;
      e.position = {10, 20};
    }
    return e;
  };
  auto read = [&](Control c) -> Read {
    if (c == kKey) return {input.GetKeyDown(SDLK_s), input.GetKey(SDLK_s), input.GetKeyUp(SDLK_s)};
    if (c == kPad)
      return {input.GetButtonDown(SDL_CONTROLLER_BUTTON_A),
              input.GetButton(SDL_CONTROLLER_BUTTON_A), input.GetButtonUp(SDL_CONTROLLER_BUTTON_A)};
    for (const auto& p : input.pointers())
      if (p.id == (c == kTouch ? 1 : 0)) return {p.pressedThisFrame, p.down, p.releasedThisFrame};
    // A pointer that is not in the list reads as idle, so the checks hold whether or not a
    // released pointer stays listed.
    return {false, false, false};
  };
  // Counts the release events of the current frame, whichever pointer they belong to. The event
  // list must agree with the state: a release held back to the next frame may not appear in the
  // list early.
  auto ups = [&] {
    int n = 0;
    for (const auto& e : input.pointerEventsThisFrame()) n += e.kind == Kind::PointerUp;
    return n;
  };
  for (const Control c : {kKey, kPad, kMouse, kTouch}) {
    input.Push(event(c, true));
    input.Push(event(c, false));
    Step();
    Read r = read(c);
    EXPECT_TRUE(r.down && r.held && !r.up) << "control " << c << ": the tap frame";
    if (c == kMouse || c == kTouch) {
      EXPECT_EQ(ups(), 0) << "control " << c;
    }
    // Nothing was pushed since the last Step, so the release seen now is the one held back from
    // the tap.
    Step();
    r = read(c);
    EXPECT_TRUE(!r.down && !r.held && r.up) << "control " << c << ": the frame after";
    if (c == kMouse || c == kTouch) {
      EXPECT_EQ(ups(), 1) << "control " << c;
    }
    Step();
    r = read(c);
    EXPECT_TRUE(!r.down && !r.held && !r.up) << "control " << c << ": then nothing";

    // The last event is a press, so after two frames the control must be held, even though a
    // release came between the presses.
    input.Push(event(c, true));
    input.Push(event(c, false));
    input.Push(event(c, true));
    Step();
    Step();
    EXPECT_TRUE(read(c).held) << "control " << c << ": pressed again, it stays held";
    // The press dates from an earlier frame, so this release has no tap to protect and takes
    // effect in the very next Step.
    input.Push(event(c, false));
    Step();
    EXPECT_FALSE(read(c).held) << "control " << c << ": an up in a frame of its own is at once";
    // A frame without events separates this release from the next control's tap.
    Step();
  }
}

}  // namespace
