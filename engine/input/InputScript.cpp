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

bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      out += fmt::format("\\x{:02x}", byte);
    else
      out += c;
  }
  return out;
}

// Editors on some systems start a UTF-8 file with a byte order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ScriptError::ScriptError(const std::string& what) : std::runtime_error(Printable(what)) {}

std::vector<ScriptAction> ParseScript(const std::string& text, const std::string& file,
                                      float fixedStep) {
  std::vector<ScriptAction> actions;
  std::istringstream in(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                            ? text.substr(kByteOrderMark.size())
                            : text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = fmt::format("{}:{}", file, number);
    const auto hash = line.find('#');
    const auto quote = line.find('"');
    if (hash != std::string::npos && (quote == std::string::npos || hash < quote))
      line.resize(hash);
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
    const double frame = seconds ? std::round(when / fixedStep) : when;
    if (!(frame <= kMaxFrame))
      throw ScriptError(
          fmt::format("{}: '{}' is past the last frame a script can reach", where, w[0]));
    a.frame = static_cast<std::int64_t>(frame);
    a.frame = std::max<std::int64_t>(a.frame, 1);
    if (w.size() < 2) throw ScriptError(where + ": an action is missing after the time");
    const std::string& verb = w[1];
    auto need = [&](std::size_t n, const char* usage) {
      if (w.size() != n) throw ScriptError(fmt::format("{}: usage: <time> {}", where, usage));
    };
    if (verb == "key") {
      need(4, "key down|up|press <KeyName>");
      if (w[2] == "down")
        a.kind = ScriptAction::Kind::KeyDown;
      else if (w[2] == "up")
        a.kind = ScriptAction::Kind::KeyUp;
      else if (w[2] == "press")
        a.kind = ScriptAction::Kind::KeyPress;
      else
        throw ScriptError(fmt::format("{}: key action '{}' is not down, up or press", where, w[2]));
      a.key = KeyFromName(w[3]);
      if (a.key == SDLK_UNKNOWN)
        throw ScriptError(fmt::format("{}: unknown key name '{}'", where, w[3]));
    } else if (verb == "pointer") {
      if (w.size() < 4)
        throw ScriptError(where +
                          ": usage: <time> pointer down|up|click <x> <y> | \"Path/To/Object\"");
      if (w[2] == "down")
        a.kind = ScriptAction::Kind::PointerDown;
      else if (w[2] == "up")
        a.kind = ScriptAction::Kind::PointerUp;
      else if (w[2] == "move")
        a.kind = ScriptAction::Kind::PointerMove;
      else if (w[2] == "click")
        a.kind = ScriptAction::Kind::PointerClick;
      else
        throw ScriptError(
            fmt::format("{}: pointer action '{}' is not down, up, move or click", where, w[2]));
      double x = 0, y = 0;
      if (w.size() == 5 && ParseNumber(w[3], x) && ParseNumber(w[4], y)) {
        if (!(std::abs(x) <= FLT_MAX && std::abs(y) <= FLT_MAX))
          throw ScriptError(
              fmt::format("{}: pointer position {} {} is out of range", where, w[3], w[4]));
        a.position = {static_cast<float>(x), static_cast<float>(y)};
      } else if (w.size() == 4 && !ParseNumber(w[3], x)) {
        a.path = w[3];
      } else {
        throw ScriptError(where +
                          ": usage: <time> pointer down|up|click <x> <y> | \"Path/To/Object\"");
      }
    } else if (verb == "button") {
      need(4, "button down|up <a|b|x|y|start|back|...>");
      if (w[2] == "down")
        a.kind = ScriptAction::Kind::ButtonDown;
      else if (w[2] == "up")
        a.kind = ScriptAction::Kind::ButtonUp;
      else
        throw ScriptError(fmt::format("{}: button action '{}' is not down or up", where, w[2]));
      a.button = SDL_GameControllerGetButtonFromString(w[3].c_str());
      if (a.button == SDL_CONTROLLER_BUTTON_INVALID)
        throw ScriptError(fmt::format("{}: unknown gamepad button '{}'", where, w[3]));
    } else if (verb == "app") {
      need(3, "app pause|resume");
      if (w[2] == "pause")
        a.kind = ScriptAction::Kind::Pause;
      else if (w[2] == "resume")
        a.kind = ScriptAction::Kind::Resume;
      else
        throw ScriptError(fmt::format("{}: app action '{}' is not pause or resume", where, w[2]));
    } else if (verb == "quit") {
      need(2, "quit");
      a.kind = ScriptAction::Kind::Quit;
    } else if (verb == "screenshot") {
      need(3, "screenshot <file.png>");
      a.kind = ScriptAction::Kind::Screenshot;
      a.path = w[2];
    } else {
      throw ScriptError(fmt::format(
          "{}: unknown action '{}' (key, pointer, button, app, quit, screenshot)", where, verb));
    }
    actions.push_back(std::move(a));
  }
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
  return actions;
}

std::vector<ScriptAction> LoadScript(const std::string& path, float fixedStep) {
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = ReadFileIfExists(path, kMaxScriptBytes);
  } catch (const std::runtime_error& e) {
    throw ScriptError(e.what());
  }
  if (!bytes) throw ScriptError(fmt::format("{}: script file not found", path));
  return ParseScript(std::string(bytes->begin(), bytes->end()), path, fixedStep);
}

}  // namespace engine

namespace engine {

std::string ScriptLine(std::int64_t frame, const InputEvent& e) {
  using K = InputEvent::Kind;
  auto where = [&e] {
    return e.targetPath.empty() ? fmt::format("{} {}", e.position.x, e.position.y)
                                : "\"" + e.targetPath + "\"";
  };
  switch (e.kind) {
    case K::KeyDown:
      return fmt::format("{} key down {}", frame, SDL_GetKeyName(e.key));
    case K::KeyUp:
      return fmt::format("{} key up {}", frame, SDL_GetKeyName(e.key));
    case K::PointerDown:
      return fmt::format("{} pointer down {}", frame, where());
    case K::PointerUp:
      return fmt::format("{} pointer up {}", frame, where());
    case K::PointerMove:
      return fmt::format("{} pointer move {}", frame, where());
    case K::ButtonDown:
    case K::ButtonUp: {
      const char* name =
          SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.button));
      return fmt::format("{} button {} {}", frame, e.kind == K::ButtonDown ? "down" : "up",
                         name ? name : "invalid");
    }
  }
  return {};
}

}  // namespace engine
