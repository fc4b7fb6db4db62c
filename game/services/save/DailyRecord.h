// An addition: what the game keeps of the street of the day, in a small file of its own per day
// beside the save (<data folder>/daily-<yyyy-mm-dd>.txt), never among the save store's keys:
// the day's best score. Versioned text:
//
//   zandrel-day 1
//   day 2027-01-03
//   best 21
//
// A damaged, foreign, other-day or other-version file is ignored with one warning naming it (the
// day then starts with no best); writing replaces the file atomically, so a failed write keeps
// the previous one, and removes the files of other days.
#pragma once

#include <cstdint>
#include <filesystem>

#include "game/core/DailyStreet.h"

namespace game {

struct DailyRecord {
  std::int32_t best = 0;  // metres

  static std::filesystem::path FileOf(const CalendarDate& day);
  // Never throws: a missing file is an empty record, a bad one a warning and an empty record.
  static DailyRecord Load(const CalendarDate& day);
  // Throws std::runtime_error naming the file when it cannot be written.
  static void Save(const CalendarDate& day, const DailyRecord& record);
  // A run of the day ended with `score`: a new best is written (an error logged, nothing thrown,
  // when it cannot be). True when it was a new best.
  static bool Keep(const CalendarDate& day, std::int32_t score);
};

}  // namespace game
