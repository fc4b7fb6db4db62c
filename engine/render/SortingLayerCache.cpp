/*
 * Remembers the last name asked for and its index, so repeated calls with that name skip the
 * settings lookup and the warning.
 */
#include "engine/render/SortingLayerCache.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/data/ProjectSettings.h"

namespace engine {

int SortingLayerCache::Resolve(const std::string& name, const char* owner,
                               const GameObject& object) {
  if (resolved_ && name_ == name) return index_;
  const auto& settings = ProjectSettings::Get();
  name_ = name;
  resolved_ = true;
  index_ = settings.SortingLayerIndex(name);
  if (index_ < 0) {
    Log::Warning("{} on '{}': unknown sorting layer '{}', drawn on 'Default'", owner, object.path(),
                 name);
    // If "Default" is missing too, its negative index becomes 0, so callers get no negative index.
    index_ = std::max(0, settings.SortingLayerIndex("Default"));
  }
  return index_;
}

}  // namespace engine
