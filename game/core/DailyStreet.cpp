#include "game/core/DailyStreet.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/core/Random.h"

namespace game {
namespace {

// 2000 is a leap year, 1900 is not.
bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table, so it must already be within 1 to 12.
  return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

// Digits only, exactly `n` of them.
std::optional<int> Digits(std::string_view text, std::size_t n) {
  if (text.size() != n) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<CalendarDate>& Chosen() {
  static std::optional<CalendarDate> day;
  return day;
}

}  // namespace

std::string CalendarDate::ToString() const {
  return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

std::optional<CalendarDate> ParseCalendarDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = Digits(text.substr(0, 4), 4), m = Digits(text.substr(5, 2), 2),
             d = Digits(text.substr(8, 2), 2);
  // The month's range is tested before DaysIn uses it. "2027-02-29" fails here, since that
  // February has 28 days.
  if (!y || !m || !d || *y < 1 || *m < 1 || *m > 12 || *d < 1 || *d > DaysIn(*y, *m))
    return std::nullopt;
  return CalendarDate{*y, *m, *d};
}

std::optional<CalendarDate>& FixedToday() {
  static std::optional<CalendarDate> day;
  return day;
}

void FixToday(const CalendarDate& day) { FixedToday() = day; }

CalendarDate LocalToday() {
  if (FixedToday()) return *FixedToday();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::uint64_t DailySeed(const CalendarDate& day) {
  std::uint64_t z = static_cast<std::uint64_t>(day.year) * 10000 +
                    static_cast<std::uint64_t>(day.month) * 100 +
                    static_cast<std::uint64_t>(day.day) + 0x9E3779B97F4A7C15ull;
  // Unsigned products wrap modulo 2^64, so the result is the same on every platform.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

const std::optional<CalendarDate>& DailyStreet::Day() { return Chosen(); }
void DailyStreet::Play(const CalendarDate& day) { Chosen() = day; }
void DailyStreet::Clear() { Chosen().reset(); }

void DailyStreet::BeginRun() {
  if (!Chosen()) {
    // Needed in a normal run too, as an earlier daily run may have left the street on its own
    // stream.
    engine::Random::ShareStreet();
    return;
  }
  const std::uint64_t seed = DailySeed(*Chosen());
  engine::Random::UseOwnStreet(seed);
  engine::Random::InitState(seed + 1);
}

}  // namespace game
