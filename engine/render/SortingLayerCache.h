// A sorting layer name resolved to its index in the project settings once per name; an unknown
// name counts as "Default" and is reported once, naming the object.
#pragma once

#include <string>

namespace engine {

class GameObject;

class SortingLayerCache {
 public:
  // `owner` names the component in the report ("SpriteRenderer").
  int Resolve(const std::string& name, const char* owner, const GameObject& object);

 private:
  std::string name_;
  int index_ = 0;
  bool resolved_ = false;
};

}  // namespace engine
