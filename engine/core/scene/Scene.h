// A loaded scene: its name and its root objects in file order.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
  std::string name;
  int handle = 0;
  int buildIndex = -1;
  bool isLoaded = false;
  std::vector<GameObject*> roots;
};

}  // namespace engine
