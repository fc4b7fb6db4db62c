/*
 * Checks a web link and hands it to xdg-open, or to a new tab when built with Emscripten. OpenLink
 * asks Refusal first, logs a refused link through Printable, and goes on to start anything only
 * outside a headless run. A launcher set through SetLinkLauncher takes the place of both ways of
 * opening. Started children are remembered in a process-wide list, which the next StartDetached
 * call clears of those that have ended.
 */
#include "engine/platform/Links.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include <fmt/format.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

ProgramLauncher& Launcher() {
  static ProgramLauncher launcher;
  return launcher;
}

// The link as it may appear in a log line: control characters shown as \xHH.
std::string Printable(const std::string& url) {
  std::string out;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f)
      out += fmt::format("\\x{:02x}", u);
    else
      out += c;
  }
  return out;
}

// The casts matter: std::tolower is undefined for a negative char, which bytes from 0x80 up can
// be.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// Why `url` must not be opened, or nothing when it may.
std::optional<std::string> Refusal(const std::string& url) {
  if (url.empty()) return "the link is empty";
  if (std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
      })) {
    return "the link contains blanks or control characters";
  }
  std::size_t authorityStart;
  if (StartsWithNoCase(url, "https://"))
    authorityStart = 8;
  else if (StartsWithNoCase(url, "http://"))
    authorityStart = 7;
  else
    return "only http and https links are opened";
  const std::size_t authorityEnd = std::min(url.find_first_of("/?#", authorityStart), url.size());
  std::string_view authority(url.data() + authorityStart, authorityEnd - authorityStart);
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  if (authority.empty() || authority.front() == ':') return "the link has no host";
  return std::nullopt;
}

#ifndef __EMSCRIPTEN__
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

// With WNOHANG, waitpid gives 0 only for a child still running; an ended child gives its pid and
// an error -1, and both leave the list.
void ReapEnded() {
  auto& children = Children();
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                 children.end());
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
bool StartDetached(const std::vector<std::string>& argv) {
  Log::Warning("Cannot start {}: a browser page starts no programs", argv.empty() ? "" : argv[0]);
  return false;
}
#else

// True means the program was started, not that it succeeded: nothing waits for it here.
bool StartDetached(const std::vector<std::string>& argv) {
  ReapEnded();
  if (argv.empty()) return false;
  // These pointers borrow argv's strings, and the list must end in a null pointer.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so rc, not errno, is described.
  if (int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ); rc != 0) {
    Log::Warning("Cannot start {}: {}", argv[0], std::strerror(rc));
    return false;
  }
  Children().push_back(pid);
  return true;
}
#endif

// An empty launcher brings the built-in way back.
void SetLinkLauncher(ProgramLauncher launcher) { Launcher() = std::move(launcher); }

bool OpenLink(const std::string& url, bool headless) {
  if (std::optional<std::string> why = Refusal(url)) {
    Log::Warning("Refused to open the link \"{}\": {}", Printable(url), *why);
    return false;
  }
  // Comes after the check, so a bad link fails in a headless run too.
  if (headless) {
    Log::Info("Headless run: not opening the link {}", url);
    return true;
  }
#ifdef __EMSCRIPTEN__
  // A new tab, with no handle back to the game's page. The link passed the checks above.
  if (!Launcher()) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
  }
#endif
  const std::vector<std::string> argv{"xdg-open", url};
  const bool started = Launcher() ? Launcher()(argv) : StartDetached(argv);
  if (!started) Log::Warning("Cannot open the link {}: xdg-open did not start", url);
  return started;
}

}  // namespace engine
