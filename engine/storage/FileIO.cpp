#include "engine/storage/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

// Temporary files are "<file>.tmp.XXXXXX" (mkostemp's six characters).
constexpr const char* kTempInfix = ".tmp.";
constexpr std::size_t kTempUniqueChars = 6;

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

void WriteFileAtomically(const std::filesystem::path& file,
                         const std::vector<std::uint8_t>& bytes) {
  // A unique name per write, so two writers never publish each other's half-written file.
  std::string tempName = file.string() + kTempInfix + std::string(kTempUniqueChars, 'X');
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
#ifdef __EMSCRIPTEN__
  // A browser page's files live in memory: the page copies them to its lasting storage.
  EM_ASM({
    if (Module.onFilesMoved) Module.onFilesMoved();
  });
#endif
}

void RemoveStaleTemporaries(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + kTempInfix;
  // Best effort: a leftover only takes space, so a folder that cannot be listed is no error.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(FolderOf(file), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    if (name.size() == prefix.size() + kTempUniqueChars && name.rfind(prefix, 0) == 0 &&
        it->is_regular_file(ignored))
      std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace engine
