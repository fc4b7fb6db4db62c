// A template: the data of one object tree (a file in templates/ or resources/). Building it makes
// a fresh tree whose internal references point inside the new tree.
//
// An object made from a template ({"template": "T", ...}, a template's root included) may set
// name, tag, layer, active, position, rotation and scale, and override the tree's parts:
// - "components": [{"type": "SpriteRenderer", "sprite": "a"}] sets fields of the root's first
//   component of that type; "SpriteRenderer#1" the second (numbered as references number them);
// - "addComponents": [{"type": "Button", ...}] adds components to the root, after its own;
// - "children": an entry with a "path" ("Child/Grandchild") overrides that object of the tree the
//   same way (tag, layer, active, position, rotation, scale, components, addComponents,
//   children); any other entry is a new child, after the template's own.
// References in overrides resolve inside the clone, named as the template's own name them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/data/Asset.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;
class World;
struct Scene;

class Template : public Asset {
 public:
  // `object` is the root object's JSON; `pointer` where it sits in the file (for error lines).
  Template(std::string file, std::shared_ptr<const std::string> text, nlohmann::json object,
           std::string pointer);
  ~Template() override;
  static std::shared_ptr<Template> FromFile(const std::string& path, const std::string& name);

  // Builds the tree under `parent` (or as a root of `scene`, default the active one). `place` runs
  // once the tree is built and before any of its hooks. Throws LoadError; nothing is left behind.
  GameObject& Build(World& world, Scene* scene, Transform* parent,
                    const std::function<void(GameObject&)>& place) const;

  // Reads the fields this template sets on its root's component of out's registered type into
  // `out`, as building would (overrides included; object references are left unset), without
  // building anything.
  // False when the root has no such component. Throws LoadError on a bad value, KeyError when
  // out's type is not a registered component.
  bool ReadRootComponent(Behaviour& out) const;

  // Calls `visit` with the path (from this template's root) and the JSON of each component that
  // a tree built from this template would have, nested templates followed and their overrides
  // merged in, without building anything. Throws LoadError for a missing template or nesting past
  // the builder's bound.
  void ForEachComponent(const std::function<void(const std::string& objectPath,
                                                 const nlohmann::json& component)>& visit) const;

  const std::string& file() const { return *file_; }
  const std::shared_ptr<const std::string>& sharedFile() const { return file_; }
  const std::shared_ptr<const std::string>& text() const { return text_; }
  const std::string& pointer() const { return pointer_; }  // where json() sits in the file
  const nlohmann::json& json() const { return *object_; }

 private:
  std::shared_ptr<const std::string> file_;  // shared with the sources of every clone's build
  std::shared_ptr<const std::string> text_;
  std::unique_ptr<const nlohmann::json> object_;  // apart, so the header needs no json.hpp
  std::string pointer_;
};

// Builds every object of `objects` (a JSON list) as roots of `scene`, hooks after the whole list.
// `beforeHooks` runs once everything is built and before any hook (a scene replace tears the old
// scenes down there, so that bad data leaves them untouched). On LoadError nothing is left.
std::vector<GameObject*> BuildObjects(World& world, Scene* scene, const std::string& file,
                                      std::shared_ptr<const std::string> text,
                                      const nlohmann::json& objects, const std::string& pointer,
                                      const std::function<void()>& beforeHooks = {});

}  // namespace engine
