// The --script file: timed actions, one a line, each at a frame number or at simulated seconds.
//
//   # comments and blank lines are ignored
//   120 key down S              key down / up / press (press: down now, up the next frame)
//   2.5s key up Space           "Ns" is seconds of simulated time (frames x fixed step)
//   200 pointer click 640 360   pointer down / up / move / click at screen pixels...
//   210 pointer click "Canvas/Menu/Play"   ...or on an interface object by its hierarchy path
//   250 button down a           gamepad button down / up by SDL's name (a, b, x, y, start, back)
//   300 app pause               app pause / app resume
//   400 screenshot shot.png
//   500 quit
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <SDL2/SDL_keycode.h>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

struct ScriptAction {
  enum class Kind {
    KeyDown,
    KeyUp,
    KeyPress,
    PointerDown,
    PointerUp,
    PointerMove,
    PointerClick,
    ButtonDown,
    ButtonUp,
    Pause,
    Resume,
    Quit,
    Screenshot
  };
  std::int64_t frame = 0;  // 1 is the first frame
  Kind kind = Kind::Quit;
  SDL_Keycode key = SDLK_UNKNOWN;
  int button = -1;  // SDL_GameControllerButton
  Vector2 position;
  std::string path;  // pointer target path or screenshot file
  int line = 0;
};

// What follows a verb's words on a line.
enum class ScriptOperand { None, Key, Button, Pointer, File };

// One verb of the script language: its words, what follows them, and the input events it makes
// (now, and one frame later for press and click). Parsing, recording and playing a script all
// read this table, so a new verb is one row (and, for an app effect, one case where it is played).
struct ScriptVerb {
  const char* verb;    // first word
  const char* action;  // second word; empty for one-word verbs
  ScriptAction::Kind kind;
  ScriptOperand operand;
  std::optional<InputEvent::Kind> now;
  std::optional<InputEvent::Kind> nextFrame;
};
std::span<const ScriptVerb> ScriptVerbs();
const ScriptVerb& VerbOf(ScriptAction::Kind kind);
// The event an input action makes (its kind set from the verb's `now` or `nextFrame`).
InputEvent ScriptEvent(const ScriptAction& action, InputEvent::Kind kind);

// Parses the text of a script; `file` names it in errors ("file:line: what").
std::vector<ScriptAction> ParseScript(const std::string& text, const std::string& file,
                                      float fixedStep);
// Scripts above this are refused rather than read, and so is a line longer than a path can make
// one.
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 8u << 10;
// The text of a script or recording at `path`; ScriptError naming it when it is missing, not a
// regular file, larger than kMaxScriptBytes, or has a line longer than kMaxScriptLineBytes
// ("file:line: ...").
std::string ReadScriptText(const std::string& path);
// Reads (as ReadScriptText) and parses the script at `path`; ScriptError naming the file and line
// of a bad line.
std::vector<ScriptAction> LoadScript(const std::string& path, float fixedStep);

// One line of script text that replays `event` at `frame` (a recording is a script).
std::string ScriptLine(std::int64_t frame, const InputEvent& event);
// The line of an action on the application (app pause, app resume, quit), which is no input event
// but changes the run all the same.
std::string ScriptLine(std::int64_t frame, ScriptAction::Kind appAction);

}  // namespace engine
