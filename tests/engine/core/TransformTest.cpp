// Transform hierarchy: world and local values through a rotated, scaled parent, reparenting, and
// finding by path.
#include <cmath>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/World.h"

namespace core_test {
namespace {

using engine::Transform;
using engine::Vector3;

// Compares each component with a tolerance, because turning by sine and cosine in floats leaves
// small errors.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public CoreTest {
 protected:
  // At (10, 0), turned 90 degrees, scaled 2.
  Transform& parent = world->CreateGameObject("Parent").transform();
  // The parent has no parent itself, so its world position and rotation are also its local ones.
  // The base class has already made world when the reference above is initialized.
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
  // Scale comes first, then rotation, then the offset: (1, 0) becomes (2, 0), turns by 90 degrees
  // into (0, 2), and lands at (10, 2).
  ExpectNear(child.position(), {10, 2, 0});
  EXPECT_FLOAT_EQ(child.rotation(), 100);
  ExpectNear(child.lossyScale(), {2, 2, 1});

  child.SetPosition({10, 4});
  // The same path backwards: (10, 4) minus (10, 0) is (0, 4), turned back it is (4, 0), and halved
  // it is (2, 0).
  ExpectNear(child.localPosition(), {2, 0, 0});
  child.SetRotation(0);
  EXPECT_FLOAT_EQ(child.localRotation(), -90);
  // TransformPoint takes (3, -1) to (12, 6), and the inverse has to bring it back.
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, -1})), {3, -1, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPositionUnlessAskedNot) {
  Transform& t = world->CreateGameObject("Loose").transform();
  t.SetPosition({5, 5});
  t.SetParent(&parent);
  ExpectNear(t.position(), {5, 5, 0});
  // World (5, 5) lies at (-5, 5) from the parent. Turned back by 90 degrees that is (5, 5), and
  // halved it is (2.5, 2.5).
  ExpectNear(t.localPosition(), {2.5f, 2.5f, 0});
  EXPECT_FLOAT_EQ(t.rotation(), 0);

  t.SetParent(nullptr);
  ExpectNear(t.position(), {5, 5, 0});
  // Leaving the scaled parent must not leave its factor of 2 behind in the object.
  ExpectNear(t.lossyScale(), {1, 1, 1});

  t.SetParent(&parent, false);
  ExpectNear(t.localPosition(), {5, 5, 0});
  // With false the local (5, 5) is kept and the world place moves: doubled to (10, 10), turned to
  // (-10, 10), then shifted by 10 to (0, 10).
  ExpectNear(t.position(), {0, 10, 0});
  // t is now a child of parent, so this would close a loop in the hierarchy.
  EXPECT_THROW(parent.SetParent(&t), std::invalid_argument);
}

// World values are cached; every change above an object must reach it, however deep, whether or
// not it was read since. Each step changes one level and checks every level against the values
// computed from the local ones.
TEST_F(TransformTest, CachedWorldValuesFollowEveryChangeAbove) {
  Transform& mid = world->CreateGameObject("Mid", &parent).transform();
  Transform& leaf = world->CreateGameObject("Leaf", &mid).transform();
  Transform& other = world->CreateGameObject("Other").transform();
  mid.SetLocalPosition({1, 0});
  leaf.SetLocalPosition({0, 3});
  // From scratch: the parent's world scale applies along the world axes, then its rotation.
  std::function<std::pair<Vector3, float>(const Transform&)> fresh = [&](const Transform& t) {
    // The recursion ends at an object without a parent, whose local values are its world values.
    // The lambda is held in a std::function because it calls itself by name.
    if (!t.parent()) return std::pair{t.localPosition(), t.localRotation()};
    const auto [at, turn] = fresh(*t.parent());
    Vector3 scale = t.parent()->localScale();
    // Multiplies the local scales of all ancestors component by component, leaving rotation out,
    // which is the rule lossyScale is held to at the end of the test.
    for (const Transform* a = t.parent()->parent(); a; a = a->parent())
      scale = engine::Vector3::Scale(a->localScale(), scale);
    const Vector3 s = engine::Vector3::Scale(t.localPosition(), scale);
    const float r = turn * engine::Mathf::Deg2Rad;
    return std::pair{
        Vector3{s.x * std::cos(r) - s.y * std::sin(r), s.x * std::sin(r) + s.y * std::cos(r), s.z} +
            at,
        turn + t.localRotation()};
  };
  auto expected = [&](const Transform& t) { return fresh(t).first; };
  // Each step starts from the state the one before it left, so their order matters. Putting the
  // middle back under parent near the end also restores the hierarchy for the second pass of the
  // loop.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"nothing", [] {}},
      {"move the top",
       [&] {
         parent.SetLocalPosition({-4, 2});
       }},
      {"turn the middle", [&] { mid.SetLocalRotation(30); }},
      {"scale the top",
       [&] {
         parent.SetLocalScale({1, 3, 1});
       }},
      {"move the leaf by world position",
       [&] {
         leaf.SetPosition({5, 5});
       }},
      {"move the middle under another", [&] { mid.SetParent(&other, false); }},
      {"move the new top",
       [&] {
         other.SetLocalPosition({100, 0});
       }},
      {"back, keeping the world position", [&] { mid.SetParent(&parent); }},
      {"turn the top", [&] { parent.SetRotation(-45); }},
  };
  for (bool readBetween : {true, false}) {
    for (const auto& [what, change] : steps) {
      SCOPED_TRACE(std::string(what) + (readBetween ? "" : " (nothing read before)"));
      if (readBetween) (void)leaf.position();
      change();
      // Checks the levels above the change as well as those below it, so an update that wrongly
      // disturbs an ancestor is caught too.
      for (const Transform* t : {&parent, &mid, &leaf}) ExpectNear(t->position(), expected(*t));
    }
  }
  ExpectNear(leaf.lossyScale(),
             engine::Vector3::Scale(parent.localScale(),
                                    engine::Vector3::Scale(mid.localScale(), leaf.localScale())));
  // Rotations simply add up along the chain, so this compares with the sum of the local angles.
  EXPECT_NEAR(leaf.rotation(), fresh(leaf).second, 1e-4f);
}

TEST_F(TransformTest, FindWalksAPathOfChildNames) {
  Transform& a = world->CreateGameObject("A", &parent).transform();
  Transform& b = world->CreateGameObject("B", &a).transform();
  EXPECT_EQ(parent.Find("A"), &a);
  EXPECT_EQ(parent.Find("A/B"), &b);
  EXPECT_EQ(parent.Find("B"), nullptr);  // only direct paths
  EXPECT_EQ(parent.Find("A/Missing"), nullptr);
  // The trailing slash asks for one more child after B, with an empty name, and none matches.
  EXPECT_EQ(parent.Find("A/B/"), nullptr);
  // root climbs to the topmost ancestor, not just to the direct parent A.
  EXPECT_EQ(b.root(), &parent);
  EXPECT_EQ(b.gameObject().path(), "Parent/A/B");
}

}  // namespace
}  // namespace core_test
