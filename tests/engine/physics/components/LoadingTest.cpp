/*
 * Tests that colliders and bodies can be built from JSON, that a bad value is reported usefully,
 * and that physics notices moved objects without taking over the world's move handler. Build turns
 * a JSON string into a template and then into an object in the test's world. The tests read the
 * components back or ask the physics queries, which shows that the loaded values reached the
 * simulation as well.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Registry.h"
#include "engine/core/data/Template.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {
namespace {

class LoadingTest : public testing_support::WorldTest {
 protected:
  // The physics types are registered before a test builds anything, since the JSON refers to
  // components by type name.
  LoadingTest() { engine::RegisterPhysicsTypes(engine::Registry::Get()); }
  engine::GameObject& Build(const std::string& json) {
    auto text = std::make_shared<const std::string>(json);
    engine::Template tmpl("crate.json", text, nlohmann::json::parse(*text), "");
    return tmpl.Build(*world, nullptr, nullptr, {});
  }
};

TEST_F(LoadingTest, CollidersAndBodiesComeFromData) {
  engine::GameObject& crate =
      Build(R"({"name": "crate", "layer": "Ground", "position": [2, 3], "components": [
      {"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 0.5], "isTrigger": true},
      {"type": "EdgeCollider2D", "points": [[0, 0], [2, 1]]},
      {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5, "velocity": [1, 0]}]})");
  auto box = crate.GetComponent<engine::BoxCollider2D>();
  EXPECT_TRUE(box->isTrigger());
  // The object's position (2, 3) plus the offset (0, 0.5) gives the centre; the extents are half
  // of the size (2, 1).
  EXPECT_EQ(box->bounds().center, Vector2(2, 3.5f));
  EXPECT_EQ(box->bounds().extents, Vector2(1, 0.5f));
  EXPECT_EQ(crate.GetComponent<engine::EdgeCollider2D>()->points().size(), 2u);
  auto body = crate.GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Kinematic);
  EXPECT_EQ(body->gravityScale(), 0.5f);
  // The object also has an edge collider, but the box is the one the body uses.
  EXPECT_EQ(body->bodyCollider(), box.get());
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2, 3.5f}, Mask({"Ground"})), box.get());
}

TEST_F(LoadingTest, ABadBodyTypeNamesTheFileObjectAndField) {
  try {
    Build(R"({"name": "crate", "components": [{"type": "Rigidbody2D", "bodyType": "Floaty"}]})");
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("crate.json"), std::string::npos) << what;
    EXPECT_NE(what.find("field 'bodyType'"), std::string::npos) << what;
    EXPECT_NE(what.find("Floaty"), std::string::npos) << what;
  }
  // The failed build must not leave a partly built crate in the world.
  EXPECT_EQ(world->FindByPath("crate"), nullptr);
}

TEST_F(LoadingTest, AnEarlierMoveHandlerKeepsBeingCalled) {
  int moves = 0;
  // Installed before the first collider exists, so the physics side has to keep this handler when
  // it starts listening for moves.
  world->onObjectMoved = [&moves](engine::GameObject&) { ++moves; };
  engine::GameObject& box = Box(*world, "box", {0, 0}, {1, 1});
  // Box sets a position itself and may already have raised the count, so the test compares with
  // the count from here.
  const int before = moves;
  box.transform().SetPosition({5, 0});
  EXPECT_EQ(moves, before + 1);
  // There is no step between the move and this query, so the collider has to follow its object at
  // once.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 0}),
            box.GetComponent<engine::BoxCollider2D>().get());
}

}  // namespace
}  // namespace physics_test
