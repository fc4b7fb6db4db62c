/*
 * Checks clips made from the frame tags of a sprite atlas: the order of their frames, the time at
 * which each ends, and the errors for tags that cannot be used. SetUp writes the atlas description
 * before each test, and the tests then load controllers whose clips refer to it by "sheet/tag".
 */
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/data/Assets.h"

namespace anim_test {
namespace {

class FrameTagTest : public AnimTest {
 protected:
  // sprites/boom.json: four frames a, b, c, d of 100, 50, 50 and 200 ms and one tag per
  // direction over b..d (no image: a clip needs only the description).
  void SetUp() override {
    std::string frames;
    const char* names[] = {"a", "b", "c", "d"};
    const int ms[] = {100, 50, 50, 200};
    for (int i = 0; i < 4; ++i)
      frames += std::string(i ? ", " : "") + "\"" + names[i] +
                R"(": {"frame": {"x": 0, "y": 0, "w": 2, "h": 2}, "duration": )" +
                std::to_string(ms[i]) + "}";
    std::string tags;
    // The range from 1 to 3 includes both ends, so each tag covers b, c and d and leaves out a.
    for (const char* d : {"forward", "reverse", "pingpong", "pingpong_reverse"})
      tags += std::string(tags.empty() ? "" : ", ") + R"({"name": ")" + d +
              R"(", "from": 1, "to": 3, "direction": ")" + d + "\"}";
    WriteAsset("sprites/boom.json", "{\"frames\": {" + frames +
                                        "}, \"meta\": {\"image\": \"boom.png\", \"frameTags\": [" +
                                        tags + "]}}");
  }

  // Writes a one-state controller named after the tag and returns the clip loaded with it. Looping
  // is off, so times past the end hold the last frame. Asking for the same tag again writes the
  // same text, so the result is equal whether or not it comes from the cache.
  std::shared_ptr<const engine::AnimationClip> Clip(const std::string& tag) {
    WriteController(tag, R"({"states": [{"name": "S", "clip": {"frameTag": "boom/)" + tag +
                             "\", \"loop\": false}}]}");
    return engine::Assets::Get().Load<engine::AnimatorController>(tag)->states[0].clip;
  }
};

TEST_F(FrameTagTest, ATagPlaysItsFramesInItsDirectionForTheirDurations) {
  struct Case {
    const char* tag;
    std::vector<std::string> frames;
    // Running totals in seconds, not single durations: b, c and d last 50, 50 and 200 ms and so
    // end at 0.05, 0.1 and 0.3. A ping-pong adds c once more on the way back, ending at 0.35, and
    // does not repeat the frame it started on.
    std::vector<float> ends;
  } cases[] = {
      {"forward", {"boom/b", "boom/c", "boom/d"}, {0.05f, 0.1f, 0.3f}},
      {"reverse", {"boom/d", "boom/c", "boom/b"}, {0.2f, 0.25f, 0.3f}},
      {"pingpong", {"boom/b", "boom/c", "boom/d", "boom/c"}, {0.05f, 0.1f, 0.3f, 0.35f}},
      {"pingpong_reverse", {"boom/d", "boom/c", "boom/b", "boom/c"}, {0.2f, 0.25f, 0.3f, 0.35f}},
  };
  for (const Case& c : cases) {
    const auto clip = Clip(c.tag);
    EXPECT_EQ(clip->frames, c.frames) << c.tag;
    // Stops the test on a mismatch, since the loop below indexes frameEnds by the expected count.
    ASSERT_EQ(clip->frameEnds.size(), c.ends.size()) << c.tag;
    for (std::size_t i = 0; i < c.ends.size(); ++i)
      EXPECT_NEAR(clip->frameEnds[i], c.ends[i], 1e-6) << c.tag << " frame " << i;
    EXPECT_NEAR(clip->length, c.ends.back(), 1e-6) << c.tag;
  }
  const auto forward = Clip("forward");
  EXPECT_EQ(forward->FrameAt(0.0), 0);
  EXPECT_EQ(forward->FrameAt(0.049), 0);
  EXPECT_EQ(forward->FrameAt(0.05), 1) << "a frame's end shows the next one";
  EXPECT_EQ(forward->FrameAt(0.29), 2);
  EXPECT_EQ(forward->FrameAt(5.0), 2) << "held at the end";
}

TEST_F(FrameTagTest, BadTagsFailTheControllerNamingTheTag) {
  struct Case {
    const char* clip;
    // A part of the message that tells this failure from the others.
    const char* words;
  } cases[] = {
      {R"({"frameTag": "boom/sideways"})", "the atlas 'boom' has no frame tag 'sideways'"},
      {R"({"frameTag": "boom"})", "'boom' must read \"sheet/tag\""},
      {R"({"frameTag": "gone/run"})", "gone.json"},
      {R"({"frameTag": "boom/forward", "frames": ["boom/a"]})", "not both"},
      {R"({"frameTag": "boom/forward", "frameRate": 10})", "keep the atlas's durations"},
  };
  for (const Case& c : cases) {
    WriteController("Bad", std::string(R"({"states": [{"name": "S", "clip": )") + c.clip + "}]}");
    // Every case rewrites the same Bad.json, so cached assets are dropped to make the next load
    // read the new text.
    engine::Assets::Get().ClearCache();
    try {
      engine::Assets::Get().Load<engine::AnimatorController>("Bad");
      // Reached only when the load did not throw.
      ADD_FAILURE() << c.clip << ": loaded";
    } catch (const engine::LoadError& e) {
      const std::string what = e.what();
      // The controller's file is named in each case, even where the fault is a sheet that does not
      // exist.
      EXPECT_NE(what.find("animators/Bad.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.words), std::string::npos) << c.clip << ": " << what;
    }
  }
}

}  // namespace
}  // namespace anim_test
