/*
 * Resolves a group template by name, then fills a temporary EnemyGroup from the template's root
 * and keeps just its two placement numbers.
 */
#include "game/enemies/EnemyGroupTemplate.h"

#include <string>

#include "game/enemies/EnemyGroup.h"

namespace engine {

void FieldReader<game::EnemyGroupTemplate>::Read(game::EnemyGroupTemplate& out,
                                                 const nlohmann::json& j, LoadContext& ctx) {
  // Checked first because j.get<std::string>() in the later message needs a string.
  if (!j.is_string()) ctx.Fail(std::string("expected a group template name, got ") + JsonKind(j));
  FieldReader<std::shared_ptr<Template>>::Read(out.prefab, j, ctx);
  game::EnemyGroup group;
  if (!out.prefab->ReadRootComponent(group))
    ctx.Fail("group template '" + j.get<std::string>() + "' has no EnemyGroup on its root object");
  out._lenght = group._lenght;
  out._spawnHeight = group._spawnHeight;
}

}  // namespace engine
