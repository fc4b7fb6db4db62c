/*
 * Writes today's date, day first, and that day's stored best into dayText once at start; a best of
 * 0 reads as no record.
 */
#include "game/frontend/DailyStreetLabel.h"

#include <fmt/format.h>

#include "game/core/DailyStreet.h"
#include "game/services/save/DailyRecord.h"

namespace game {

void DailyStreetLabel::Start() {
  const CalendarDate today = LocalToday();
  const std::int32_t best = DailyRecord::Load(today).best;
  const std::string date = fmt::format("{:02}/{:02}/{:04}", today.day, today.month, today.year);
  dayText->text = best > 0 ? fmt::format("{} · mejor: {} MTS", date, best) : date + " · sin récord";
}

}  // namespace game
