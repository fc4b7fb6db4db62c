// An addition: the street of the day ("Calle del día"). Every player gets the same street on a
// given day, on every machine and build: the player's local date picks the seed, and the street's
// draws (groups, gaps, scenery) come from a stream of their own (engine::Random::Street()) that
// nothing the player does can advance.
//
// The seed of a day is fixed: the date written as the decimal number yyyymmdd (20270103) through
// the SplitMix64 finaliser (add 0x9E3779B97F4A7C15, then two xor-shift-multiply rounds with
// 0xBF58476D1CE4E5B9 and 0x94D049BB133111EB and a last xor-shift by 31). The street's stream is
// seeded with it, the one random source with it plus one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CalendarDate {
  int year = 1970, month = 1, day = 1;

  // "2027-01-03".
  std::string ToString() const;
  bool operator==(const CalendarDate&) const = default;
};

// "YYYY-MM-DD" naming a real day of the years 1 to 9999 (29 February only in a leap year);
// nothing otherwise.
std::optional<CalendarDate> ParseCalendarDate(std::string_view text);
// The player's local date now, or the date FixToday gave (a replay plays on its recorded day).
CalendarDate LocalToday();
void FixToday(const CalendarDate& day);
std::uint64_t DailySeed(const CalendarDate& day);

class DailyStreet {
 public:
  // The day being played, or nothing in a normal run. Chosen before the game scene loads (the
  // menu's "Calle del día", --daily) and kept across retries; the menu's "Jugar" clears it.
  static const std::optional<CalendarDate>& Day();
  static void Play(const CalendarDate& day);
  static void Clear();

  // A run's scene starting: on the street of the day both streams start from the day's seed (the
  // same street at every retry); in a normal run the street shares the one source, untouched.
  static void BeginRun();
};

}  // namespace game
