/*
 * Loads a service's template and turns both ways of failing, an exception and a null result, into
 * a logged error and a null return, so InstantiateService has one case to test.
 */
#include "game/services/ServiceFromResource.h"

#include <exception>

#include "engine/core/data/Resources.h"

namespace game {

std::shared_ptr<engine::Template> LoadServiceTemplate(const std::string& service,
                                                      const std::string& resource) {
  try {
    if (auto tmpl = engine::Resources::Load<engine::Template>(resource)) return tmpl;
    engine::Log::Error("{}: resource '{}' is not an object template", service, resource);
  } catch (const std::exception& e) {
    engine::Log::Error("{}: cannot load resource '{}': {}", service, resource, e.what());
  }
  return nullptr;
}

}  // namespace game
