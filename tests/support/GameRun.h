// Runs of the real zandrel executable, as a player or CI starts it: the one way every test that
// runs it starts it. ZANDREL_EXE, defined for each test executable, is the one built with it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace testing_support {

struct RunResult {
  int code;            // the exit code; -1 when the process did not exit by itself
  std::string output;  // stdout and stderr
};

// The whole file (empty when it cannot be read).
inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The executable, quoted for a shell command line (for tests that write their own scripts).
inline std::string GameCommand() { return std::string("'") + ZANDREL_EXE + "'"; }

// Runs the game through the shell with `--data-dir dir/data` and `args` (shell words), its output
// in dir/output.txt. `prefix` goes before the executable (environment settings, or a wrapper that
// starts an X server).
inline RunResult RunGame(const std::string& prefix, const std::string& args,
                         const std::filesystem::path& dir) {
  const auto out = dir / "output.txt";
  const std::string cmd = prefix + GameCommand() + " --data-dir '" + (dir / "data").string() +
                          "' " + args + " > '" + out.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out)};
}
inline RunResult RunGame(const std::string& args, const std::filesystem::path& dir) {
  return RunGame("", args, dir);
}

// Starts the game with `args` (no shell), its output discarded, for a test that waits for it or
// kills it; the process id, or -1.
inline pid_t StartGame(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(ZANDREL_EXE)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  return rc == 0 ? pid : -1;
}

// Writes a frame script to dir/script.txt.
inline std::filesystem::path WriteScript(const std::filesystem::path& dir,
                                         const std::string& text) {
  const auto file = dir / "script.txt";
  std::ofstream(file) << text;
  return file;
}

}  // namespace testing_support
