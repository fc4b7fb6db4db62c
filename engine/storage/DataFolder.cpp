#include "engine/storage/DataFolder.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

namespace engine {
namespace {

constexpr std::size_t kMaxUserDirsBytes = 64u << 10;  // a few lines of folder names

struct FolderState {
  std::filesystem::path chosen;  // empty: the default
  std::filesystem::path ready;   // the folder once it exists; empty until then
};

FolderState& State() {
  static FolderState state;
  return state;
}

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // Services and some sandboxes run without HOME; the password database still knows it.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    // The result points into the local buffer; converting it to a path copies the text before the
    // buffer is freed.
    return found->pw_dir;
  }
  throw std::runtime_error(
      "cannot find the data folder: HOME is not set and the user has no home folder");
}

std::filesystem::path DefaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "zandrel";
  return HomeFolder() / ".local" / "share" / "zandrel";
}

void CreateFolders(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    // The root exists; the browser's file system refuses to be asked (EINVAL).
    if (partial == partial.root_path()) continue;
    if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    throw std::runtime_error("cannot create the data folder " + folder.string() + " (at " +
                             partial.string() + "): " + std::strerror(errno));
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    throw std::runtime_error("the data folder " + folder.string() + " is not a folder");
  }
}

// XDG_PICTURES_DIR from the environment or from the user-dirs file; empty when not set.
std::filesystem::path XdgPictures() {
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return env;
  std::filesystem::path home;
  try {
    home = HomeFolder();
  } catch (const std::exception&) {
    return {};
  }
  // Read as every input is: a device or a FIFO in its place must not hold the start.
  const std::filesystem::path file = home / ".config" / "user-dirs.dirs";
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = ReadFileIfExists(file, kMaxUserDirsBytes);
  } catch (const std::exception& e) {
    Log::Warning("Pictures folder not read from the desktop's settings: {}", e.what());
  }
  if (!bytes) return {};
  std::istringstream dirs(std::string(bytes->begin(), bytes->end()));
  std::string line;
  while (std::getline(dirs, line)) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
    if (!value.empty() && value[0] == '/' && value != home.string() && value != home.string() + "/")
      return value;
  }
  return {};
}

}  // namespace

bool DataFolderWasChosen() { return !State().chosen.empty(); }

std::filesystem::path PicturesFolder() {
  std::filesystem::path folder;
  if (!DataFolderWasChosen()) {
    const std::filesystem::path pictures = XdgPictures();
    if (!pictures.empty()) folder = pictures / "Zandrel";
  }
  if (folder.empty()) folder = DataFolder() / "screenshots";
  CreateFolders(folder);
  return folder;
}

void SetDataFolder(const std::filesystem::path& folder) {
  // Replacing the whole state also clears the ready path, which makes the next DataFolder call
  // resolve and create the folder again.
  State() = FolderState{folder.empty() ? folder : std::filesystem::absolute(folder), {}};
}

const std::filesystem::path& DataFolder() {
  FolderState& state = State();
  if (state.ready.empty()) {
    std::filesystem::path folder =
        (state.chosen.empty() ? DefaultFolder() : state.chosen).lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path())
      folder = folder.parent_path();  // "a/b/" -> "a/b"
    CreateFolders(folder);
    state.ready = std::move(folder);
  }
  return state.ready;
}

}  // namespace engine
