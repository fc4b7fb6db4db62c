/*
 * Translates between script text and timed actions, in both directions, with one table of verbs
 * behind parsing, error messages and recording. Reading goes from a size-checked file through a
 * line loop that strips comments, splits words and turns the time into a frame; the verb's table
 * row then decides how the operand is read, and the finished list is sorted by frame. Writing
 * finds the row for an event or app action and prints the same line format. A bad line stops the
 * parse with a ScriptError, so a caller gets the whole script or none of it.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>
#include <fmt/format.h>

#include "engine/core/ReadFile.h"
#include "engine/core/ShownPath.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Splits on blanks; a "quoted part" stays one word.
std::vector<std::string> Words(const std::string& line, const std::string& where) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      const auto end = line.find('"', i + 1);
      if (end == std::string::npos) throw ScriptError(where + ": unterminated quote");
      // Text right after the closing quote starts a new word, and "" gives an empty word. A quote
      // inside an unquoted word is an ordinary character.
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      const auto start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      out.push_back(line.substr(start, i - start));
    }
  }
  return out;
}

// Far beyond any run, and small enough to be exact in a double and to fit a frame counter.
constexpr double kMaxFrame = 1e12;

// The number must fill the whole string: "12x" fails because strtod stops before the end, and
// "1e999" fails because it overflows to infinity. `out` may be overwritten even when the result is
// false.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

using K = ScriptAction::Kind;
using E = InputEvent::Kind;
// Rows of one verb must stay next to each other and agree on their operand and on having an action
// word: ReadVerb takes both from the verb's first row, and lists the known verbs by comparing each
// row with the one above.
constexpr ScriptVerb kVerbs[] = {
    {"key", "down", K::KeyDown, ScriptOperand::Key, E::KeyDown, {}},
    {"key", "up", K::KeyUp, ScriptOperand::Key, E::KeyUp, {}},
    {"key", "press", K::KeyPress, ScriptOperand::Key, E::KeyDown, E::KeyUp},
    {"pointer", "down", K::PointerDown, ScriptOperand::Pointer, E::PointerDown, {}},
    {"pointer", "up", K::PointerUp, ScriptOperand::Pointer, E::PointerUp, {}},
    {"pointer", "move", K::PointerMove, ScriptOperand::Pointer, E::PointerMove, {}},
    {"pointer", "click", K::PointerClick, ScriptOperand::Pointer, E::PointerDown, E::PointerUp},
    {"button", "down", K::ButtonDown, ScriptOperand::Button, E::ButtonDown, {}},
    {"button", "up", K::ButtonUp, ScriptOperand::Button, E::ButtonUp, {}},
    {"app", "pause", K::Pause, ScriptOperand::None, {}, {}},
    {"app", "resume", K::Resume, ScriptOperand::None, {}, {}},
    {"quit", "", K::Quit, ScriptOperand::None, {}, {}},
    {"screenshot", "", K::Screenshot, ScriptOperand::File, {}, {}},
};

const char* OperandUsage(ScriptOperand operand) {
  switch (operand) {
    case ScriptOperand::Key:
      return " <KeyName>";
    case ScriptOperand::Button:
      return " <a|b|x|y|start|back|...>";
    case ScriptOperand::Pointer:
      return " <x> <y> | \"Path/To/Object\"";
    case ScriptOperand::File:
      return " <file.png>";
    case ScriptOperand::None:
      break;
  }
  return "";
}

// "down, up or press" (with `last` " or "), or "down|up|press".
std::string JoinActions(std::span<const ScriptVerb* const> rows, const char* between,
                        const char* last) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // With three rows the second gets `between` and the third `last`; with two rows only `last` is
    // used, as in "pause or resume".
    if (i > 0) out += i + 1 == rows.size() ? last : between;
    out += rows[i]->action;
  }
  return out;
}

// Reads the words after the time into `a`, by the verb's row.
void ReadVerb(const std::vector<std::string>& w, const std::string& where, ScriptAction& a) {
  // The caller must have checked that there are at least two words; w[0] is the time.
  const std::string& verb = w[1];
  std::vector<const ScriptVerb*> rows;
  std::string verbs;  // the first words, for the message on an unknown one
  for (const ScriptVerb& v : kVerbs) {
    if (v.verb == verb) rows.push_back(&v);
    // The first row is tested by address, so the look at the row above never leaves the table. The
    // three key rows add "key" once.
    if (&v == kVerbs || std::string_view(v.verb) != (&v - 1)->verb)
      verbs += (verbs.empty() ? "" : ", ") + std::string(v.verb);
  }
  if (rows.empty())
    throw ScriptError(fmt::format("{}: unknown action '{}' ({})", where, verb, verbs));
  const bool twoWords = *rows.front()->action != '\0';
  const ScriptOperand operand = rows.front()->operand;
  const std::string usage =
      fmt::format("{}: usage: <time> {}{}{}{}", where, verb, twoWords ? " " : "",
                  twoWords ? JoinActions(rows, "|", "|") : "", OperandUsage(operand));
  // In "120 key down S" the operand is word 3; in "400 screenshot shot.png" it is word 2.
  const std::size_t first = twoWords ? 3 : 2;  // the first operand word
  if (w.size() < first) throw ScriptError(usage);
  const ScriptVerb* row = rows.front();
  if (twoWords) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const ScriptVerb* v) { return v->action == w[2]; });
    if (found == rows.end())
      throw ScriptError(fmt::format("{}: {} action '{}' is not {}", where, verb, w[2],
                                    JoinActions(rows, ", ", " or ")));
    row = *found;
  }
  a.kind = row->kind;
  // Cannot wrap around, since a line with fewer than `first` words was refused above.
  const std::size_t operands = w.size() - first;
  switch (operand) {
    case ScriptOperand::None:
      if (operands != 0) throw ScriptError(usage);
      break;
    case ScriptOperand::Key:
      // A key name containing a blank has to be quoted in the script, or it counts as two operands
      // and fails here.
      if (operands != 1) throw ScriptError(usage);
      a.key = KeyFromName(w[first]);
      if (a.key == SDLK_UNKNOWN)
        throw ScriptError(fmt::format("{}: unknown key name '{}'", where, w[first]));
      break;
    case ScriptOperand::Button:
      if (operands != 1) throw ScriptError(usage);
      a.button = SDL_GameControllerGetButtonFromString(w[first].c_str());
      if (a.button == SDL_CONTROLLER_BUTTON_INVALID)
        throw ScriptError(fmt::format("{}: unknown gamepad button '{}'", where, w[first]));
      break;
    case ScriptOperand::Pointer: {
      double x = 0, y = 0;
      // Two numbers are a position and a single word that is not a number is a path. A lone
      // number, as in "pointer click 640", gets the usage error instead of being taken for an
      // object's name.
      if (operands == 2 && ParseNumber(w[first], x) && ParseNumber(w[first + 1], y)) {
        // ParseNumber lets through finite doubles such as 1e300 that no float can hold, and
        // converting one of those would be undefined behaviour.
        if (!(std::abs(x) <= FLT_MAX && std::abs(y) <= FLT_MAX))
          throw ScriptError(fmt::format("{}: pointer position {} {} is out of range", where,
                                        w[first], w[first + 1]));
        a.position = {static_cast<float>(x), static_cast<float>(y)};
      } else if (operands == 1 && !ParseNumber(w[first], x)) {
        a.path = w[first];
      } else {
        throw ScriptError(usage);
      }
      break;
    }
    case ScriptOperand::File:
      if (operands != 1) throw ScriptError(usage);
      a.path = w[first];
      break;
  }
}

// Editors on some systems start a UTF-8 file with a byte order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// "<frame> <verb>[ <action>][ <operand>]".
std::string LineOf(std::int64_t frame, const ScriptVerb& verb, const std::string& operand) {
  std::string out = fmt::format("{} {}", frame, verb.verb);
  if (*verb.action) out += fmt::format(" {}", verb.action);
  if (!operand.empty()) out += fmt::format(" {}", operand);
  return out;
}

}  // namespace

std::span<const ScriptVerb> ScriptVerbs() { return kVerbs; }

// The reference points into the static table, so it stays valid for the whole run. The throw is
// reached only by a kind that has no row.
const ScriptVerb& VerbOf(ScriptAction::Kind kind) {
  for (const ScriptVerb& v : kVerbs)
    if (v.kind == kind) return v;
  throw std::out_of_range(
      fmt::format("VerbOf: no script verb for kind {}", static_cast<int>(kind)));
}

// Copies the operand fields whatever the kind; those the verb did not use still hold their
// defaults. The kind is a parameter because one press or click action makes two different events.
InputEvent ScriptEvent(const ScriptAction& action, InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  e.key = action.key;
  e.button = action.button;
  e.position = action.position;
  e.targetPath = action.path;
  return e;
}

std::vector<ScriptAction> ParseScript(const std::string& text, const std::string& file,
                                      float fixedStep) {
  std::vector<ScriptAction> actions;
  // Left in place, the mark would become part of the first word, and a time on the first line
  // would not parse.
  std::istringstream in(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                            ? text.substr(kByteOrderMark.size())
                            : text);
  std::string line;
  int number = 0;
  const std::string shown = ShownPath(file);
  while (std::getline(in, line)) {
    // Counted before anything is skipped, so blank and comment lines keep the reported numbers
    // equal to the file's.
    ++number;
    const std::string where = fmt::format("{}:{}", shown, number);
    const auto hash = line.find('#');
    const auto quote = line.find('"');
    if (hash != std::string::npos && (quote == std::string::npos || hash < quote))
      line.resize(hash);
    // A carriage return left by a CRLF line ending counts as a blank here and disappears.
    auto w = Words(line, where);
    if (w.empty()) continue;
    ScriptAction a;
    a.line = number;
    double when = 0;
    std::string t = w[0];
    const bool seconds = !t.empty() && t.back() == 's';
    if (seconds) t.pop_back();
    if (!ParseNumber(t, when) || when < 0)
      throw ScriptError(
          fmt::format("{}: '{}' is not a frame number or seconds (\"2.5s\")", where, w[0]));
    if (!seconds && when != std::floor(when))
      throw ScriptError(fmt::format("{}: a frame number is a whole number", where));
    // Rounded because the step is a float and the quotient is rarely whole: "1s" at a step of 0.1
    // gives about 9.9999999, which truncation would turn into frame 9 instead of 10.
    const double frame = seconds ? std::round(when / fixedStep) : when;
    // Written as a negated <= so that NaN is refused as well; a zero step gives NaN for "0s" and
    // infinity for later times. It must come before the cast, which is undefined for values an
    // int64 cannot hold.
    if (!(frame <= kMaxFrame))
      throw ScriptError(
          fmt::format("{}: '{}' is past the last frame a script can reach", where, w[0]));
    a.frame = static_cast<std::int64_t>(frame);
    // Frames count from 1, so "0" and "0s" both mean the first frame.
    a.frame = std::max<std::int64_t>(a.frame, 1);
    if (w.size() < 2) throw ScriptError(where + ": an action is missing after the time");
    ReadVerb(w, where, a);
    actions.push_back(std::move(a));
  }
  // Lines may stand in any order in the file. The sort is stable so that actions of one frame keep
  // their file order, for example a key down before its key up.
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
  return actions;
}

std::string ReadScriptText(const std::string& path) {
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = ReadFileIfExists(path, kMaxScriptBytes);
  } catch (const std::runtime_error& e) {
    throw ScriptError(e.what());
  }
  if (!bytes) throw ScriptError(fmt::format("{}: script file not found", ShownPath(path)));
  std::string text(bytes->begin(), bytes->end());
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    // A last line without a newline ends at the end of the text. The length leaves out the
    // newline, so a line of exactly kMaxScriptLineBytes passes.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end - start > kMaxScriptLineBytes)
      throw ScriptError(fmt::format("{}:{}: the line is longer than {} bytes", ShownPath(path),
                                    number, kMaxScriptLineBytes));
    start = end + 1;
  }
  return text;
}

std::vector<ScriptAction> LoadScript(const std::string& path, float fixedStep) {
  return ParseScript(ReadScriptText(path), path, fixedStep);
}

std::string ScriptLine(std::int64_t frame, const InputEvent& e) {
  // The verb that makes exactly this event (key down, not key press).
  const auto row = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&e](const ScriptVerb& v) {
    // An empty `now` equals no event kind, which rules out the app rows. Press and click rows
    // share their `now` with a down row but are excluded by `nextFrame`, as they would add an up
    // that was not in the event.
    return v.now == e.kind && !v.nextFrame;
  });
  if (row == std::end(kVerbs)) return {};
  std::string operand;
  switch (row->operand) {
    case ScriptOperand::Key:
      operand = SDL_GetKeyName(e.key);
      break;
    case ScriptOperand::Button: {
      const char* name =
          SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.button));
      // SDL returns null for a button it does not know, and a std::string must not be built from
      // null.
      operand = name ? name : "invalid";
      break;
    }
    case ScriptOperand::Pointer:
      // A target path takes precedence over the position. Its quotes keep a path with blanks one
      // word when the line is parsed again.
      operand = e.targetPath.empty() ? fmt::format("{} {}", e.position.x, e.position.y)
                                     : "\"" + e.targetPath + "\"";
      break;
    case ScriptOperand::None:
    case ScriptOperand::File:
      break;
  }
  return LineOf(frame, *row, operand);
}

std::string ScriptLine(std::int64_t frame, ScriptAction::Kind appAction) {
  const ScriptVerb& verb = VerbOf(appAction);
  // Lets through only pause, resume and quit. Screenshot is refused because it needs a file
  // operand, which this overload has no way to receive.
  if (verb.operand != ScriptOperand::None || verb.now)
    throw std::invalid_argument(
        fmt::format("ScriptLine: '{} {}' is not an app action", verb.verb, verb.action));
  return LineOf(frame, verb, "");
}

}  // namespace engine
