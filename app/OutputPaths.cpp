/*
 * Finds clashes by comparing the files themselves, not the spelling of their paths. Both public
 * functions build the same tables of flags and paths from the options, skip the empty ones and
 * return a message for the first clash found. One compares the flags with each other, the other
 * compares each screenshot line with the flags.
 */
#include "app/OutputPaths.h"

#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <sys/stat.h>

#include "engine/core/ShownPath.h"

namespace app {
namespace {

// Points into the Options it was built from, which must outlive it. The address also tells which
// option an entry stands for.
struct NamedFile {
  const char* flag;
  const std::string* path;
};

// Devices and FIFOs are streams, not files to lose: /dev/null may take every output.
bool SameRegularFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  const bool hasA = ::stat(a.c_str(), &sa) == 0, hasB = ::stat(b.c_str(), &sb) == 0;
  // stat follows links, so a link and its target, or two hard links, show the same device and
  // inode. Both numbers are compared because inodes repeat across file systems.
  if (hasA && hasB) return S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (hasA || hasB) return false;
  // Neither exists yet (two outputs): the same name once "." and ".." and links are resolved.
  std::error_code ec1, ec2;
  // Made absolute first, since weakly_canonical can leave a relative path relative when none of it
  // exists. In /work, "out/../run.json" and "run.json" both become /work/run.json. Names that
  // cannot be resolved count as different.
  const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec1), ec1);
  const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec2), ec2);
  return !ec1 && !ec2 && ca == cb;
}

std::string Quoted(const NamedFile& f) {
  return fmt::format("{} '{}'", f.flag, engine::ShownPath(*f.path));
}

using Inputs = std::array<NamedFile, 3>;
using Outputs = std::array<NamedFile, 3>;

Inputs InputsOf(const Options& o) {
  return {{{"--script", &o.scriptFile},
           {"--replay", &o.replayFile},
           {"--autopilot-controls", &o.autopilotControls}}};
}
Outputs OutputsOf(const Options& o) {
  return {{{"--summary", &o.summaryFile}, {"--record", &o.recordFile}, {"--log", &o.logFile}}};
}

// The input `path` names, if any. A replay is also the script: it is named once.
const NamedFile* InputNamed(const Options& o, const Inputs& inputs, const std::string& path) {
  // When both options hold the same path, the --script entry is passed over and the message names
  // --replay.
  for (const NamedFile& in : inputs)
    if (!in.path->empty() && !(in.path == &o.scriptFile && o.scriptFile == o.replayFile) &&
        SameRegularFile(path, *in.path))
      return &in;
  return nullptr;
}

}  // namespace

std::string OutputPathClash(const Options& o) {
  const Inputs inputs = InputsOf(o);
  const Outputs outputs = OutputsOf(o);
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    const NamedFile& out = outputs[i];
    if (out.path->empty()) continue;
    if (const NamedFile* in = InputNamed(o, inputs, *out.path))
      return fmt::format("{} names the same file as {}: it would be emptied before it is read",
                         Quoted(out), Quoted(*in));
    // Starting at i + 1 compares each pair once: summary with record, summary with log, record
    // with log.
    for (std::size_t j = i + 1; j < std::size(outputs); ++j)
      if (!outputs[j].path->empty() && SameRegularFile(*out.path, *outputs[j].path))
        return fmt::format("{} and {} name the same file: one would overwrite the other",
                           Quoted(out), Quoted(outputs[j]));
  }
  return {};
}

std::string ScreenshotPathClash(const Options& o,
                                const std::vector<engine::ScriptAction>& actions) {
  const Inputs inputs = InputsOf(o);
  const Outputs outputs = OutputsOf(o);
  for (const engine::ScriptAction& a : actions) {
    if (a.kind != engine::ScriptAction::Kind::Screenshot) continue;
    const std::string where = fmt::format("{}:{}: screenshot '{}'", engine::ShownPath(o.scriptFile),
                                          a.line, engine::ShownPath(a.path));
    if (const NamedFile* in = InputNamed(o, inputs, a.path))
      return fmt::format("{} names the same file as {}: it would be overwritten", where,
                         Quoted(*in));
    // Works whether or not the outputs have been created: existing files are matched by inode, two
    // missing ones by resolved name.
    for (const NamedFile& out : outputs)
      if (!out.path->empty() && SameRegularFile(a.path, *out.path))
        return fmt::format("{} names the same file as {}: one would overwrite the other", where,
                           Quoted(out));
  }
  return {};
}

}  // namespace app
