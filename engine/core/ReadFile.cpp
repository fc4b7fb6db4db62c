/*
 * Reads a whole regular file into memory: it opens the file, checks type and size with fstat on
 * the open descriptor, then loops over read. A missing file gives an empty optional, while other
 * failures throw with the path shortened by ShownPath. The size is taken once and sets the buffer,
 * so bytes appended later are not read.
 */
#include "engine/core/ReadFile.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/ShownPath.h"

namespace engine {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& file) {
  throw std::system_error(errno, std::generic_category(), what + " " + ShownPath(file.string()));
}

// Closes the descriptor on every way out, the throws included; a failed open leaves a negative
// value, which is skipped.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileIfExists(const std::filesystem::path& file,
                                                          std::size_t maxBytes) {
  // Non-blocking, so a FIFO in the file's place cannot hold the open; fstat then refuses it.
  Fd fd{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (fd.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowErrno("cannot open", file);
  }
  struct stat info {};
  if (::fstat(fd.fd, &info) != 0) ThrowErrno("cannot read the size of", file);
  if (!S_ISREG(info.st_mode)) {
    throw std::runtime_error("not a regular file: " + ShownPath(file.string()));
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    throw std::runtime_error("refusing to read " + ShownPath(file.string()) + " (" +
                             std::to_string(info.st_size) + " bytes, at most " +
                             std::to_string(maxBytes) + ")");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  // One read may return less than asked: of 10 bytes, a first 4 leaves 6 to fetch at offset 4. An
  // empty file skips the loop and gives an empty vector, not nullopt.
  while (done < bytes.size()) {
    ssize_t n = ::read(fd.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot read", file);
    }
    if (n == 0) break;  // shrank while reading: keep what is there, the caller's checks decide
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace engine
