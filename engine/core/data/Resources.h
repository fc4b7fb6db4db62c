// Resources loaded by name from assets/resources/: a template (an object tree to instantiate) or
// a data asset of a registered type ({"type": "SaveConfig", ...fields}). Callers test the type.
#pragma once

#include <memory>
#include <string>

#include "engine/core/data/Asset.h"

namespace engine {

namespace Resources {
// Throws LoadError when the resource is missing or bad.
std::shared_ptr<Asset> Load(const std::string& name);
template <class T>
std::shared_ptr<T> Load(const std::string& name) {
  return std::dynamic_pointer_cast<T>(Load(name));
}
}  // namespace Resources

}  // namespace engine
