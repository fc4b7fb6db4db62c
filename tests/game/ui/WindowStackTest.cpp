/*
 * Checks the stack of menu windows and their show and hide animations, mainly through the order of
 * the events that the windows raise. A log subscribes to three windows when the fixture loads the
 * scene, and tests clear it once their setup is done so that only the step under test remains. The
 * stack changes within the call, while the animations run over the following frames. Tests
 * therefore look at the stack right after a call, and at canvas, scale and events after
 * SettleWindows.
 */
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ui/ConfigUI.h"
#include "game/ui/CreditsUI.h"
#include "game/ui/MenuSystemController.h"
#include "game/ui/QuitGameUI.h"
#include "support/MenuFixture.h"

namespace game_test {
namespace {

using game::MenuWindow;
using game::WindowTransitionType;
using T = WindowTransitionType;

// Records the four animation events of some windows, in the order they happen.
class EventLog {
 public:
  // Entries take the form "Credits start show", built from the window's name at the time of
  // watching.
  void Watch(MenuWindow& window) {
    const std::string name = window.name();
    Add(window.OnStartShowAnimation, name + " start show");
    Add(window.OnFinishShowAnimation, name + " finish show");
    Add(window.OnStartHideAnimation, name + " start hide");
    Add(window.OnFinishHideAnimation, name + " finish hide");
  }
  std::vector<std::string> seen;

 private:
  // The callback holds a pointer to this log, so the log must stay at one address while its
  // subscriptions are kept.
  void Add(engine::Event<>& event, std::string what) {
    subscriptions_.push_back(event.Subscribe([this, what] { seen.push_back(what); }));
  }
  std::vector<engine::Subscription> subscriptions_;
};

class WindowStackTest : public MenuTest {
 protected:
  WindowStackTest() {
    Load("Windows", Windows());
    // Events of other windows are not recorded, so the expected lists hold only these three names.
    events.Watch(credits());
    events.Watch(config());
    events.Watch(quit());
  }
  game::MenuSystemController& stack() { return *menu().MenuSystem(); }
  MenuWindow& credits() { return window<game::CreditsUI>("Credits"); }
  MenuWindow& config() { return window<game::ConfigUI>("Config"); }
  MenuWindow& quit() { return window<game::QuitGameUI>("Quit"); }
  // Reads the x axis alone as the measure of the whole scale: 0 when hidden by ScaleChange, 1 when
  // fully shown.
  static float ScaleOf(MenuWindow& w) { return w.transform().localScale().x; }

  EventLog events;
};

TEST_F(WindowStackTest, WindowsStartHiddenAndShowWithTheDefaultTransition) {
  int forwarded = 0;
  auto counting = menu().OnFinishShowWindow.Subscribe([&] { forwarded++; });
  EXPECT_FALSE(credits().IsCanvasActive());
  EXPECT_FALSE(credits().myCanvasGroup->interactable);
  EXPECT_EQ(ScaleOf(credits()), 0);
  EXPECT_EQ(stack().ShowWindow(&credits(), T::Default), &credits());
  EXPECT_TRUE(credits().IsCanvasActive());
  EXPECT_TRUE(credits().myCanvasGroup->interactable) << "interactable at once";
  // Default given to the stack ends in a ScaleChange here. Given to the window's own Show it
  // animates nothing, as DefaultIsNoAnimationOfItsOwn checks.
  EXPECT_EQ(credits().myEntryAnimation, T::ScaleChange);
  SettleWindows();
  EXPECT_FLOAT_EQ(ScaleOf(credits()), 1);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"Credits start show", "Credits finish show"}));
  EXPECT_EQ(forwarded, 1) << "the menu controller re-raises the window's events";
}

TEST_F(WindowStackTest, ShowingOverOpenWindowsHidesThemTopFirstAndLeavesOnlyTheNewOne) {
  stack().ShowWindow(&credits(), T::Default);
  // The last argument keeps the credits window visible underneath, so the next ShowWindow has two
  // windows to hide.
  stack().ShowSubWindow(&config(), T::Default, false);
  SettleWindows();
  events.seen.clear();
  // A window already on top is not shown again: the call returns null and raises no events.
  EXPECT_EQ(stack().ShowWindow(&config(), T::Default), nullptr) << "already on top";
  EXPECT_TRUE(events.seen.empty());
  EXPECT_EQ(stack().ShowWindow(&quit(), T::Default), &quit());
  EXPECT_EQ(stack().ShowingWindowsCount(), 1);
  EXPECT_EQ(stack().CurrentWindow(), &quit());
  EXPECT_FALSE(stack().IsShowingWindow(&credits()));
  SettleWindows();
  // All three starts come before the first finish, so the new window does not wait for the old
  // ones to hide. Config was on top and starts hiding before Credits.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"Config start hide", "Credits start hide",
                                                   "Quit start show", "Config finish hide",
                                                   "Credits finish hide", "Quit finish show"}));
  EXPECT_FALSE(credits().IsCanvasActive());
  EXPECT_FALSE(config().IsCanvasActive());
}

TEST_F(WindowStackTest, WithoutAnimationTimeAShowOrHideEndsWithinTheCall) {
  int calls = 0;
  // With a duration of 0 the callback has run by the time Show returns. No frame is stepped in
  // this test, so nothing may be left for a later one.
  credits().Show(0, T::FromBottomPosition, [&] { calls++; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(credits().transform().localPosition(), credits().windowShowingPosition);
  credits().Hide(0, T::ScaleChange, [&] { calls++; });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(credits().IsCanvasActive());
  EXPECT_EQ(events.seen, (std::vector<std::string>{"Credits start show", "Credits finish show",
                                                   "Credits start hide", "Credits finish hide"}));
}

TEST_F(WindowStackTest, GoingBackBringsBackTheWindowBelowASubWindow) {
  for (const bool hidePrevious : {true, false}) {
    // Both rounds use the same windows, so what the previous round left open is closed before the
    // next begins.
    stack().CloseAll();
    SettleWindows();
    stack().ShowWindow(&credits(), T::Default);
    SettleWindows();
    stack().ShowSubWindow(&config(), T::FromBottomPosition, hidePrevious);
    SettleWindows();
    // The flag decides only whether the lower window's canvas stays on; the window remains on the
    // stack either way, ready for GoBack.
    EXPECT_EQ(credits().IsCanvasActive(), !hidePrevious);
    EXPECT_TRUE(stack().IsShowingWindow(&credits())) << "a hidden window stays on the stack";
    events.seen.clear();
    stack().GoBack();
    EXPECT_EQ(stack().CurrentWindow(), &credits());
    SettleWindows();
    // A window that stayed visible replays its show animation too.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"Config start hide", "Config finish hide",
                                                     "Credits start show", "Credits finish show"}))
        << "hidePreviousWindow " << hidePrevious;
    EXPECT_TRUE(credits().IsCanvasActive());
    EXPECT_FLOAT_EQ(ScaleOf(credits()), 1);
  }
}

TEST_F(WindowStackTest, AShowDuringAHideLeavesTheWindowShown) {
  stack().ShowWindow(&credits(), T::Default);
  SettleWindows();
  events.seen.clear();
  stack().GoBack();
  // Two frames leave the hide unfinished, so the new show has to take over from it midway.
  Step(2);
  stack().ShowWindow(&credits(), T::Default);
  SettleWindows();
  EXPECT_TRUE(credits().IsCanvasActive());
  EXPECT_FLOAT_EQ(ScaleOf(credits()), 1);
  // The hide that was cut short never raises its finish event, so no late ending can switch the
  // shown window off again.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"Credits start hide", "Credits start show",
                                                   "Credits finish show"}));
}

TEST_F(WindowStackTest, DefaultIsNoAnimationOfItsOwn) {
  bool completed = false;
  credits().Show(0.3f, T::Default, [&] { completed = true; });
  // The canvas comes on and the start event is raised, but nothing drives the scale, which stays
  // at 0. Neither the finish event nor the callback follows, however many frames pass.
  SettleWindows();
  EXPECT_TRUE(
      Logged(engine::LogLevel::Error, "ANIMATE WITH ANIMATION **Default**, NOTHING TO DO HERE"));
  EXPECT_TRUE(credits().IsCanvasActive());
  EXPECT_TRUE(credits().myCanvasGroup->interactable);
  EXPECT_EQ(ScaleOf(credits()), 0);
  EXPECT_FALSE(completed);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"Credits start show"}));
}

TEST_F(WindowStackTest, ScaleChangeNeverMovesTheWindow) {
  credits().Show(0.3f, T::FromBottomPosition, {});
  SettleWindows();
  credits().Hide(0.1f, T::FromBottomPosition, {});
  SettleWindows();
  // The slide has left the window at its hidden position, so a ScaleChange that also placed the
  // window would give a different position below.
  EXPECT_EQ(credits().transform().localPosition(), credits().windowHiddenPosition());
  credits().Show(0.3f, T::ScaleChange, {});
  SettleWindows();
  EXPECT_EQ(credits().transform().localPosition(), credits().windowHiddenPosition());
}

TEST_F(WindowStackTest, WindowsAnimateWhileTheGameIsPaused) {
  // Freezes game time, so the slide can only advance if it runs on unscaled time.
  engine::Time::SetTimeScale(0);
  stack().ShowWindow(&credits(), T::FromBottomPosition);
  // A tenth of kFps frames falls in the middle of the slide: the window has not arrived yet, which
  // proves that the change takes several frames.
  Step(kFps / 10);
  EXPECT_NE(credits().transform().localPosition(), credits().windowShowingPosition);
  SettleWindows();
  EXPECT_EQ(credits().transform().localPosition(), credits().windowShowingPosition);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"Credits start show", "Credits finish show"}));
}

TEST_F(WindowStackTest, MissingWindowsAreReportedAndLeaveTheStackAlone) {
  stack().ShowWindow(&credits(), T::Default);
  EXPECT_EQ(stack().ShowWindow(nullptr, T::Default), nullptr);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Cant show a null window"));
  EXPECT_EQ(stack().ShowSubWindow(nullptr, T::Default, true), nullptr);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Attepting to show null window"));
  // Neither failed call may hide or replace the window already open, so the count stays at 1.
  EXPECT_EQ(stack().ShowingWindowsCount(), 1);
  EXPECT_TRUE(credits().IsCanvasActive());
}

TEST_F(WindowStackTest, TheControllerReportsWindowsItCannotRegister) {
  // The order of the list matters. Plain has no identifier and is passed over, A takes
  // CreditsPopup, B clashes with it, and C comes after the clash.
  Load("Odd", R"({"name": "Menu", "components": [{"type": "MenuSystemController"},
      {"type": "MenuController", "menuWindows": ["Plain", "A", "B", "C"]}]},)" +
                  Window("Plain", "MenuWindow") + "," + Window("A", "CreditsUI") + "," +
                  Window("B", "CreditsUI") + "," + Window("C", "ConfigUI"));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "WindowId property not implementet for: Plain"));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "window 'B' has the identifier CreditsPopup"));
  // The first window to claim an identifier keeps it, so the lookup gives A, not B.
  EXPECT_EQ(menu().GetWindowByID(game::WindowID::CreditsPopup), &window<game::CreditsUI>("A"));
  EXPECT_THROW(menu().GetWindowByID(game::WindowID::ConfigPopup), engine::KeyError)
      << "windows after the clash are not registered";
}

}  // namespace
}  // namespace game_test
