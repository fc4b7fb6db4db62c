/*
 * Checks the screen overlay, whose colour and alpha change at once or gradually through tweens on
 * its image. The first access to the manager builds it from a resource template, and later
 * accesses return the same one. Timed changes advance with Step at 60 frames a second, on game
 * time or unscaled time as the caller chooses. The tests read the image's colour and count
 * callbacks to see how far a change has come.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/services/overlay/ScreenEffectsManager.h"
#include "support/Harness.h"

namespace {

using game::ScreenEffectsManager;

class ScreenEffectsTest : public testing_support::WorldTest {
 protected:
  // The types and the asset root must be in place before the first call of manager(), since that
  // call loads the template.
  ScreenEffectsTest() {
    engine::RegisterUiTypes(engine::Registry::Get());
    game::RegisterGameTypes(engine::Registry::Get());
    engine::Assets::Get().SetRoot(testing_support::GameAssetDir());
    engine::ProjectSettings::Reload();
  }
  ScreenEffectsManager& manager() { return *ScreenEffectsManager::Instance(); }
  float alpha() { return manager().overlayImage->color.a; }
};

TEST_F(ScreenEffectsTest, OneSurvivingManagerAndNoHandlerLeft) {
  ScreenEffectsManager& first = manager();
  EXPECT_EQ(&manager(), &first);
  // The temporary object used while building is gone after one frame.
  Step();
  EXPECT_EQ(world->FindByPath("TempHandler"), nullptr);
  EXPECT_EQ(first.gameObject().scene(), &world->scenes().dontDestroyOnLoadScene());
  EXPECT_EQ(first.gameObject().transform().parent(), nullptr);
  EXPECT_TRUE(first.Initialized);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);  // the template's colour until the first change
}

TEST_F(ScreenEffectsTest, WithoutAUsableTemplateTheCauseIsLoggedOnceAndTheHandleReadsNull) {
  const struct {
    const char* name;
    const char* file;  // resources/ScreenEffectsManager.json, none if null
    const char* cause;
  } cases[] = {
      {"missing", nullptr,
       "ScreenEffectsManager: cannot load resource 'ScreenEffectsManager': resource "
       "'ScreenEffectsManager' not found"},
      {"not a template", R"({"type": "SaveManagerConfig", "password": "p", "filename": "f"})",
       "ScreenEffectsManager: resource 'ScreenEffectsManager' is not an object template"},
      {"no manager", R"({"name": "ScreenEffectsManager", "components": []})",
       "ScreenEffectsManager: the template 'ScreenEffectsManager' has no ScreenEffectsManager"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.reset();
    world = std::make_unique<engine::World>();
    UseTempAssets();
    if (c.file) WriteAsset("resources/ScreenEffectsManager.json", c.file);
    // Clearing after the set-up makes the first entry below the one from the failed access.
    log.Clear();
    EXPECT_FALSE(ScreenEffectsManager::Instance());
    Step();  // the failed attempt's objects are gone
    EXPECT_EQ(world->FindByPath("TempHandler"), nullptr);
    EXPECT_EQ(world->FindByPath("ScreenEffectsManager"), nullptr);
    // These accesses, and the one inside manager() below, find the earlier failure remembered:
    // they read null and add no second error.
    for (int access = 0; access < 2; ++access) EXPECT_FALSE(ScreenEffectsManager::Instance());
    EXPECT_THROW(manager().OverlayFadeTo(0, 0), engine::MissingReferenceError);
    ASSERT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.entries().front().text.rfind(c.cause, 0), 0u) << log.entries().front().text;
  }
}

TEST_F(ScreenEffectsTest, ImmediateChangesHappenInTheCallAndCallBackBeforeReturning) {
  int calls = 0;
  // With a duration of 0 no frame has to pass, so the test checks the result without a Step.
  manager().OverlayFadeTo(0, 0, false, [&] { calls++; });
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_EQ(calls, 1);
  const engine::Color c{0.2f, 0.4f, 0.6f, 0.5f};
  manager().OverlayColorTo(c, 0, false, [&] { calls++; });
  EXPECT_EQ(manager().overlayImage->color, c);
  EXPECT_EQ(calls, 2);
}

TEST_F(ScreenEffectsTest, AFadeOutTo17WaitsItsDelayThenRisesLinearlyAndCallsBackOnce) {
  manager().OverlayFadeTo(0, 0);
  int calls = 0;
  // Alpha is not clamped to 1. It rises by 1.7 / 2 = 0.85 a second, so it is 0.85 after 60 frames
  // and about 1.006 after 71; one frame less would still be below 1.
  manager().OverlayFadeTo(
      1.7f, 2, false, [&] { calls++; }, 0.5f);
  Step(30);  // 0.5 s: the delay
  EXPECT_NEAR(alpha(), 0.0f, 1e-4);
  Step(60);  // 1 s into the change: half way
  EXPECT_NEAR(alpha(), 0.85f, 0.03f);
  Step(11);  // about 1.18 s into the change it passes 1 (opaque on screen)
  EXPECT_GT(alpha(), 1.0f);
  EXPECT_EQ(calls, 0);
  // 30 + 60 + 11 + 49 = 150 frames, exactly the 0.5 s delay plus the 2 s change.
  Step(49);  // 2.5 s after the call
  EXPECT_FLOAT_EQ(alpha(), 1.7f);
  EXPECT_EQ(calls, 1);
  Step(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(ScreenEffectsTest, UnderTimeScaleZeroOnlyUnscaledChangesGoOn) {
  manager().OverlayFadeTo(1, 0);
  engine::Time::SetTimeScale(0);
  bool scaledDone = false;
  manager().OverlayFadeTo(
      0, 0.5f, false, [&] { scaledDone = true; }, 0);
  Step(60);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_FALSE(scaledDone);
  // The paused fade is still pending on the image. It is removed so that it cannot compete with
  // the unscaled one.
  engine::Tweener::Of(*world).Kill(*manager().overlayImage);
  bool unscaledDone = false;
  manager().OverlayFadeTo(
      0, 0.5f, true, [&] { unscaledDone = true; }, 0);
  // 40 frames are about 0.67 s, past the 0.5 s of the fade even though game time stands still.
  Step(40);
  EXPECT_TRUE(unscaledDone);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST_F(ScreenEffectsTest, AColourChangeIsLinearAndRunsOnTheClockItIsGiven) {
  const engine::Color from{0, 0, 0, 1}, to{1, 0.5f, 0.25f, 0};
  const struct {
    const char* name;
    bool ignoreTimescale;
    float timeScale;
    float shareAfterOneSecond;  // of the way from `from` to `to`, after the 0.5 s delay
  } cases[] = {
      {"game time", false, 1, 0.5f},
      {"game time, paused", false, 0, 0},
      {"unscaled time, paused", true, 0, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left the scale at 0, so it is reset before the starting colour is
    // set and the case's own scale applied.
    engine::Time::SetTimeScale(1);
    manager().OverlayColorTo(from, 0);
    engine::Time::SetTimeScale(c.timeScale);
    int calls = 0;
    manager().OverlayColorTo(
        to, 2, c.ignoreTimescale, [&] { calls++; }, 0.5f);
    // 1.5 s less the 0.5 s delay is half of the 2 s change, so a running case is at (0.5, 0.25,
    // 0.125) with alpha 0.5, and a paused one is still at `from`.
    Step(90);  // the delay, then half of the change
    const engine::Color now = manager().overlayImage->color;
    EXPECT_NEAR(now.r, c.shareAfterOneSecond * 1, 0.01f);
    EXPECT_NEAR(now.g, c.shareAfterOneSecond * 0.5f, 0.01f);
    EXPECT_NEAR(now.b, c.shareAfterOneSecond * 0.25f, 0.01f);
    EXPECT_NEAR(now.a, 1 - c.shareAfterOneSecond, 0.01f);
    // Frame 151, one past the end at 2.5 s. The case paused on game time has not finished, so its
    // callback count stays 0.
    Step(61);
    EXPECT_EQ(calls, c.shareAfterOneSecond > 0 ? 1 : 0);
    // A change still waiting on paused time would wake up in the next case, and its callback
    // refers to `calls`, which ends with this pass of the loop.
    engine::Tweener::Of(*world).Kill(*manager().overlayImage);
  }
}

}  // namespace
