/*
 * Checks how a clip turns a time into a frame, and how an Animator writes a clip's frames and
 * tracks to the components they drive. The animator tests hand a controller over as JSON text,
 * move time on, and read the results back from the sprite renderer, the transforms or a custom
 * component. Time moves either through Advance, which drives the animator alone, or through Step,
 * which runs the world where the enabled flag and the time scale matter. Tracks are bound at the
 * first advance, so child objects they name have to exist before it.
 */
#include "AnimFixture.h"
#include "engine/core/data/Assets.h"
#include "engine/render/SpriteRenderer.h"

namespace anim_test {
namespace {

struct FrameCase {
  double time;
  bool loop;
  // Expected index into the clip's frames, counted from 0.
  int frame;
};

class FrameAtTest : public ::testing::TestWithParam<FrameCase> {};

// The clip is filled in by hand, so length has to be set too: three frames at 10 per second last
// 0.3 s. A looping clip wraps at that length, while one that does not loop stays on its last
// frame.
TEST_P(FrameAtTest, PicksTheFrameShownAtThatTime) {
  engine::AnimationClip clip;
  clip.frames = {"s/0", "s/1", "s/2"};
  clip.frameRate = 10;
  clip.length = 0.3f;
  clip.loop = GetParam().loop;
  EXPECT_EQ(clip.FrameAt(GetParam().time), GetParam().frame);
}

// The nonzero times lie in the middle of a frame, so rounding at a frame's edge cannot change the
// answer. With looping, 0.35 wraps to 0.05 and 1.25 wraps four times to 0.05, both frame 0;
// without it, 0.35 and 5.0 give frame 2.
INSTANTIATE_TEST_SUITE_P(Times, FrameAtTest,
                         ::testing::Values(FrameCase{0.0, true, 0}, FrameCase{0.05, true, 0},
                                           FrameCase{0.15, true, 1}, FrameCase{0.25, true, 2},
                                           FrameCase{0.35, true, 0}, FrameCase{1.25, true, 0},
                                           FrameCase{0.15, false, 1}, FrameCase{0.35, false, 2},
                                           FrameCase{5.0, false, 2}));

TEST_F(AnimTest, AnimatorShowsTheFramesOnItsSpriteRenderer) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Run",
    "clip": {"frames": ["runner/run_0", "runner/run_1", "runner/run_2"], "frameRate": 10}}]})");
  auto sprite = a.gameObject().GetComponent<engine::SpriteRenderer>();
  a.Advance(0.05f);
  EXPECT_EQ(sprite->sprite, "runner/run_0");
  a.Advance(0.1f);
  EXPECT_EQ(sprite->sprite, "runner/run_1");
  // The steps add up: 0.05, 0.15, then 0.35 s, which is past the 0.3 s clip and wraps to frame 0.
  // The JSON does not mention loop, so this also shows that clips loop by default.
  a.Advance(0.2f);
  EXPECT_EQ(sprite->sprite, "runner/run_0");
}

// No length is given, so the longest part decides: two frames at 4 per second end at 0.5 s, the
// event is at 0.6 s and the last key at 0.75 s, which wins.
TEST_F(AnimTest, LengthDefaultsToTheLongestPart) {
  WriteAsset("animations/Mixed.json", R"({"frames": ["s/0", "s/1"], "frameRate": 4,
    "tracks": [{"property": "Transform.localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.75, "value": [2, 2, 1]}]}],
    "events": [{"time": 0.6, "function": "Ping"}]})");
  const auto clip = engine::Assets::Get().Load<engine::AnimationClip>("Mixed");
  EXPECT_FLOAT_EQ(clip->length, 0.75f);
  // Controllers naming the clip file share the one loaded clip.
  WriteController(
      "Twice", R"({"states": [{"name": "A", "clip": "Mixed"}, {"name": "B", "clip": "Mixed"}]})");
  const auto controller = engine::Assets::Get().Load<engine::AnimatorController>("Twice");
  EXPECT_EQ(controller->states[0].clip, controller->states[1].clip);
  EXPECT_EQ(controller->states[0].clip->frames, clip->frames);
}

TEST_F(AnimTest, TracksMoveBetweenKeysOnTheObjectAndItsChildren) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Bob", "clip": {"loop": false, "tracks": [
      {"property": "Transform.localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 4, 0]},
                                                       {"time": 2, "value": [2, 0, 0]}]},
      {"property": "SpriteRenderer.color", "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 2, "value": [1, 0, 0, 0]}]},
      {"property": "Transform.localScale", "path": "Rotor", "curves": [[[0, 1], [2, 3]], [[0, 1]], [[0, 1]]]}]}}]})");
  // Bound at first use, so the child made now is found.
  engine::GameObject& rotor = world->CreateGameObject("Rotor", &a.transform());

  // A quarter of the way through a 2 s clip and halfway between the first two position keys, (0,
  // 0, 0) and (2, 4, 0), which gives (1, 2, 0).
  a.Advance(0.5f);
  EXPECT_NEAR(a.transform().localPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(a.transform().localPosition().y, 2.0f, 1e-4f);
  // Now at 1.5 s, halfway between the second and third position keys, so y falls from 4 to 2. The
  // colour has only two keys, 2 s apart, so it is three quarters along and green and alpha are 1 -
  // 0.75 = 0.25.
  a.Advance(1.0f);
  EXPECT_NEAR(a.transform().localPosition().x, 2.0f, 1e-4f);
  EXPECT_NEAR(a.transform().localPosition().y, 2.0f, 1e-4f);
  const engine::Color c = a.gameObject().GetComponent<engine::SpriteRenderer>()->color;
  EXPECT_NEAR(c.g, 0.25f, 1e-4f);
  EXPECT_NEAR(c.a, 0.25f, 1e-4f);
  // Flat tangents: the curve eases in and out (a smoothstep between the keys).
  EXPECT_NEAR(rotor.transform().localScale().x,
              1.0f + 2.0f * (3 * 0.75f * 0.75f - 2 * 0.75f * 0.75f * 0.75f), 1e-4f);
  a.Advance(5.0f);
  EXPECT_NEAR(a.transform().localPosition().y, 0.0f, 1e-4f)
      << "a clip that does not loop holds its end";
}

// A track whose child is missing logs an error but does not stop the clip: the second track still
// sets the scale. A track with a single key simply holds that value.
TEST_F(AnimTest, MissingTrackTargetsAreReportedAndSkipped) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Bob", "clip": {"tracks": [
      {"property": "Transform.localPosition", "path": "Nope", "keys": [{"time": 0, "value": [0, 5, 0]}]},
      {"property": "Transform.localScale", "keys": [{"time": 0, "value": [2, 2, 1]}]}]}}]})");
  a.Advance(0.1f);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "names the child 'Nope', which does not exist"));
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 2.0f);
}

// At 0.15 s the second frame shows and x is 1.5. The 12 steps while disabled are 0.2 s that must
// not count: six more steps then reach 0.25 s, frame s/2, whereas counting them would give 0.45 s,
// wrapped to 0.05 s and s/0.
TEST_F(AnimTest, DisabledAnimatorFreezesItsObject) {
  engine::Animator& a =
      Animated(R"({"states": [{"name": "Walk", "clip": {"frames": ["s/0", "s/1", "s/2", "s/3"],
    "frameRate": 10, "tracks": [{"property": "Transform.localPosition",
                                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [4, 0, 0]}]}]}}]})");
  auto sprite = a.gameObject().GetComponent<engine::SpriteRenderer>();
  Step(9);  // 0.15 s
  const std::string frame = sprite->sprite;
  const float x = a.transform().localPosition().x;
  ASSERT_EQ(frame, "s/1");
  a.SetEnabled(false);
  Step(12);
  EXPECT_EQ(sprite->sprite, frame);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, x);
  a.SetEnabled(true);
  Step(6);
  EXPECT_EQ(sprite->sprite, "s/2") << "an enabled animator carries on from where it stopped";
}

TEST_F(AnimTest, AnimatorAndStateSpeedsMultiply) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Walk", "speed": 2,
    "clip": {"frames": ["s/0", "s/1", "s/2", "s/3"], "frameRate": 10}}]})");
  a.speed = 1.5f;
  Step(5);  // 1/12 s of game time: 0.25 s into the clip
  EXPECT_EQ(a.gameObject().GetComponent<engine::SpriteRenderer>()->sprite, "s/2");
  // Zero speed holds the current frame. At the earlier combined speed of 3, the six steps would
  // add 0.3 s and wrap round to s/1.
  a.speed = 0;
  Step(6);
  EXPECT_EQ(a.gameObject().GetComponent<engine::SpriteRenderer>()->sprite, "s/2");
}

TEST_F(AnimTest, TimeScaleZeroHoldsTheAnimation) {
  engine::Animator& a = Animated(
      R"({"states": [{"name": "Walk", "clip": {"frames": ["s/0", "s/1"], "frameRate": 10}}]})");
  // World time stands still, so the steps leave the clip at its start until unscaledTime makes the
  // animator follow unscaled time. The six steps after that are 0.1 s, where the second frame
  // begins.
  world->time().timeScale = 0;
  Step(30);
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 0);
  a.unscaledTime = true;
  Step(6);
  EXPECT_EQ(a.gameObject().GetComponent<engine::SpriteRenderer>()->sprite, "s/1");
}

}  // namespace
}  // namespace anim_test

namespace anim_test {
namespace {

// Storage sized ahead (as a pool does) or left by the last controller is refilled when another
// controller is bound: nothing of the old one's renderer or tracks stays.
TEST_F(AnimTest, ASwappedControllerKeepsNothingOfTheOldBindings) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Glow", "clip": {"frames": ["a/0", "a/1"],
    "tracks": [{"property": "Transform.localScale", "path": "Halo", "keys": [{"time": 0, "value": [2, 2, 1]}]}]}}]})");
  // Has to exist before the first Advance, when the track's path "Halo" is looked up.
  engine::GameObject& halo = world->CreateGameObject("Halo", &a.transform());
  auto sprite = a.gameObject().GetComponent<engine::SpriteRenderer>();
  a.ReserveStorage();
  a.Advance(0.01f);
  EXPECT_EQ(sprite->sprite, "a/0");
  EXPECT_FLOAT_EQ(halo.transform().localScale().x, 2.0f);

  // This clip has a frame, but its spritePath names a child that does not exist, so it has no
  // renderer to write to. A renderer left over from the first controller would receive "b/0".
  WriteController("Other",
                  R"({"states": [{"name": "Still", "clip": {"frames": ["b/0"], "spritePath": "Nope",
    "tracks": [{"property": "Transform.localPosition", "keys": [{"time": 0, "value": [0, 3, 0]}]}]}}]})");
  a.controller = engine::Assets::Get().Load<engine::AnimatorController>("Other");
  // Puts back by hand the values the first clip wrote, so that a write through an old binding
  // would show: the scale would return to 2 and the sprite would not stay "kept".
  halo.transform().SetLocalScale({1, 1, 1});
  sprite->sprite = "kept";
  a.Advance(0.01f);
  EXPECT_EQ(sprite->sprite, "kept");
  EXPECT_FLOAT_EQ(halo.transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(a.transform().localPosition().y, 3.0f);
}

// What another module does to make one of its values animatable.
class Glow : public engine::Behaviour {
 public:
  float alpha = 1;
};

// The setter receives the sampled values as a float array and reads only v[0], matching keys that
// hold a bare number. The animator sits on Lamp while the track's path leads to the Glow on its
// child Halo; 0.25 s into a fade from 1 to 0 leaves alpha at 0.75.
TEST_F(AnimTest, PropertiesRegisteredByOtherModulesAreAnimated) {
  engine::AnimatedProperty::RegisterOn<Glow>("Glow.alpha", 1,
                                             [](Glow& g, const float* v) { g.alpha = v[0]; });
  WriteController("Fade", R"({"states": [{"name": "Out", "clip": {"loop": false, "tracks": [
    {"property": "Glow.alpha", "path": "Halo", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}]}}]})");
  engine::GameObject& o = world->CreateGameObject("Lamp");
  Glow& glow = world->CreateGameObject("Halo", &o.transform()).AddComponent<Glow>();
  auto& a = o.AddComponent<engine::Animator>();
  a.controller = engine::Assets::Get().Load<engine::AnimatorController>("Fade");
  a.Advance(0.25f);
  EXPECT_NEAR(glow.alpha, 0.75f, 1e-5f);
}

}  // namespace
}  // namespace anim_test
