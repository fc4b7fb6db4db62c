/*
 * Finds sprite sheets by scanning the raw text of JSON files for string literals, without parsing
 * their structure. The constructor lists the asset folders once; Of then walks breadth first from
 * one file, matching each string against those lists and queueing the files it names.
 */
#include "engine/render/detail/SheetNames.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <system_error>

#include "engine/core/data/LoadContext.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every "<folder>/<relative path without .json>" of the JSON files under `folder`.
void ListJson(const fs::path& folder, std::vector<std::pair<std::string, fs::path>>& out) {
  std::error_code ec;
  // Errors go to ec, so a missing folder or a failed step ends the listing without an exception.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    // The name leaves out the listed folder: templates/enemy/bat.json gives "enemy/bat".
    fs::path rel = it->path().lexically_relative(folder);
    rel.replace_extension();
    out.emplace_back(rel.generic_string(), it->path());
  }
}

// Calls `f` with the body of every string literal of a JSON text (escapes left as they are: names
// hold none).
template <class F>
void ForEachString(std::string_view text, F&& f) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    // Stepping two characters at a backslash keeps an escaped quote from ending the string.
    const std::size_t start = ++i;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    if (i <= text.size()) f(text.substr(start, std::min(i, text.size()) - start));
  }
}

}  // namespace

SheetNames::SheetNames(const fs::path& assets) : assets_(assets) {
  std::vector<std::pair<std::string, fs::path>> sprites;
  ListJson(assets / "sprites", sprites);
  for (auto& [name, file] : sprites)
    if (name.find('/') == std::string::npos) sheets_.insert(name);
  for (const char* folder : {"templates", "animators", "resources"})
    ListJson(assets / folder, named_);
  // Of's binary search needs this order, which also puts equal names side by side.
  std::sort(named_.begin(), named_.end());
}

std::vector<std::string> SheetNames::Of(const fs::path& file) const {
  std::vector<std::string> found;
  // Files that name each other would be queued forever without this set.
  std::set<fs::path> visited{file};
  std::deque<fs::path> queue{file};
  while (!queue.empty()) {
    std::string text;
    try {
      // A failed read leaves text empty, so the file adds nothing.
      text = ReadTextFile(queue.front().string());
    } catch (const std::exception&) {
    }
    queue.pop_front();
    ForEachString(text, [&](std::string_view s) {
      if (const auto slash = s.find('/'); slash != std::string_view::npos) {
        const std::string_view sheet = s.substr(0, slash);
        if (sheets_.count(sheet) && std::find(found.begin(), found.end(), sheet) == found.end())
          found.emplace_back(sheet);
      }
      // Several folders may hold a file of that name: each is followed.
      auto it = std::lower_bound(named_.begin(), named_.end(), s,
                                 [](const auto& e, std::string_view v) { return e.first < v; });
      for (; it != named_.end() && it->first == s; ++it)
        if (visited.insert(it->second).second) queue.push_back(it->second);
    });
  }
  return found;
}

}  // namespace engine
