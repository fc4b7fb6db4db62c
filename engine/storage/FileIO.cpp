#include "engine/storage/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& file) {
  throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

// Closes the descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closing can report a delayed write error, so the write path closes explicitly.
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

void SyncFolder(const std::filesystem::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) ThrowErrno("cannot open folder", folder);
  if (::fsync(dir.get()) != 0) ThrowErrno("cannot sync folder", folder);
}

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes, const std::filesystem::path& file) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot write", file);
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileIfExists(const std::filesystem::path& file,
                                                          std::size_t maxBytes) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowErrno("cannot open", file);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) ThrowErrno("cannot read the size of", file);
  if (!S_ISREG(info.st_mode)) {
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            "not a regular file: " + file.string());
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    throw std::system_error(std::make_error_code(std::errc::file_too_large),
                            "refusing to read " + file.string() + " (" +
                                std::to_string(info.st_size) + " bytes, at most " +
                                std::to_string(maxBytes) + ")");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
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

void WriteFileAtomically(const std::filesystem::path& file,
                         const std::vector<std::uint8_t>& bytes) {
  // A unique name per write, so two writers never publish each other's half-written file.
  std::string tempName = file.string() + ".tmp.XXXXXX";
  Fd fd(::mkostemp(tempName.data(), O_CLOEXEC));  // mkostemp creates the file with mode 0600
  if (fd.get() < 0) ThrowErrno("cannot create a temporary file beside", file);
  const std::filesystem::path temp(tempName);
  try {
    WriteAll(fd.get(), bytes, temp);
    if (::fsync(fd.get()) != 0) ThrowErrno("cannot sync", temp);
    if (fd.Close() != 0) ThrowErrno("cannot close", temp);
    MoveFileDurably(temp, file);
  } catch (...) {
    ::unlink(tempName.c_str());
    throw;
  }
}

void MoveFileDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    ThrowErrno("cannot move " + from.string() + " to", to);
  SyncFolder(FolderOf(to));
}

}  // namespace engine
