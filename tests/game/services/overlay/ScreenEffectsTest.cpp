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
  ScreenEffectsTest() {
    engine::RegisterUiTypes(engine::Registry::Get());
    game::RegisterGameTypes(engine::Registry::Get());
    engine::Assets::Get().SetRoot(testing_support::GameAssetDir());
    engine::ProjectSettings::Reload();
  }
  ScreenEffectsManager& manager() {
    ScreenEffectsManager* m = ScreenEffectsManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  float alpha() { return manager().overlayImage->color.a; }
};

TEST_F(ScreenEffectsTest, OneSurvivingManagerAndNoHandlerLeft) {
  ScreenEffectsManager& first = manager();
  EXPECT_EQ(&manager(), &first);
  Step();
  EXPECT_EQ(world->FindByPath("TempHandler"), nullptr);
  EXPECT_EQ(first.gameObject().scene(), &world->scenes().dontDestroyOnLoadScene());
  EXPECT_EQ(first.gameObject().transform().parent(), nullptr);
  EXPECT_TRUE(first.Initialized);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);  // the template's colour until the first change
}

TEST_F(ScreenEffectsTest, ImmediateChangesHappenInTheCallAndCallBackBeforeReturning) {
  int calls = 0;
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
  manager().OverlayFadeTo(
      1.7f, 2, false, [&] { calls++; }, 0.5f);
  Step(30);  // 0.5 s: the delay
  EXPECT_NEAR(alpha(), 0.0f, 1e-4);
  Step(60);  // 1 s into the change: half way
  EXPECT_NEAR(alpha(), 0.85f, 0.03f);
  Step(11);  // about 1.18 s into the change it passes 1 (opaque on screen)
  EXPECT_GT(alpha(), 1.0f);
  EXPECT_EQ(calls, 0);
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
  engine::Tweener::Of(*world).Kill(*manager().overlayImage);
  bool unscaledDone = false;
  manager().OverlayFadeTo(
      0, 0.5f, true, [&] { unscaledDone = true; }, 0);
  Step(40);
  EXPECT_TRUE(unscaledDone);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

}  // namespace
