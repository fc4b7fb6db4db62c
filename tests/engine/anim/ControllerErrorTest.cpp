/*
 * Loads deliberately broken controllers and checks that the error tells an author where to look.
 * Each case is written out as an asset file and loaded through the normal path, and the text of
 * the LoadError is searched for the file, the line and a description of the problem. A last test
 * loads a scene that uses a broken controller, where the error has to lead through both files.
 */
#include "AnimFixture.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/scene/SceneManager.h"

namespace anim_test {
namespace {

// One broken file and what its error must say.
struct BadData {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  // The line breaks inside the text matter: they put the bad value on the line given below, so
  // reflowing the JSON changes the expected number.
  const char* json;
  int line;  // of the bad value; 0 when the file as a whole is at fault
  // A fragment that may appear anywhere in the error text.
  const char* message;
};

// AnimTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BadControllerTest : public AnimTest, public ::testing::WithParamInterface<BadData> {};

TEST_P(BadControllerTest, FailsNamingFileLineAndProblem) {
  const BadData& c = GetParam();
  WriteController("Bad", c.json);
  // Only LoadError is caught. Any other exception leaves the test body and is reported by the
  // framework as a failure, so the error type is checked too.
  try {
    engine::Assets::Get().Load<engine::AnimatorController>("Bad");
    // Reached when the load wrongly succeeds; FAIL returns from the test and does not end up in
    // the handler below.
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    const std::string what = e.what();
    const std::string where =
        c.line > 0 ? "animators/Bad.json:" + std::to_string(c.line) + ":" : "animators/Bad.json";
    EXPECT_NE(what.find(where), std::string::npos) << what;
    EXPECT_NE(what.find(c.message), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    ::testing::Values(
        BadData{"BrokenJson", "{\n\"states\": [\n}", 3, ""},
        BadData{"NoStates", "{\n\"parameters\": []\n}", 0, "missing \"states\""},
        BadData{"MisspeltKey", "{\"states\": [\n{\"name\": \"A\", \"clip\": {},\n \"sped\": 2}]}",
                3, "unknown key \"sped\""},
        BadData{"DuplicateState",
                "{\"states\": [{\"name\": \"A\", \"clip\": {}},\n{\"name\": \"A\", \"clip\": {}}]}",
                2, "state 'A' is declared twice"},
        BadData{"UnknownTarget",
                "{\"states\": [{\"name\": \"A\", \"clip\": {}}],\n\"transitions\": [{\"from\": "
                "\"A\",\n \"to\": \"B\", "
                "\"exitTime\": 1}]}",
                3, "no state named 'B'"},
        BadData{
            "UnknownParameter",
            "{\"states\": [{\"name\": \"A\", \"clip\": {}}], \"transitions\": [{\"from\": \"A\", "
            "\"to\": \"A\",\n"
            "\"conditions\": [{\"parameter\": \"speed\", \"mode\": \"Less\", \"threshold\": 1}]}]}",
            2, "no parameter named 'speed'"},
        BadData{"ModeOfAnotherType",
                "{\"parameters\": [{\"name\": \"grounded\", \"type\": \"Bool\"}], \"states\": "
                "[{\"name\": \"A\", \"clip\": "
                "{}}],\n\"transitions\": [{\"from\": \"A\", \"to\": \"A\", \"conditions\": "
                "[{\"parameter\": \"grounded\",\n"
                "\"mode\": \"Greater\", \"threshold\": 1}]}]}",
                3, "mode Greater does not apply to the Bool parameter 'grounded'"},
        BadData{"TransitionThatCannotFire",
                "{\"states\": [{\"name\": \"A\", \"clip\": {}}],\n\"transitions\": [{\"from\": "
                "\"A\", \"to\": \"A\"}]}",
                2, "needs a condition or an exit time"},
        BadData{"CrossFade",
                "{\"states\": [{\"name\": \"A\", \"clip\": {}}], \"transitions\": [{\"from\": "
                "\"A\", \"to\": \"A\",\n"
                "\"exitTime\": 1, \"duration\": 0.25}]}",
                2, "the duration must be 0"},
        BadData{"UnknownParameterType",
                "{\"parameters\": [{\"name\": \"x\",\n\"type\": \"Double\"}], \"states\": []}", 2,
                "unknown parameter type 'Double'"},
        BadData{"UnknownProperty",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"tracks\": [\n{\"property\": "
                "\"Transform.rotation\", "
                "\"keys\": []}]}}]}",
                2, "unknown animated property 'Transform.rotation'"},
        BadData{"WrongChannelCount",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"tracks\": [{\"property\": "
                "\"Transform.localScale\",\n"
                "\"keys\": [{\"time\": 0,\n\"value\": [1, 2]}]}]}}]}",
                3, "'Transform.localScale' has 3 channels, got 2 values"},
        BadData{"KeysOutOfOrder",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"tracks\": [{\"property\": "
                "\"SpriteRenderer.color\", "
                "\"keys\": [\n{\"time\": 1, \"value\": [1, 1, 1, 1]},\n{\"time\": 0.5, \"value\": "
                "[1, 1, 1, 1]}]}]}}]}",
                3, "key times must increase"},
        BadData{"EventWithoutFunction",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"events\": [\n{\"time\": 0.1}]}}]}", 2,
                "missing \"function\""},
        BadData{"FrameRateZero",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"frames\": [\"s/a\"],\n\"frameRate\": "
                "0}}]}",
                2, "the frame rate must be above 0"},
        BadData{"MissingClipFile", "{\"states\": [{\"name\": \"A\",\n\"clip\": \"Nowhere\"}]}", 2,
                "clip 'Nowhere': "}),
    [](const ::testing::TestParamInfo<BadData>& info) { return std::string(info.param.name); });

// The scene names its controller on its second line and the controller is a single line, hence
// Broken.json:2 and Bad.json:1. Both must be in one message, so the scene loader has to add its
// own place to the controller's error without losing it.
TEST_F(AnimTest, BadControllerOfASceneFailsTheLoadNamingBothFiles) {
  WriteController("Bad", "{\"states\": 3}");
  WriteAsset("scenes/Broken.json", R"({"objects": [{"name": "Runner", "components": [
    {"type": "Animator", "controller": "Bad"}]}]})");
  try {
    // Loads within the call, so a failure arrives here as an exception instead of in a later
    // frame.
    world->scenes().LoadSceneNow("Broken");
    FAIL() << "loaded";
  } catch (const engine::LoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Broken.json:2"), std::string::npos) << what;
    EXPECT_NE(what.find("animators/Bad.json:1"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace anim_test
