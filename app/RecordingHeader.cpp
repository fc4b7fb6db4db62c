/*
 * Turns a run's settings into "#set" text lines and reads them back into Options for a replay.
 * Writing happens in two parts, because the frame count is known only when the run ends. Reading
 * goes through the whole recording line by line, looks each name up in kSettings and lets that
 * row's function check the value, compare it with the command line and store it. Checks on the
 * file as a whole follow the loop, and only then does the recording become the script to play. Bad
 * content ends in engine::ScriptError.
 */
#include "app/RecordingHeader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/ShownPath.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"

namespace app {
namespace {

constexpr std::string_view kPrefix = "#set";
constexpr const char* kBlank = " \t\r";

// The prefix must end the line or be followed by a blank, so "#set seed 3" passes and "#setseed 3"
// does not. The size test comes first because there may be no character after the prefix.
bool IsSettingLine(const std::string& line) {
  return line.starts_with(kPrefix) &&
         (line.size() == kPrefix.size() || std::strchr(kBlank, line[kPrefix.size()]));
}

// "#setseed 3", "#SET seed 3": meant as a setting, and never a comment to be passed over.
bool LooksLikeSetting(const std::string& line) {
  if (line.size() < kPrefix.size()) return false;
  // Only the line is lowered, so kPrefix must stay lower case. The cast matters because tolower is
  // undefined for negative char values.
  for (std::size_t i = 0; i < kPrefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != kPrefix[i]) return false;
  return true;
}

std::string ScreenText(engine::ScreenSize s) { return fmt::format("{}x{}", s.width, s.height); }

// Succeeds only if the number uses up the entire text: "12x", an empty string and a value too
// large for T all fail. An unsigned T also refuses "-1".
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && at == end;
}

// A flag the command line gave must say what the recording says.
void Agree(bool given, const std::string& flag, const std::string& value,
           const std::string& recorded, const std::string& where) {
  // Without the flag the recorded value wins silently. Both sides are compared as text, so callers
  // print them in the same form first.
  if (given && value != recorded)
    throw engine::ScriptError(
        fmt::format("{}: recorded with {} {}, but --{} {} was given (leave the flag out to replay)",
                    where, flag, recorded, flag, value));
}

game::CalendarDate Date(const std::string& value, const std::string& where) {
  const auto day = game::ParseCalendarDate(value);
  if (!day)
    throw engine::ScriptError(fmt::format("{}: '{}' is not a date YYYY-MM-DD", where, value));
  return *day;
}

// One row per setting. The readers capture nothing, which lets them convert to plain function
// pointers in a constexpr table.
struct Setting {
  const char* name;
  void (*read)(const std::string& value, const std::string& where, Options& o,
               const GivenFlags& given);
};

constexpr Setting kSettings[] = {
    {"seed",
     [](const std::string& value, const std::string& where, Options& o, const GivenFlags& given) {
       std::uint64_t seed = 0;
       if (!ParseWhole(value, seed))
         throw engine::ScriptError(
             fmt::format("{}: seed '{}' is not a whole number from 0", where, value));
       // Printing the parsed number again makes "007" agree with --seed 7. The comparison has to
       // come before the assignment, which overwrites the flag's value.
       Agree(given.seed, "seed", std::to_string(o.seed), std::to_string(seed), where);
       o.seed = seed;
     }},
    {"scene",
     [](const std::string& value, const std::string& where, Options& o, const GivenFlags&) {
       // A scene already in the options counts as given, so GivenFlags needs no field for it. This
       // relies on the caller refusing a second scene line before it gets here.
       Agree(!o.scene.empty(), "scene", o.scene, value, where);
       o.scene = value;
     }},
    {"window-size",
     [](const std::string& value, const std::string& where, Options& o, const GivenFlags& given) {
       engine::ScreenSize size;
       try {
         size = engine::ParseScreenSize(value);
       } catch (const std::invalid_argument& e) {
         throw engine::ScriptError(fmt::format("{}: {}", where, e.what()));
       }
       Agree(given.windowSize, "window-size", ScreenText({o.windowWidth, o.windowHeight}),
             ScreenText(size), where);
       o.windowWidth = size.width;
       o.windowHeight = size.height;
     }},
    {"fixed-step",
     [](const std::string& value, const std::string& where, Options&, const GivenFlags&) {
       // Compared as text, so the value must be spelled exactly as RecordingHeader prints it.
       if (value != fmt::format("{}", engine::kFixedStep))
         throw engine::ScriptError(fmt::format(
             "{}: recorded at a fixed step of {} s; this build steps {} s and cannot replay it",
             where, value, engine::kFixedStep));
     }},
    // Additions for the street of the day.
    {"today", [](const std::string& value, const std::string& where, Options& o,
                 const GivenFlags&) { o.today = Date(value, where); }},
    {"daily", [](const std::string& value, const std::string& where, Options& o,
                 const GivenFlags&) { o.daily = Date(value, where); }},
    // An addition: the assists the run started with; a recording without the line had none.
    {"assists",
     [](const std::string& value, const std::string& where, Options& o, const GivenFlags&) {
       o.assists = game::ParseAssists(value);
       if (!o.assists)
         throw engine::ScriptError(
             fmt::format("{}: assists '{}' is not 'none' or a comma-separated list of "
                         "slow-speed, forgiving-jump, fewer-flashes",
                         where, value));
     }},
    {"frames",
     [](const std::string& value, const std::string& where, Options& o, const GivenFlags&) {
       std::int64_t frames = 0;
       // Zero is refused because the run loop takes a limit of 0 as no limit.
       if (!ParseWhole(value, frames) || frames < 1 || frames > kMaxFrames)
         throw engine::ScriptError(fmt::format("{}: frames '{}' is not a whole number from 1 to {}",
                                               where, value, kMaxFrames));
       // The smaller count wins: with 600 recorded, --frames 300 stays 300 and --frames 900
       // becomes 600.
       if (!o.frames || frames < *o.frames) o.frames = frames;
     }},
};

std::string SettingNames() {
  std::string out;
  for (const Setting& s : kSettings) out += (out.empty() ? "" : ", ") + std::string(s.name);
  return out;
}

}  // namespace

// Argument 6 is either a whole daily line with its own newline or nothing, so the format has no
// newline after it.
std::string RecordingHeader(const RecordedSettings& s) {
  return fmt::format(
      "# zandrel recording: replay with --replay FILE, or play the input as --script\n"
      "{0} seed {1}\n{0} scene {2}\n{0} window-size {3}\n{0} fixed-step {4}\n{0} today {5}\n{6}"
      "{0} assists {7}\n",
      kPrefix, s.seed, s.scene, ScreenText(s.screen), engine::kFixedStep, s.today.ToString(),
      s.daily ? fmt::format("{} daily {}\n", kPrefix, s.daily->ToString()) : "",
      s.assists.ToText());
}

std::string RecordingEnd(std::int64_t frames) {
  return fmt::format("{} frames {}\n", kPrefix, frames);
}

// Values are stored as lines are read, so after a throw the options may be partly changed and
// should not be used for a run.
void ApplyReplayHeader(Options& o, const GivenFlags& given) {
  // Read as a script is, so a device, a FIFO or an endless line fails at once.
  std::istringstream in(engine::ReadScriptText(o.replayFile));
  const std::string file = engine::ShownPath(o.replayFile);
  // Runs parallel to kSettings: the same index means the same setting.
  bool seen[std::size(kSettings)] = {};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // On a blank line the search finds nothing and the erase empties the line, which is then
    // skipped.
    line.erase(0, line.find_first_not_of(kBlank));
    const std::string where = fmt::format("{}:{}", file, number);
    if (!IsSettingLine(line)) {
      if (LooksLikeSetting(line))
        throw engine::ScriptError(
            fmt::format("{}: '{}' is not a setting line: write #set <setting> <value>", where,
                        engine::ShownPath(line)));
      continue;
    }
    // With no further '#', find gives npos and min keeps the full length. A value therefore cannot
    // contain '#'.
    line.resize(std::min(line.size(), line.find('#', kPrefix.size())));  // a trailing comment
    // A failed search passes npos on to the next, so the one test of valueStart catches both
    // "#set" and "#set seed". For "#set seed 7" the three positions are 5, 9 and 10.
    const auto nameStart = line.find_first_not_of(kBlank, kPrefix.size());
    const auto nameEnd = line.find_first_of(kBlank, nameStart);
    const auto valueStart = line.find_first_not_of(kBlank, nameEnd);
    if (valueStart == std::string::npos)
      throw engine::ScriptError(fmt::format("{}: usage: #set <setting> <value>", where));
    const std::string name = line.substr(nameStart, nameEnd - nameStart);
    // Runs to the last character that is not blank, so blanks inside a value stay while trailing
    // ones and a carriage return go.
    const std::string value =
        line.substr(valueStart, line.find_last_not_of(kBlank) + 1 - valueStart);
    const auto setting = std::find_if(std::begin(kSettings), std::end(kSettings),
                                      [&name](const Setting& s) { return name == s.name; });
    if (setting == std::end(kSettings))
      throw engine::ScriptError(
          fmt::format("{}: unknown setting '{}' ({})", where, name, SettingNames()));
    bool& once = seen[setting - std::begin(kSettings)];
    if (once) throw engine::ScriptError(fmt::format("{}: {} is set twice", where, name));
    once = true;
    setting->read(value, where, o, given);
  }
  // Without its end a replay headless would never stop (a recording cut short by a crash).
  if (!o.frames && !o.seconds)
    throw engine::ScriptError(fmt::format(
        "{}: the recording has no '#set frames' line (it was cut short); give --frames or "
        "--seconds",
        file));
  // Replayed with defaults, such a file would play another game than the one it holds.
  std::string missing;
  // Other settings may be missing and then keep what the options already hold. Both names here
  // must have a row in kSettings, since the result is used as an index unchecked.
  for (const std::string_view required : {"seed", "scene"}) {
    const auto at = std::find_if(std::begin(kSettings), std::end(kSettings),
                                 [required](const Setting& s) { return required == s.name; });
    if (!seen[at - std::begin(kSettings)])
      missing += fmt::format("{}{}", missing.empty() ? "" : " and ", required);
  }
  if (!missing.empty())
    throw engine::ScriptError(fmt::format(
        "{}: not a recording: no '#set' line gives its {} (--record writes them)", file, missing));
  o.scriptFile = o.replayFile;
  // An empty optional would leave the player's own assists in force, so none is stated outright.
  if (!o.assists) o.assists = game::AssistSet{};
}

}  // namespace app
