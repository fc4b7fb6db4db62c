// An addition: what the game keeps of the street of the day, in a small file of its own per day
// beside the save (<data folder>/daily-<yyyy-mm-dd>.txt, at most 2 MiB), never among the save
// store's keys: the day's best score and the ghost of that run, the runner's position, scale
// (its facing) and shown frame at every fixed step of game time. Versioned text:
//
//   zandrel-day 1
//   day 2027-01-03
//   best 21
//   frames 2                       the sprite frames the ghost shows, then one a line
//   runner/run_0
//   runner/run_1
//   ghost 1260                     the steps, then one a line: x y scale-x frame-index
//   -2 -3.4 1 0
//
// A damaged, foreign, other-day or other-version file is ignored with one warning naming it (the
// day then starts with no best and no ghost); writing replaces the file atomically, so a failed
// write keeps the previous one, and removes the files of other days.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/DailyStreet.h"

namespace game {

struct GhostStep {
  float x = 0, y = 0;   // world units
  float scaleX = 1;     // the runner's local scale: negative faces left
  std::uint32_t frame;  // index into DailyRecord::frames
};

struct DailyRecord {
  std::int32_t best = 0;  // metres
  std::vector<std::string> frames;
  std::vector<GhostStep> ghost;

  // Steps beyond this are not kept (the file stays under its 2 MiB): 13 minutes of play.
  static constexpr std::size_t kMaxSteps = 48000;

  static std::filesystem::path FileOf(const CalendarDate& day);
  // Never throws: a missing file is an empty record, a bad one a warning and an empty record.
  static DailyRecord Load(const CalendarDate& day);
  // Throws std::runtime_error naming the file when it cannot be written.
  static void Save(const CalendarDate& day, const DailyRecord& record);
  // A run of the day ended: a new best is written with its ghost (an error logged, nothing
  // thrown, when it cannot be). True when it was a new best.
  static bool Keep(const CalendarDate& day, const DailyRecord& run);
};

}  // namespace game
