/*
 * Hands each message to the console, to the added log files and to a capture, and counts it by
 * level. One lazily built state holds all of these outputs. A failed file write does not reach the
 * code that logged: the sink throws, the file's logger passes the text to its error handler, and
 * the first one is kept until FileErrors collects it.
 */
#include "engine/core/Log.h"

#include <array>
#include <cerrno>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/ShownPath.h"
#include "engine/core/WriteFile.h"

namespace engine {
namespace {

struct LogFile {
  std::shared_ptr<spdlog::logger> logger;
  // The first failure; the sink reports each failed write to the logger's error handler.
  std::shared_ptr<std::string> error;
};

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::vector<LogFile> files;
  // Indexed by the numeric value of LogLevel, so those values must stay within 0..2.
  std::array<int, 3> counts{};
  bool consoleOn = true;
  // Not owned: a LogCapture registers itself here and clears the pointer when it is destroyed.
  LogCapture* capture = nullptr;
  std::mutex mutex;  // worker threads (scene loading) may log too
};

LogState& State() {
  static LogState state;
  if (!state.console) {
    state.console = std::make_shared<spdlog::logger>(
        "zandrel", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    state.console->set_pattern("[%^%l%$] %v");
    state.console->set_level(spdlog::level::info);
  }
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

// A --log file opened as every output is (OpenFileForWriting: never blocking on a FIFO).
class FileSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Takes ownership of the open file, which the destructor closes.
  explicit FileSink(std::FILE* file) : file_(file) {}
  ~FileSink() override { std::fclose(file_); }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

 protected:
  // Failures go to the logger's error handler, which keeps the first for FileErrors.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    // A short count means that part of the line was lost; errno is read at once, before another
    // call can change it.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size())
      throw spdlog::spdlog_ex("the line was not written", errno);
  }
  void flush_() override {
    if (std::fflush(file_) != 0) throw spdlog::spdlog_ex("the lines were not written", errno);
  }

 private:
  std::FILE* file_;
};

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // Held through all the outputs, so messages from several threads keep the same order in each of
  // them.
  std::lock_guard lock(s.mutex);
  s.counts[static_cast<int>(level)]++;
  // The text goes in as an argument, not as the format, so braces inside a message are printed as
  // they are.
  if (s.consoleOn) s.console->log(ToSpd(level), "{}", text);
  for (auto& f : s.files) {
    f.logger->log(ToSpd(level), "{}", text);
    // Flushed after each message, because stdio buffers the line and a full disk may show only
    // when the buffer is written out.
    f.logger->flush();
  }
  if (s.capture) s.capture->entries_.push_back({level, std::string(text)});
}

void AddFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::string reason;
  std::FILE* file = OpenFileForWriting(path, reason);
  if (!file) throw std::runtime_error("cannot open log file '" + ShownPath(path) + "': " + reason);
  auto logger = std::make_shared<spdlog::logger>("file:" + path, std::make_shared<FileSink>(file));
  logger->set_pattern("%l %v");
  logger->set_level(spdlog::level::info);
  auto error = std::make_shared<std::string>();
  // The handler shares ownership of the string with the LogFile entry, so it stays valid when the
  // files vector grows and moves its entries. Later failures leave the first text in place.
  logger->set_error_handler([error, path](const std::string& message) {
    if (error->empty()) *error = "cannot write the log to '" + ShownPath(path) + "': " + message;
  });
  s.files.push_back({std::move(logger), std::move(error)});
}

std::vector<std::string> FileErrors() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> errors;
  for (const auto& f : s.files)
    if (!f.error->empty()) errors.push_back(*f.error);
  return errors;
}

int Count(LogLevel level) { return State().counts[static_cast<int>(level)]; }
void ResetCounts() { State().counts = {}; }
void SetConsole(bool on) { State().consoleOn = on; }

}  // namespace Log

LogCapture::LogCapture() { State().capture = this; }
LogCapture::~LogCapture() {
  // If a newer capture has taken over, it stays registered when the older one ends.
  if (State().capture == this) State().capture = nullptr;
}

// Matches a whole entry, not a part of it: "disk" does not find "disk full".
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& e : entries_)
    if (e.level == level && e.text == text) return true;
  return false;
}

int LogCapture::CountOf(LogLevel level) const {
  int n = 0;
  // The comparison adds 1 or 0, so entries of Info, Error, Error give 2 for Error.
  for (const auto& e : entries_) n += e.level == level;
  return n;
}

}  // namespace engine
