#include "game/enemies/EnemyGroupTemplate.h"

#include <string>

namespace engine {
namespace {

float NumberOr(const nlohmann::json& component, const char* key, const std::string& name,
               LoadContext& ctx) {
  auto it = component.find(key);
  if (it == component.end()) return 0;
  if (!it->is_number())
    ctx.Fail("group template '" + name + "': EnemyGroup." + key + " is not a number");
  return it->get<float>();
}

}  // namespace

void FieldReader<game::EnemyGroupTemplate>::Read(game::EnemyGroupTemplate& out,
                                                 const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail(std::string("expected a group template name, got ") + JsonKind(j));
  FieldReader<std::shared_ptr<Template>>::Read(out.prefab, j, ctx);
  const std::string name = j.get<std::string>();
  const nlohmann::json& root = out.prefab->json();
  if (auto components = root.find("components"); components != root.end() && components->is_array())
    for (const nlohmann::json& c : *components)
      if (c.is_object() && c.value("type", "") == "EnemyGroup") {
        out._lenght = NumberOr(c, "_lenght", name, ctx);
        out._spawnHeight = NumberOr(c, "_spawnHeight", name, ctx);
        return;
      }
  ctx.Fail("group template '" + name + "' has no EnemyGroup on its root object");
}

}  // namespace engine
