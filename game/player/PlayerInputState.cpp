/*
 * Merges keys, gamepad and on-screen controls into the flags the player reads. Physical and
 * on-screen jump holds are stored apart, so releasing one cannot drop the other.
 */
#include "game/player/PlayerInputState.h"

#include <SDL2/SDL_gamecontroller.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

constexpr SDL_Keycode kJumpKeys[] = {SDLK_SPACE, SDLK_UP, SDLK_w};
constexpr SDL_Keycode kAttackKey = SDLK_s;
constexpr int kJumpPadButton = SDL_CONTROLLER_BUTTON_A;    // south
constexpr int kAttackPadButton = SDL_CONTROLLER_BUTTON_X;  // west

}  // namespace

void PlayerInputState::SetJumpButtonStatePressed(bool pressed) {
  screenHeld_ = pressed;
  _jumpButtonPressed = pressed || keysHeld_;
}

void PlayerInputState::HandleUpdateState() {
  const engine::Input& input = engine::Input::Of(world());
  SampleJumpKeys(input);
  const bool attackAsked =
      input.GetKeyDown(kAttackKey) || input.GetButtonDown(kAttackPadButton) || attackRequested_;
  // Cleared even when the game is not Playing, so a press made then does not fire later.
  attackRequested_ = false;

  // Reset before the manager check: without a manager there is no run and no attack, though jump
  // has already been sampled.
  _horizontalSpeed = 0;
  _attackButtonDown = false;
  const engine::Ref<GameManager> manager = GameManager::Instance();
  if (!manager) return;
  const GameState gameState = manager->gameState;
  if (gameState == GameState::Playing || gameState == GameState::GameOver) _horizontalSpeed = 1;
  if (gameState == GameState::Playing) _attackButtonDown = attackAsked;
}

void PlayerInputState::SampleJumpKeys(const engine::Input& input) {
  bool held = input.GetButton(kJumpPadButton);
  for (SDL_Keycode key : kJumpKeys) held = held || input.GetKey(key);
  keysHeld_ = held;
  // Overwrites whatever SetJumpButtonPressed stored since the last sampling.
  _jumpButtonPressed = held || screenHeld_;
}

}  // namespace game
