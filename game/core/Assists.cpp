/*
 * Maps each assist flag to its name in recordings and its preferences key through one table, which
 * printing, parsing, loading and saving all walk. Assists::Current() reads the preferences afresh
 * at each call unless a recorded set is held; while one is held, both reads and writes go to it
 * and the preferences stay untouched. Changes are announced through one process-wide event, and
 * listeners fetch the new values themselves with Current().
 */
#include "game/core/Assists.h"

#include <array>
#include <cmath>
#include <exception>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace game {
namespace {

struct Assist {
  const char* name;        // in summaries and recordings
  const char* preference;  // the preferences key, an int 0 or 1
  bool AssistSet::*flag;
};

// Row order is the order of Names() and ToText(), and the row index links PreferenceKeys() and the
// duplicate check in ParseAssists. A flag without a row is neither saved nor written to a
// recording.
constexpr Assist kAssists[] = {
    {"slow-speed", "assists.slow_speed", &AssistSet::slowSpeed},
    {"forgiving-jump", "assists.forgiving_jump", &AssistSet::forgivingJump},
    {"fewer-flashes", "assists.fewer_flashes", &AssistSet::fewerFlashes},
};

// The preference keys as strings, made once: Current() is asked at every hit of a run.
const std::array<std::string, std::size(kAssists)>& PreferenceKeys() {
  static const auto keys = [] {
    std::array<std::string, std::size(kAssists)> k;
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = kAssists[i].preference;
    return k;
  }();
  return keys;
}

// Empty means the preferences decide.
std::optional<AssistSet>& Recorded() {
  static std::optional<AssistSet> recorded;
  return recorded;
}

}  // namespace

float SlowBlinkAlpha(float t) {
  constexpr float kPi = 3.14159265f;
  // Clamping keeps the sine from going negative, which would push the alpha above 1. At t = 0.5
  // the sine is 1 and the alpha 0.4; at 0 and 1 it is back to 1.
  const float clamped = t < 0 ? 0 : (t > 1 ? 1 : t);
  return 1 - 0.6f * std::sin(kPi * clamped);
}

float AssistSet::GameSpeed() const { return slowSpeed ? kSlowGameSpeed : 1.0f; }

std::vector<std::string> AssistSet::Names() const {
  std::vector<std::string> names;
  for (const Assist& a : kAssists)
    if (this->*a.flag) names.emplace_back(a.name);
  return names;
}

std::string AssistSet::ToText() const {
  std::string text;
  for (const std::string& name : Names()) text += (text.empty() ? "" : ",") + name;
  return text.empty() ? "none" : text;
}

std::optional<AssistSet> ParseAssists(std::string_view text) {
  AssistSet set;
  if (text == "none") return set;
  bool seen[std::size(kAssists)] = {};
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    std::size_t i = 0;
    while (i < std::size(kAssists) && name != kAssists[i].name) ++i;
    // Unknown, repeated and empty names all fail: "slow-speed," leaves an empty last name, which
    // matches no row.
    if (i == std::size(kAssists) || seen[i]) return std::nullopt;
    seen[i] = true;
    set.*kAssists[i].flag = true;
    if (comma == std::string_view::npos) return set;
    text.remove_prefix(comma + 1);
  }
}

AssistSet Assists::Current() {
  if (Recorded()) return *Recorded();
  AssistSet set;
  try {
    const engine::Preferences& prefs = engine::Preferences::Default();
    for (std::size_t i = 0; i < std::size(kAssists); ++i)
      set.*kAssists[i].flag = prefs.GetInt(PreferenceKeys()[i], 0) == 1;
  } catch (const std::exception& e) {
    // No data folder: the assists are off, as for a new player.
    engine::Log::Warning("Assists: the preferences cannot be read ({}); all are off", e.what());
  }
  return set;
}

void Assists::Set(const AssistSet& assists) {
  if (Recorded()) {
    *Recorded() = assists;
  } else {
    try {
      engine::Preferences& prefs = engine::Preferences::Default();
      for (const Assist& a : kAssists) {
        // An assist turned off leaves no key, so a player who never used them has none.
        if (assists.*a.flag)
          prefs.SetInt(a.preference, 1);
        else
          prefs.DeleteKey(a.preference);
      }
      prefs.Save();
    } catch (const std::exception& e) {
      engine::Log::Error("Assists: the choice applies to this run but was not kept: {}", e.what());
    }
  }
  // Raised only after the values are stored, because listeners such as the game manager read them
  // back through Current().
  OnChanged().Raise();
}

// Raises no event, so a listener that has already read the assists is not told.
void Assists::UseRecorded(const AssistSet& assists) { Recorded() = assists; }

void Assists::ForgetRecorded() { Recorded().reset(); }

engine::Event<>& Assists::OnChanged() {
  static engine::Event<> changed;
  return changed;
}

}  // namespace game
