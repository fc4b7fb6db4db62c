// The player's controls for this frame, read once per frame by the player controller: the jump
// control held, an attack asked for in this frame, and the horizontal input. The character runs by
// itself, so the horizontal input follows the game state rather than a control.
//
// Jump: the on-screen jump control (held) and Space, Up, W and the gamepad's south button all drive
// SetJumpButtonStatePressed; the flag stays true while any of them is held.
// Attack: the S key, the gamepad's west button and RequestAttack() (the on-screen attack button)
// count in the frame they go down, and only while Playing.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

class PlayerInputState : public engine::Behaviour {
 public:
  bool JumpButtonPressed() const { return _jumpButtonPressed; }
  void SetJumpButtonPressed(bool value) { _jumpButtonPressed = value; }
  bool AttackButtonDown() const { return _attackButtonDown; }
  void SetAttackButtonDown(bool value) { _attackButtonDown = value; }
  float HorizontalSpeed() const { return _horizontalSpeed; }  // -1..1
  void SetHorizontalSpeed(float value) { _horizontalSpeed = value; }

  // Samples this frame's input; the player controller calls it first in its frame step.
  void HandleUpdateState();
  void UpdateState() { HandleUpdateState(); }
  // The on-screen jump control's binding: true while held, false when released. A desktop jump
  // key or the pad's south button still held keeps the flag up.
  void SetJumpButtonStatePressed(bool pressed);
  // The on-screen attack button's binding: counts as an attack key press at the next sampling.
  void RequestAttack() { attackRequested_ = true; }

 private:
  // Follows the desktop jump keys and the pad's south button, together with the on-screen hold.
  void SampleJumpKeys(const engine::Input& input);

  bool _jumpButtonPressed = false;
  bool _attackButtonDown = false;
  float _horizontalSpeed = 0;
  bool attackRequested_ = false;  // by the on-screen button since the last sampling
  bool screenHeld_ = false;       // the on-screen jump control is held
  bool keysHeld_ = false;         // a jump key or the pad's south button is held
};

}  // namespace game
