// Where the loader is while it reads a file, so that every error names the file, the line, the
// object path and the field; and the references to resolve once the whole file is built.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Errors.h"

namespace engine {

class Asset;
class GameObject;
class World;

// Line (1-based) of the value at a JSON pointer in `text`, or 0 when it cannot be found.
int JsonLineOf(const std::string& text, const std::string& pointer);
// Line of a byte offset.
int LineOfOffset(const std::string& text, std::size_t offset);
// Parses `text` (read from `file`); throws LoadError with the file and line of a syntax error.
nlohmann::json ParseJson(const std::string& text, const std::string& file);
// Data files are a few kilobytes; anything above this is refused rather than read.
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;
// Reads a whole file; throws LoadError naming it when it is missing, cannot be read, is not a
// regular file or is larger than kMaxDataFileBytes.
std::string ReadTextFile(const std::string& path);

class LoadContext {
 public:
  LoadContext(std::string file, std::shared_ptr<const std::string> text)
      : LoadContext(std::make_shared<const std::string>(std::move(file)), std::move(text)) {}
  // The file's name shared (a template's, read again for every clone).
  LoadContext(std::shared_ptr<const std::string> file, std::shared_ptr<const std::string> text)
      : source_{std::move(file), std::move(text), {}} {}

  std::string pointer;     // JSON pointer of the value being read
  std::string objectPath;  // "Root/Child" of the object being built
  std::string component;   // type name of the component being read
  std::string field;       // field being read (dotted for nested records: "Parameters.Gravity")

  // Who uses the file being read: "template 'T', used by scenes/Game.json:12, object 'A'" (nested
  // templates: the chain, innermost first). Written out only when an error names it: a template is
  // read again for every clone, and finding the user's line scans the user's whole file.
  class UsedBy {
   public:
    UsedBy() = default;
    // Template `made`'s part of the object at `objectPath`, used at `usedAt` of `file`. (The
    // template itself is kept, not a copy of its name: links are made for every clone.)
    static UsedBy Template(std::shared_ptr<const Asset> made,
                           std::shared_ptr<const std::string> file,
                           std::shared_ptr<const std::string> text, std::string usedAt,
                           const std::string& objectPath, UsedBy outer);
    // The overrides of template `made`, in the file `outer` names.
    static UsedBy Override(std::shared_ptr<const Asset> made, UsedBy outer);
    bool empty() const { return !link_; }
    std::string Text() const;

   private:
    struct Link;
    std::shared_ptr<const Link> link_;
  };

  // The file being read and, while a template's part of an object is read, who uses it.
  struct Source {
    std::shared_ptr<const std::string> file;  // shared: sources are copied for every layer
    std::shared_ptr<const std::string> text;
    UsedBy usedBy;
  };

  const std::string& file() const { return *source_.file; }
  const Source& source() const { return source_; }
  // Throws LoadError: "<file>:<line>: object '<path>', component '<type>', field '<field>'
  // (template 'T', used by <file>:<line>, object '<path>'): <what>".
  [[noreturn]] void Fail(const std::string& what) const;
  std::string Where() const;

  // Object references are resolved after the whole file is built, against its roots. Where each
  // was read (pointer, objectPath, component and field, one after another) is kept in one text
  // of the context's rather than in strings of its own: every clone of a template records its
  // references anew.
  struct Fixup {
    std::string path;
    std::size_t placeAt;  // in the context's places
    std::size_t pointerSize, objectPathSize, componentSize, fieldSize;
    std::function<void(GameObject* target, const LoadContext& ctx)> apply;
    Source source;
  };
  std::vector<Fixup> fixups;
  // Records a reference to `path` read here, resolved later by `apply`.
  void AddFixup(std::string path, std::function<void(GameObject*, const LoadContext&)> apply);
  // Puts back where `f` was read (its source aside), to resolve it or name it in an error.
  void EnterFixup(const Fixup& f);
  // Forgets the fixups from `first` on.
  void DropFixups(std::size_t first);
  World* world = nullptr;
  // Building a scene's own objects (not a clone made later): validators may check the assets they
  // name now, so a bad one is a load error of the scene instead of a fault at the first draw.
  bool sceneObjects = false;

  // Keeps the location while a nested value is read. Only the length is kept: whatever sets the
  // pointer anew inside a scope puts it back before the scope ends (TemplateScope, the builder's
  // layers), or throws.
  class Scope {
   public:
    Scope(LoadContext& c, std::string_view key) : c_(c), size_(c.pointer.size()) {
      c.pointer += '/';
      c.pointer += key;
    }
    ~Scope() {
      if (c_.pointer.size() > size_) c_.pointer.resize(size_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& c_;
    std::size_t size_;
  };

  // Reads the part of an object that comes from its template `made` in the template's own file
  // (`pointer` is where the template's object sits there), naming the object being read, at
  // `usedAt` in the current file, as its user.
  class TemplateScope {
   public:
    TemplateScope(LoadContext& c, std::shared_ptr<const Asset> made, std::string usedAt,
                  std::shared_ptr<const std::string> file, std::shared_ptr<const std::string> text,
                  std::string pointer);
    ~TemplateScope();
    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;

   private:
    LoadContext& c_;
    Source source_;
    std::string pointer_;
  };
  // Puts back a source recorded earlier (a reference resolved after its template was read).
  void SetSource(Source source) { source_ = std::move(source); }

 private:
  Source source_;
  std::string places_;  // the fixups' locations, in their order
};

}  // namespace engine
