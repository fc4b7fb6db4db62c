/*
 * Reads the difficulty table from a JSON list, one row at a time, and checks each row right after
 * reading it, then the table as a whole. RowName puts the row's index, name and threshold into the
 * messages, so a bad row can be found in the data.
 */
#include "game/enemies/DifficultyBlock.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {
namespace {

std::string RowName(std::size_t index, const game::DifficultyBlock& row) {
  return fmt::format("difficulty row {} ('{}', from score {})", index, row.difficultyName,
                     row.scoreForDifficulty);
}

}  // namespace

void FieldReader<std::vector<game::DifficultyBlock>>::Read(std::vector<game::DifficultyBlock>& out,
                                                           const nlohmann::json& j,
                                                           LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail(std::string("expected a list, got ") + JsonKind(j));
  out.clear();
  out.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope scope(ctx, std::to_string(i));
    FieldReader<game::DifficultyBlock>::Read(out[i], j[i], ctx);
    const game::DifficultyBlock& row = out[i];
    if (row.landedEnemies.empty())
      ctx.Fail(RowName(i, row) + " has no ground group in landedEnemies");
    // Placing a group advances the filled road by free space plus length. A smallest space of -8
    // with a 10-unit group gives 2 and passes; -12 gives -2 and fails.
    for (const game::EnemyGroupTemplate& group : row.landedEnemies)
      if (!(row.spawnLandedRange.x + group._lenght > 0))
        ctx.Fail(fmt::format(
            "{}: ground group '{}' is {} units long and the smallest free space is {}, so the "
            "spawner could never fill the road ahead",
            RowName(i, row), group.prefab->assetName(), group._lenght, row.spawnLandedRange.x));
  }
  // none_of is true for an empty list, so an empty table fails here too.
  if (std::none_of(out.begin(), out.end(),
                   [](const game::DifficultyBlock& row) { return row.scoreForDifficulty <= 0; }))
    ctx.Fail("no difficulty row applies from score 0: one needs a scoreForDifficulty of 0 or less");
}

}  // namespace engine
