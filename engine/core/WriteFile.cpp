#include "engine/core/WriteFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::FILE* OpenFileForWriting(const std::filesystem::path& file, std::string& reason) {
  // Not truncated at open: a block device in the path must be refused, not emptied.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) {
    const int error = errno;
    struct stat info {};
    const bool fifo = ::stat(file.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    reason = error == ENXIO && fifo ? "it is a FIFO that no process reads" : std::strerror(error);
    return nullptr;
  }
  const auto fail = [fd, &reason](std::string why) -> std::FILE* {
    ::close(fd);
    reason = std::move(why);
    return nullptr;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode))
    return fail("not a regular file, a character device or a FIFO");
  if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) return fail(std::strerror(errno));
  // Writes block as usual once open: a slow reader of a FIFO is waited for, never lost.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return fail(std::strerror(errno));
  std::FILE* out = ::fdopen(fd, "w");
  if (!out) return fail(std::strerror(errno));
  return out;
}

}  // namespace engine
