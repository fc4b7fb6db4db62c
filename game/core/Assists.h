// An addition: assists for every player, chosen in the "Controles" window. Each is off unless the
// player turns it on, and a run with all of them off plays exactly as without this file.
//
//   slowSpeed      the game runs at 80 % while waiting and playing (the time scale)
//   forgivingJump  longer jump buffer and edge grace than the player template's
//   fewerFlashes   no camera shake, no hit flash, the hurt blink as a slow fade
//
// Kept in the engine's preferences (not the save store) and applied at once through OnChanged.
// A replay plays with the assists its recording names instead, and never writes them back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace game {

struct AssistSet {
  bool slowSpeed = false;
  bool forgivingJump = false;
  bool fewerFlashes = false;

  bool Any() const { return slowSpeed || forgivingJump || fewerFlashes; }
  // The time scale of Waiting and Playing with these assists (1 when slowSpeed is off).
  float GameSpeed() const;
  // The names of the ones on ("slow-speed", "forgiving-jump", "fewer-flashes"), in that order.
  std::vector<std::string> Names() const;
  // "slow-speed,fewer-flashes", or "none" when all are off: a recording's header value.
  std::string ToText() const;
  bool operator==(const AssistSet&) const = default;
};

// The inverse of AssistSet::ToText (names in any order, each once); nothing on anything else.
std::optional<AssistSet> ParseAssists(std::string_view text);

constexpr float kSlowGameSpeed = 0.8f;
// The forgiving jump's times; the template's own are kept when longer.
constexpr float kForgivingJumpBuffer = 0.25f;  // seconds
constexpr float kForgivingEdgeGrace = 0.2f;    // seconds

// The fewer-flashes hurt blink: the sprite's alpha at `t` (0 at the hit .. 1 at the end of the
// invulnerable time), one slow dip to 0.4 and back instead of a 5 Hz blink.
float SlowBlinkAlpha(float t);

class Assists {
 public:
  // The assists in force: a replay's, else the preferences' (all off when none are kept).
  static AssistSet Current();
  // Applies `assists` at once (raises OnChanged) and keeps them in the preferences, saved now; a
  // replay's stay in memory. A preferences file that cannot be written is logged; the assists
  // still apply to this run.
  static void Set(const AssistSet& assists);
  // A replay: `assists` are in force for the process, whatever the preferences hold.
  static void UseRecorded(const AssistSet& assists);
  // Back to the preferences (tests).
  static void ForgetRecorded();
  static engine::Event<>& OnChanged();
};

}  // namespace game
