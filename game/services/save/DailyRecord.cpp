/*
 * Reads and writes a day's best score and ghost as lines of text. Load passes the file's bytes to
 * Parse, which fills the record in file order and returns the reason for the first mismatch; a
 * reason or an exception gives an empty record. Save writes the same lines in the same order, so
 * the two must change together, with kVersion raised so that older files are refused. Keep loads
 * the stored best, compares it and saves a better run.
 */
#include "game/services/save/DailyRecord.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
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
constexpr std::size_t kMaxBytes = 2 << 20;  // 2 MiB: a longest ghost fits; bigger is not one
constexpr const char* kPrefix = "daily-";

// The value after `key ` on the line, or nothing.
std::optional<std::string_view> Field(std::string_view line, std::string_view key) {
  // The length test comes first so that line[key.size()] exists. "best 21" with key "best" gives
  // "21", and "best" alone gives nothing.
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ')
    return std::nullopt;
  return line.substr(key.size() + 1);
}

std::optional<std::int32_t> Whole(std::string_view text) {
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must fill the whole text and fit 32 bits: "21x", "-1" and an empty text are all
  // refused.
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
  return v;
}

std::optional<float> Number(std::string_view text) {
  // from_chars for floats is missing from some standard libraries the game builds with.
  const std::string copy(text);
  char* end = nullptr;
  // strtof needs the terminating null that the copy provides. It also accepts "inf" and "nan",
  // hence the finite test.
  const float v = std::strtof(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(v) || std::abs(v) > 1e7f)
    return std::nullopt;
  return v;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < line.size();) {
    // After the last word find returns npos, which min turns into the line's end. Two spaces in a
    // row give an empty word, which Number and Whole refuse.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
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
  // An unreadable version is an empty optional, which is unequal to kVersion and so refused here
  // too.
  if (Whole(*version) != kVersion)
    return fmt::format("its format version is {}, this game reads {}", *version, kVersion);
  const auto date = Field(lines[1], "day");
  if (!date || !ParseCalendarDate(*date)) return "its day is not a date";
  if (*ParseCalendarDate(*date) != day)
    return fmt::format("it holds the day {}, not {}", *date, day.ToString());
  const auto best = Field(lines[2], "best");
  if (!best || !Whole(*best)) return "its best score is not a whole number of 0 or more";
  out.best = *Whole(*best);
  std::size_t next = 3;
  if (next == lines.size()) return "";  // a best without a ghost
  const auto frames = next < lines.size() ? Field(lines[next], "frames") : std::nullopt;
  const auto frameCount = frames ? Whole(*frames) : std::nullopt;
  // Checks the count before lines are indexed. With "frames 2" at index 3, the names are at 4 and
  // 5, so at least 6 lines are needed; the loop leaves `next` at 5 and the step after it moves on
  // to the ghost line at 6.
  if (!frameCount || lines.size() < next + 1 + *frameCount)
    return "its ghost's frames are cut short";
  for (std::int32_t i = 0; i < *frameCount; ++i) out.frames.emplace_back(lines[++next]);
  ++next;
  const auto ghost = next < lines.size() ? Field(lines[next], "ghost") : std::nullopt;
  const auto steps = ghost ? Whole(*ghost) : std::nullopt;
  // Both limits are tested before the reserve, so a damaged count cannot ask for a huge block of
  // memory.
  if (!steps || static_cast<std::size_t>(*steps) > DailyRecord::kMaxSteps ||
      lines.size() < next + 1 + *steps)
    return "its ghost's steps are cut short";
  out.ghost.reserve(*steps);
  for (std::int32_t i = 0; i < *steps; ++i) {
    const auto w = Words(lines[++next]);
    const auto x = w.size() == 4 ? Number(w[0]) : std::nullopt;
    const auto y = w.size() == 4 ? Number(w[1]) : std::nullopt;
    const auto scale = w.size() == 4 ? Number(w[2]) : std::nullopt;
    const auto frame = w.size() == 4 ? Whole(w[3]) : std::nullopt;
    // The index must lie inside the frame list: with 2 frames, 0 and 1 pass and 2 is refused.
    if (!x || !y || !scale || !frame || *frame >= *frameCount)
      return fmt::format("its ghost's step {} is not \"x y scale frame\"", i + 1);
    out.ghost.push_back({*x, *y, *scale, static_cast<std::uint32_t>(*frame)});
  }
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
      // Parse may have filled `record` partly, for example its best, before it found the fault, so
      // a fresh one is returned.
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
  fmt::memory_buffer text;
  fmt::format_to(std::back_inserter(text), "{} {}\nday {}\nbest {}\n", kMagic, kVersion,
                 day.ToString(), record.best);
  if (!record.ghost.empty()) {
    fmt::format_to(std::back_inserter(text), "frames {}\n", record.frames.size());
    for (const std::string& frame : record.frames)
      fmt::format_to(std::back_inserter(text), "{}\n", frame);
    // The header line must state the capped count, because Parse refuses a count above kMaxSteps.
    const std::size_t steps = std::min(record.ghost.size(), kMaxSteps);
    fmt::format_to(std::back_inserter(text), "ghost {}\n", steps);
    for (std::size_t i = 0; i < steps; ++i) {
      const GhostStep& g = record.ghost[i];
      fmt::format_to(std::back_inserter(text), "{} {} {} {}\n", g.x, g.y, g.scaleX, g.frame);
    }
  }
  // If this throws, the removal below is not reached and the older days' files stay.
  engine::WriteFileAtomically(file, std::vector<std::uint8_t>(text.begin(), text.end()));
  // Only one day is ever played again; older days' files go.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // Prefix, extension and file type must all match, so the save and other files in the folder
    // are left alone.
    if (name != file.filename().string() && name.rfind(kPrefix, 0) == 0 &&
        entry.path().extension() == ".txt" && entry.is_regular_file(ec))
      std::filesystem::remove(entry.path(), ec);
  }
}

bool DailyRecord::Keep(const CalendarDate& day, const DailyRecord& run) {
  // A tie is no new best: with 21 stored, 21 returns false and 22 is saved. Without a file the
  // stored best is 0, so a run of 0 writes nothing.
  if (run.best <= Load(day).best) return false;
  try {
    Save(day, run);
  } catch (const std::exception& e) {
    engine::Log::Error("Street of the day: the best of {} could not be kept: {}", day.ToString(),
                       e.what());
  }
  // Also reached after a failed write, since the run still beat the stored best.
  return true;
}

}  // namespace game
