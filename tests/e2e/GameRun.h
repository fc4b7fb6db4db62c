// Runs of the real zandrel executable, as a player or CI starts it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace visible_test {

struct RunResult {
  int code;
  std::string output;
};

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// `prefix` goes before the executable (e.g. a wrapper that starts an X server).
inline RunResult RunGame(const std::string& prefix, const std::string& args,
                         const std::filesystem::path& dir) {
  const auto out = dir / "output.txt";
  const std::string cmd = prefix + "'" + ZANDREL_EXE + "' --data-dir '" + (dir / "data").string() +
                          "' " + args + " > '" + out.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out)};
}

inline std::filesystem::path WriteScript(const std::filesystem::path& dir,
                                         const std::string& text) {
  const auto file = dir / "script.txt";
  std::ofstream(file) << text;
  return file;
}

}  // namespace visible_test
