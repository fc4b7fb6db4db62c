// Logging at the three levels the game uses. Texts go through verbatim (no prefix is added to the
// message); sinks decide the decoration. Tests attach a capturing sink; runs add a file (--log).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
  LogLevel level;
  std::string text;
};

namespace Log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

// Adds a file that receives one line per entry: the level name, a blank, the exact text.
// Throws std::runtime_error naming the file when it cannot be opened.
void AddFile(const std::string& path);
// The first write error of each added file ("cannot write the log to '<path>': <reason>"), in the
// order the files were added; empty while every line reached its file.
std::vector<std::string> FileErrors();
// Counts of entries since start (or the last ResetCounts) per level.
int Count(LogLevel level);
void ResetCounts();
// Console output on stderr; on by default, tests may turn it off.
void SetConsole(bool on);
}  // namespace Log

// Keeps every entry written while it lives (tests read them). Not thread safe against other
// capturers; one at a time is the intended use.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Contains(LogLevel level, std::string_view text) const;
  int CountOf(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogEntry> entries_;
};

}  // namespace engine
