#include "game/services/save/DailyRecord.h"

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"

namespace game {
namespace {

constexpr const char* kMagic = "zandrel-day";
constexpr int kVersion = 1;
constexpr std::size_t kMaxBytes = 2 << 20;  // far above a real record; bigger is not one
constexpr const char* kPrefix = "daily-";

// The value after `key ` on the line, or nothing.
std::optional<std::string_view> Field(std::string_view line, std::string_view key) {
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ')
    return std::nullopt;
  return line.substr(key.size() + 1);
}

std::optional<std::int32_t> Whole(std::string_view text) {
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
  return v;
}

// Why the text is not the day's record, or empty when it is.
std::string Parse(std::string_view text, const CalendarDate& day, DailyRecord& out) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.size() < 3) return "it is cut short";
  const auto version = Field(lines[0], kMagic);
  if (!version) return "it is not a record of the street of the day";
  if (Whole(*version) != kVersion)
    return fmt::format("its format version is {}, this game reads {}", *version, kVersion);
  const auto date = Field(lines[1], "day");
  if (!date || !ParseCalendarDate(*date)) return "its day is not a date";
  if (*ParseCalendarDate(*date) != day)
    return fmt::format("it holds the day {}, not {}", *date, day.ToString());
  const auto best = Field(lines[2], "best");
  if (!best || !Whole(*best)) return "its best score is not a whole number of 0 or more";
  out.best = *Whole(*best);
  return "";
}

}  // namespace

std::filesystem::path DailyRecord::FileOf(const CalendarDate& day) {
  return engine::DataFolder() / (kPrefix + day.ToString() + ".txt");
}

DailyRecord DailyRecord::Load(const CalendarDate& day) {
  DailyRecord record;
  std::filesystem::path file;
  try {
    file = FileOf(day);
    const auto bytes = engine::ReadFileIfExists(file, kMaxBytes);
    if (!bytes) return record;
    const std::string why = Parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), day, record);
    if (!why.empty()) {
      engine::Log::Warning("Street of the day: '{}' is ignored: {}", file.string(), why);
      return {};
    }
  } catch (const std::exception& e) {  // not a regular file, too large, unreadable
    engine::Log::Warning("Street of the day: the record of {} is ignored: {}", day.ToString(),
                         e.what());
    return {};
  }
  return record;
}

void DailyRecord::Save(const CalendarDate& day, const DailyRecord& record) {
  const std::filesystem::path file = FileOf(day);
  const std::string text =
      fmt::format("{} {}\nday {}\nbest {}\n", kMagic, kVersion, day.ToString(), record.best);
  engine::WriteFileAtomically(file, std::vector<std::uint8_t>(text.begin(), text.end()));
  // Only one day is ever played again; older days' files go.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name != file.filename().string() && name.rfind(kPrefix, 0) == 0 &&
        entry.path().extension() == ".txt" && entry.is_regular_file(ec))
      std::filesystem::remove(entry.path(), ec);
  }
}

bool DailyRecord::Keep(const CalendarDate& day, std::int32_t score) {
  if (score <= Load(day).best) return false;
  try {
    Save(day, DailyRecord{score});
  } catch (const std::exception& e) {
    engine::Log::Error("Street of the day: the best of {} could not be kept: {}", day.ToString(),
                       e.what());
  }
  return true;
}

}  // namespace game
