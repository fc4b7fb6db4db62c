/*
 * Turns a place in a JSON file into readable error text, and keeps references to resolve later
 * together with the place each was read. Fail builds its message from the context's current
 * pointer, object, component and field, and only then scans the source text with Locator to find
 * the line. TemplateScope switches the context to another file for a while and chains the previous
 * one as its user. AddFixup stores a reference's location and source, EnterFixup brings the
 * location back, and DropFixups cuts off the newest ones, so the stored locations must stay in the
 * order of the fixups.
 */
#include "engine/core/data/LoadContext.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/ReadFile.h"
#include "engine/core/ShownPath.h"
#include "engine/core/data/Asset.h"

namespace engine {

int LineOfOffset(const std::string& text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

namespace {

// Walks well-formed JSON text and reports the line where the value at `pointer` starts.
class Locator {
 public:
  Locator(const std::string& t, const std::string& target) : t_(t), target_(target) {}
  int Find() {
    SkipWs();
    Value("");
    return found_;
  }

 private:
  void SkipWs() {
    // Every read of the text is guarded by a bounds test, here and below, because `i_` may run
    // past the end when the text is cut short.
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
      ++i_;
  }
  std::string String() {
    std::string out;
    ++i_;  // opening quote
    while (i_ < t_.size() && t_[i_] != '"') {
      // Taking the backslash and the next character together keeps an escaped quote from ending
      // the string early.
      if (t_[i_] == '\\' && i_ + 1 < t_.size()) {
        out += t_[i_ + 1];
        i_ += 2;
      } else {
        out += t_[i_++];
      }
    }
    ++i_;
    return out;
  }
  // Writes a key the way a JSON pointer spells it, so that a slash inside a key is not taken for a
  // new level: "a/b~" becomes "a~1b~0".
  static std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
    return out;
  }
  // The walk recurses once per level of the target's path; past this many levels it stops at the
  // deepest value reached, whose line is then as near as the error gets (data nested that deep is
  // itself the error, and a sanitizer build's stack holds no more).
  static constexpr int kMaxDepth = 256;

  void Value(const std::string& here, int depth = 0) {
    // A non-zero `found_` also serves as the stop signal: each enclosing loop tests it and the
    // whole recursion unwinds without reading on.
    if (found_ || i_ >= t_.size()) return;
    if (here == target_ || depth == kMaxDepth) {
      found_ = LineOfOffset(t_, i_);
      return;
    }
    // A plain prefix test decides whether to descend. It may let in a sibling, as "/a" is a prefix
    // of "/ab/c", but nothing under "/a/" can equal that target, so this costs time and not
    // correctness. Other values are skipped without building paths.
    const bool onPath = target_.compare(0, here.size(), here) == 0;
    char c = t_[i_];
    if (c == '{') {
      ++i_;
      SkipWs();
      // Either closing bracket ends the list, so that broken text cannot stall the walk.
      while (i_ < t_.size() && t_[i_] != '}' && t_[i_] != ']' && !found_) {
        std::string key = String();
        SkipWs();
        ++i_;  // colon
        SkipWs();
        if (onPath)
          Value(here + "/" + Escape(key), depth + 1);
        else
          Skip();
        SkipWs();
        if (i_ < t_.size() && t_[i_] == ',') ++i_;
        SkipWs();
      }
      ++i_;
    } else if (c == '[') {
      ++i_;
      SkipWs();
      int index = 0;
      while (i_ < t_.size() && t_[i_] != ']' && t_[i_] != '}' && !found_) {
        if (onPath)
          Value(here + "/" + std::to_string(index++), depth + 1);
        else
          Skip();
        SkipWs();
        if (i_ < t_.size() && t_[i_] == ',') ++i_;
        SkipWs();
      }
      ++i_;
    } else {
      Skip();
    }
  }
  void Skip() {
    if (i_ >= t_.size()) return;
    char c = t_[i_];
    if (c == '"') {
      String();
    } else if (c == '{' || c == '[') {
      int depth = 0;
      while (i_ < t_.size()) {
        char d = t_[i_];
        // Strings are consumed whole so that brackets inside them do not change the depth.
        // String() already stops after the closing quote, hence no further step forward.
        if (d == '"') {
          String();
          continue;
        }
        if (d == '{' || d == '[') depth++;
        if (d == '}' || d == ']') {
          depth--;
          if (depth == 0) {
            ++i_;
            return;
          }
        }
        ++i_;
      }
    } else {
      while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '}' && t_[i_] != ']') ++i_;
    }
  }
  const std::string& t_;
  const std::string& target_;
  std::size_t i_ = 0;
  int found_ = 0;
};

}  // namespace

int JsonLineOf(const std::string& text, const std::string& pointer) {
  return Locator(text, pointer).Find();
}

nlohmann::json ParseJson(const std::string& text, const std::string& file) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw LoadError(fmt::format("{}:{}: broken JSON: {}", file,
                                LineOfOffset(text, e.byte > 0 ? e.byte - 1 : 0), e.what()));
  } catch (const nlohmann::json::exception& e) {  // a number too large for a double has no position
    throw LoadError(fmt::format("{}: broken JSON: {}", file, e.what()));
  }
}

std::string ReadTextFile(const std::string& path) {
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    // A missing file comes back as an empty optional and other failures as exceptions; both leave
    // here as LoadError.
    bytes = ReadFileIfExists(path, kMaxDataFileBytes);
  } catch (const std::runtime_error& e) {
    throw LoadError(e.what());
  }
  if (!bytes) throw LoadError(fmt::format("{}: file not found", ShownPath(path)));
  return std::string(bytes->begin(), bytes->end());
}

namespace {

// "<file>:<line>" of the value at `at`, or the file alone.
std::string Place(const std::string& file, const std::string* text, const std::string& at) {
  // Without the text, or when the pointer leads nowhere, the line stays 0 and only the file is
  // shown. The scan starts at the top of the text on each call.
  const int line = text ? JsonLineOf(*text, at) : 0;
  const std::string shown = ShownPath(file);
  return line > 0 ? fmt::format("{}:{}", shown, line) : shown;
}

}  // namespace

// One step in the chain of users, immutable once made, so copies of a UsedBy share it. An override
// link leaves the file, text and paths empty, and Text() does not read them for that kind. `made`
// must not be null, as its name is read without a test.
struct LoadContext::UsedBy::Link {
  bool isOverride;
  std::shared_ptr<const Asset> made;
  std::shared_ptr<const std::string> file, text;
  std::string usedAt, objectPath;
  UsedBy outer;
};

LoadContext::UsedBy LoadContext::UsedBy::Template(std::shared_ptr<const Asset> made,
                                                  std::shared_ptr<const std::string> file,
                                                  std::shared_ptr<const std::string> text,
                                                  std::string usedAt, const std::string& objectPath,
                                                  UsedBy outer) {
  UsedBy u;
  u.link_ =
      std::make_shared<const Link>(Link{false, std::move(made), std::move(file), std::move(text),
                                        std::move(usedAt), objectPath, std::move(outer)});
  return u;
}

LoadContext::UsedBy LoadContext::UsedBy::Override(std::shared_ptr<const Asset> made, UsedBy outer) {
  UsedBy u;
  u.link_ =
      std::make_shared<const Link>(Link{true, std::move(made), {}, {}, {}, {}, std::move(outer)});
  return u;
}

// Recurses outwards through `outer`, joining the steps with "; ", for example "overrides template
// 'A'; template 'B', used by x.json:3, object 'Root'".
std::string LoadContext::UsedBy::Text() const {
  if (!link_) return {};
  const Link& l = *link_;
  const std::string& name = l.made->assetName();
  std::string text = l.isOverride ? fmt::format("overrides template '{}'", name)
                                  : fmt::format("template '{}', used by {}", name,
                                                Place(*l.file, l.text.get(), l.usedAt));
  if (!l.isOverride && !l.objectPath.empty()) text += fmt::format(", object '{}'", l.objectPath);
  if (!l.outer.empty()) text += "; " + l.outer.Text();
  return text;
}

std::string LoadContext::Where() const {
  std::string where = Place(*source_.file, source_.text.get(), pointer);
  if (!objectPath.empty()) where += fmt::format(": object '{}'", objectPath);
  if (!component.empty()) where += fmt::format(", component '{}'", component);
  if (!field.empty()) where += fmt::format(", field '{}'", field);
  if (!source_.usedBy.empty()) where += " (" + source_.usedBy.Text() + ")";
  return where;
}

// The initializers save the current source and pointer before the body replaces them. The object
// path, component and field are left alone, since the same object is still being built.
LoadContext::TemplateScope::TemplateScope(LoadContext& c, std::shared_ptr<const Asset> made,
                                          std::string usedAt,
                                          std::shared_ptr<const std::string> file,
                                          std::shared_ptr<const std::string> text,
                                          std::string pointer)
    : c_(c), source_(c.source_), pointer_(c.pointer) {
  // Must be built before `source_` is overwritten: it takes the outer file, text and chain from
  // there.
  UsedBy usedBy = UsedBy::Template(std::move(made), c.source_.file, c.source_.text,
                                   std::move(usedAt), c.objectPath, c.source_.usedBy);
  c.source_ = {std::move(file), std::move(text), std::move(usedBy)};
  c.pointer = std::move(pointer);
}

// Also runs while a LoadError passes through. The message is unaffected, because Fail has put the
// location into text before throwing.
LoadContext::TemplateScope::~TemplateScope() {
  c_.source_ = std::move(source_);
  c_.pointer = std::move(pointer_);
}

void LoadContext::Fail(const std::string& what) const { throw LoadError(Where() + ": " + what); }

void LoadContext::AddFixup(std::string path,
                           std::function<void(GameObject*, const LoadContext&)> apply) {
  // The four parts are appended without separators and told apart by their sizes alone. With
  // pointer "/a", object "Root", no component and field "f", the text grows by "/aRootf" and the
  // next fixup starts 7 characters later.
  const std::size_t at = places_.size();
  places_ += pointer;
  places_ += objectPath;
  places_ += component;
  places_ += field;
  // The source is stored too, because a TemplateScope active now will have ended by the time the
  // reference is resolved.
  fixups.push_back({std::move(path), at, pointer.size(), objectPath.size(), component.size(),
                    field.size(), std::move(apply), source_});
}

// Cuts the parts out in the order AddFixup appended them; changing one order without the other
// would mix up the fields. The source has to be set separately through SetSource.
void LoadContext::EnterFixup(const Fixup& f) {
  std::size_t at = f.placeAt;
  const auto take = [this, &at](std::string& out, std::size_t size) {
    out.assign(places_, at, size);
    at += size;
  };
  take(pointer, f.pointerSize);
  take(objectPath, f.objectPathSize);
  take(component, f.componentSize);
  take(field, f.fieldSize);
}

void LoadContext::DropFixups(std::size_t first) {
  if (first >= fixups.size()) return;
  // Has to come before the erase, which would destroy the entry that holds the start position.
  places_.resize(fixups[first].placeAt);  // theirs is the tail of the text
  fixups.erase(fixups.begin() + static_cast<std::ptrdiff_t>(first), fixups.end());
}

}  // namespace engine
