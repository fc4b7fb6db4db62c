#include "app/OutputPaths.h"

#include <filesystem>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <sys/stat.h>

#include "engine/core/ShownPath.h"

namespace app {
namespace {

struct NamedFile {
  const char* flag;
  const std::string* path;
};

// Devices and FIFOs are streams, not files to lose: /dev/null may take every output.
bool SameRegularFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  const bool hasA = ::stat(a.c_str(), &sa) == 0, hasB = ::stat(b.c_str(), &sb) == 0;
  if (hasA && hasB) return S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (hasA || hasB) return false;
  // Neither exists yet (two outputs): the same name once "." and ".." and links are resolved.
  std::error_code ec1, ec2;
  const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec1), ec1);
  const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec2), ec2);
  return !ec1 && !ec2 && ca == cb;
}

std::string Quoted(const NamedFile& f) {
  return fmt::format("{} '{}'", f.flag, engine::ShownPath(*f.path));
}

}  // namespace

std::string OutputPathClash(const Options& o) {
  const NamedFile inputs[] = {{"--script", &o.scriptFile},
                              {"--replay", &o.replayFile},
                              {"--autopilot-controls", &o.autopilotControls}};
  const NamedFile outputs[] = {
      {"--summary", &o.summaryFile}, {"--record", &o.recordFile}, {"--log", &o.logFile}};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    const NamedFile& out = outputs[i];
    if (out.path->empty()) continue;
    for (const NamedFile& in : inputs)
      // A replay is also the script: name it once.
      if (!in.path->empty() && !(in.path == &o.scriptFile && o.scriptFile == o.replayFile) &&
          SameRegularFile(*out.path, *in.path))
        return fmt::format("{} names the same file as {}: it would be emptied before it is read",
                           Quoted(out), Quoted(in));
    for (std::size_t j = i + 1; j < std::size(outputs); ++j)
      if (!outputs[j].path->empty() && SameRegularFile(*out.path, *outputs[j].path))
        return fmt::format("{} and {} name the same file: one would overwrite the other",
                           Quoted(out), Quoted(outputs[j]));
  }
  return {};
}

}  // namespace app
