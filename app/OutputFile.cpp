/*
 * Wraps one C stream, opened by the constructor and closed by Close or else by the destructor, and
 * holds on to the first write error until Close turns it into a message.
 */
#include "app/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/core/ShownPath.h"
#include "engine/core/WriteFile.h"

namespace app {

OutputFile::OutputFile(std::string what, std::string path)
    : what_(std::move(what)), path_(std::move(path)) {
  std::string reason;
  file_ = engine::OpenFileForWriting(path_, reason);
  if (!file_) throw std::runtime_error(Failure(reason));
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

void OutputFile::Write(std::string_view text) {
  if (!file_ || error_) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) error_ = errno ? errno : EIO;
}

std::string OutputFile::Close() {
  if (!file_) return {};
  // Cleared so that a failure that sets no errno is reported as EIO and not as some older error.
  errno = 0;
  if (!error_ && std::fflush(file_) != 0) error_ = errno ? errno : EIO;
  // Runs after an error too, so the stream is released; the null then keeps the destructor from
  // closing it again.
  if (std::fclose(file_) != 0 && !error_) error_ = errno ? errno : EIO;
  file_ = nullptr;
  return error_ ? Failure(std::strerror(error_)) : std::string();
}

std::string OutputFile::Failure(const std::string& reason) const {
  return "cannot write the " + what_ + " to '" + engine::ShownPath(path_) + "': " + reason;
}

}  // namespace app
