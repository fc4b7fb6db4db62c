/*
 * Turns a template name in the data into an EnemyGroupTemplate: it resolves the template, then
 * copies length and spawn height from the EnemyGroup on its root.
 */
#include "game/enemies/EnemyGroupTemplate.h"

#include <string>

#include "game/enemies/EnemyGroup.h"

namespace engine {

void FieldReader<game::EnemyGroupTemplate>::Read(game::EnemyGroupTemplate& out,
                                                 const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail(std::string("expected a group template name, got ") + JsonKind(j));
  FieldReader<std::shared_ptr<Template>>::Read(out.prefab, j, ctx);
  // A scratch component that only receives the root's data; it is attached to no object and ends
  // with this call.
  game::EnemyGroup group;
  bool found = false;
  try {
    found = out.prefab->ReadRootComponent(group);
  } catch (const LoadError& e) {
    // The group's own file and line, then where the table names it.
    throw LoadError(std::string(e.what()) + " (group template named by " + ctx.Where() + ")");
  }
  if (!found)
    ctx.Fail("group template '" + j.get<std::string>() + "' has no EnemyGroup on its root object");
  out._lenght = group._lenght;
  out._spawnHeight = group._spawnHeight;
}

}  // namespace engine
