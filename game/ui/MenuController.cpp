/*
 * Turns requests for windows into calls on the MenuSystemController of the same object. Awake
 * fills the identifier map from `menuWindows` and hooks the windows' events, so requests by
 * WindowID need it to have run; they look the window up and go on to the overload that takes a
 * window. Which windows are open is not tracked here: the stack is asked each time, also by Update
 * when the back key goes down.
 */
#include "game/ui/MenuController.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Registry.h"
#include "engine/input/Input.h"
#include "game/core/RunEvents.h"

namespace game {
namespace {

// A value missing from the table comes back as its number, so an error message can still be built
// for it.
std::string NameOf(WindowID id) {
  for (const auto& [value, name] : kWindowIDNames)
    if (value == id) return std::string(name);
  return std::to_string(static_cast<int>(id));
}

}  // namespace

void MenuController::Awake() {
  _instance = this;
  gameOver_ = RunEvents::ShowGameOverPopup.Subscribe([this] { ShowGameOverPopup(); });
  // Four events are forwarded for each window, so 5 windows need room for 20 subscriptions.
  forwarding_.reserve(menuWindows.size() * 4);
  for (const engine::Ref<MenuWindow>& window : menuWindows) {
    if (!window) {
      engine::Log::Error("MenuController on '{}': an entry of menuWindows names no window",
                         gameObject().path());
      continue;
    }
    Forward(window->OnStartShowAnimation, OnStartShowWindow);
    Forward(window->OnFinishShowAnimation, OnFinishShowWindow);
    Forward(window->OnStartHideAnimation, OnStartHideWindow);
    Forward(window->OnFinishHideAnimation, OnFinishHideWindow);
    // A taken identifier ends the whole loop. For windows A, B, a second B and C, the second B has
    // its events forwarded but is not registered, and C gets neither.
    if (!RegisterWindow(window)) return;
    // A window left inactive in the scene is activated so that its creation step can run, which
    // hides it and measures its rest position; hidden windows stay active objects.
    if (!window->gameObject().activeSelf()) window->gameObject().SetActive(true);
  }
}

void MenuController::Forward(MenuWindowEvent& from, MenuControllerEvent& to) {
  // The subscription goes with this controller, so the handler never outlives `to`.
  forwarding_.push_back(from.Subscribe([&to] {
    if (to.HasHandlers()) to.Raise();
  }));
}

bool MenuController::RegisterWindow(const engine::Ref<MenuWindow>& window) {
  const WindowID id = window->ID();
  // emplace leaves an existing entry untouched, so the first window keeps the identifier and the
  // message below can name it.
  if (!menuWindowsDictionary.emplace(id, window).second) {
    engine::Log::Error(
        "MenuController on '{}': window '{}' has the identifier {} of window '{}'; it and the "
        "windows after it are not registered",
        gameObject().path(), window->gameObject().path(), NameOf(id),
        menuWindowsDictionary[id]->gameObject().path());
    return false;
  }
  return true;
}

engine::Ref<MenuSystemController> MenuController::MenuSystem() {
  // Looked up on first use and kept; while the reference is null, each call looks again. The
  // callers here use the result unchecked, so the component must sit on this object.
  if (!_menuSystem) _menuSystem = gameObject().GetComponent<MenuSystemController>();
  return _menuSystem;
}

engine::Ref<MenuWindow> MenuController::GetWindowByID(WindowID windowID) const {
  // find adds no entry for an unknown identifier, as operator[] would.
  const auto it = menuWindowsDictionary.find(windowID);
  if (it == menuWindowsDictionary.end())
    throw engine::KeyError(fmt::format("MenuController on '{}': no window registered as {}",
                                       gameObject().path(), NameOf(windowID)));
  return it->second;
}

engine::Ref<MenuWindow> MenuController::ShowWindow(WindowID windowID,
                                                   WindowTransitionType transitionType) {
  return ShowWindow(GetWindowByID(windowID), transitionType);
}

engine::Ref<MenuWindow> MenuController::ShowWindow(engine::Ref<MenuWindow> screenToShow,
                                                   WindowTransitionType transitionType) {
  return MenuSystem()->ShowWindow(std::move(screenToShow), transitionType);
}

engine::Ref<MenuWindow> MenuController::ShowSubWindow(WindowID windowID,
                                                      WindowTransitionType transitionType,
                                                      bool hidePreviousWindow) {
  return ShowSubWindow(GetWindowByID(windowID), transitionType, hidePreviousWindow);
}

engine::Ref<MenuWindow> MenuController::ShowSubWindow(engine::Ref<MenuWindow> screenToShow,
                                                      WindowTransitionType transitionType,
                                                      bool hidePreviousWindow) {
  return MenuSystem()->ShowSubWindow(std::move(screenToShow), transitionType, hidePreviousWindow);
}

bool MenuController::IsWindowShowing(WindowID windowID) {
  return MenuSystem()->IsShowingWindow(GetWindowByID(windowID));
}

void MenuController::GoBack() { MenuSystem()->GoBack(); }

int MenuController::WindowShowingCount() { return MenuSystem()->ShowingWindowsCount(); }

void MenuController::QuitGame() { engine::Application::Quit(); }

void MenuController::ShowGameOverPopup() {
  ShowWindow(WindowID::GameOverPopup, WindowTransitionType::Default);
}

bool MenuController::BackKeyPressed() const {
  const engine::Input& input = engine::Input::Of(world());
  return input.GetKeyDown(SDLK_ESCAPE) || input.GetKeyDown(SDLK_AC_BACK) ||
         input.GetButtonDown(SDL_CONTROLLER_BUTTON_B);
}

void MenuController::Update() {
  if (!BackKeyPressed()) return;
  const engine::Ref<MenuWindow> top = MenuSystem()->CurrentWindow();
  // With an empty stack the key opens the quit question, so QuitGamePopup must be registered, or
  // GetWindowByID throws.
  if (!top) {
    ShowWindow(GetWindowByID(WindowID::QuitGamePopup), WindowTransitionType::Default);
    return;
  }
  // Closing the game-over window would leave a dead run with no way on but quitting; its
  // buttons are the way out.
  const auto gameOver = menuWindowsDictionary.find(WindowID::GameOverPopup);
  // Searches the map directly because GetWindowByID would throw in a scene without a game-over
  // window; there the key simply goes back.
  if (gameOver != menuWindowsDictionary.end() && gameOver->second == top) return;
  MenuSystem()->GoBack();
}

}  // namespace game
