/*
 * Checks the order in which object trees are flattened into lists: depth first, each parent ahead
 * of its children and siblings in scene order. The results are compared by name.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "game/ui/FindingUtility.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

std::vector<std::string> Names(const std::vector<engine::GameObject*>& objects) {
  std::vector<std::string> names;
  for (const engine::GameObject* o : objects) names.push_back(o->name());
  return names;
}

class FindingUtilityTest : public GameTest {};

TEST_F(FindingUtilityTest, ParentsComeBeforeTheirChildrenInactiveOnesIncluded) {
  Scene("Tree", R"([
    {"name": "A", "children": [{"name": "A1", "active": false, "children": [{"name": "A1a"}]},
                               {"name": "A2"}]},
    {"name": "B", "active": false}])");
  world->scenes().LoadSceneNow("Tree");
  // The starting object comes first. The inactive A1 is still entered, so A1a precedes A2; B lies
  // outside A and turns up only in the whole-scene search.
  EXPECT_EQ(Names(game::FindingUtility::FindObjectsInChildren(*world->FindByPath("A"))),
            (std::vector<std::string>{"A", "A1", "A1a", "A2"}));
  EXPECT_EQ(Names(game::FindingUtility::FindAllSceneObjectsIncludingInactive(*world)),
            (std::vector<std::string>{"A", "A1", "A1a", "A2", "B"}));
}

}  // namespace
}  // namespace game_test
