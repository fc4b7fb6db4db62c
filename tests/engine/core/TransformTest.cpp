// Transform hierarchy: world and local values through a rotated, scaled parent, reparenting, and
// finding by path.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/World.h"

namespace core_test {
namespace {

using engine::Transform;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public CoreTest {
 protected:
  // At (10, 0), turned 90 degrees, scaled 2.
  Transform& parent = world->CreateGameObject("Parent").transform();
  TransformTest() {
    parent.SetPosition({10, 0});
    parent.SetRotation(90);
    parent.SetLocalScale({2, 2, 1});
  }
};

TEST_F(TransformTest, ChildWorldValuesGoThroughParentRotationAndScale) {
  Transform& child = world->CreateGameObject("Child", &parent).transform();
  child.SetLocalPosition({1, 0});
  child.SetLocalRotation(10);
  ExpectNear(child.position(), {10, 2, 0});
  EXPECT_FLOAT_EQ(child.rotation(), 100);
  ExpectNear(child.lossyScale(), {2, 2, 1});

  child.SetPosition({10, 4});
  ExpectNear(child.localPosition(), {2, 0, 0});
  child.SetRotation(0);
  EXPECT_FLOAT_EQ(child.localRotation(), -90);
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, -1})), {3, -1, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPositionUnlessAskedNot) {
  Transform& t = world->CreateGameObject("Loose").transform();
  t.SetPosition({5, 5});
  t.SetParent(&parent);
  ExpectNear(t.position(), {5, 5, 0});
  ExpectNear(t.localPosition(), {2.5f, 2.5f, 0});
  EXPECT_FLOAT_EQ(t.rotation(), 0);

  t.SetParent(nullptr);
  ExpectNear(t.position(), {5, 5, 0});
  ExpectNear(t.lossyScale(), {1, 1, 1});

  t.SetParent(&parent, false);
  ExpectNear(t.localPosition(), {5, 5, 0});
  ExpectNear(t.position(), {0, 10, 0});
  EXPECT_THROW(parent.SetParent(&t), std::invalid_argument);
}

TEST_F(TransformTest, FindWalksAPathOfChildNames) {
  Transform& a = world->CreateGameObject("A", &parent).transform();
  Transform& b = world->CreateGameObject("B", &a).transform();
  EXPECT_EQ(parent.Find("A"), &a);
  EXPECT_EQ(parent.Find("A/B"), &b);
  EXPECT_EQ(parent.Find("B"), nullptr);  // only direct paths
  EXPECT_EQ(parent.Find("A/Missing"), nullptr);
  EXPECT_EQ(parent.Find("A/B/"), nullptr);
  EXPECT_EQ(b.root(), &parent);
  EXPECT_EQ(b.gameObject().path(), "Parent/A/B");
}

}  // namespace
}  // namespace core_test
