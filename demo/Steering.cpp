/*
 * Splits the control in two: a routine chooses a signed speed as its conditions are met, and
 * Update passes the current choice to the mover every frame.
 */
#include "demo/Steering.h"

#include "engine/core/Log.h"

namespace demo {

void Steering::Start() {
  mover_ = gameObject().GetComponent<game::CharacterController2D>();
  StartCoroutine(Walk());
}

void Steering::Update() { mover_->SetHorizontalForce(speed_); }

// Runs through once and ends after boarding; speed_ then stays 0, which Update goes on sending, so
// the character stands still on the shuttle.
engine::Routine Steering::Walk() {
  co_await engine::WaitUntil([this] { return mover_->State().IsGrounded(); });
  engine::Log::Info("Landed");
  speed_ = Speed;
  co_await engine::WaitUntil([this] { return mover_->State().IsCollidingRight; });
  engine::Log::Info("Reached the wall");
  speed_ = 0;
  co_await engine::WaitForSeconds(0.6f);
  speed_ = -Speed;
  co_await engine::WaitUntil([this] { return transform().position().x <= LedgeX; });
  speed_ = 0;
  co_await engine::WaitUntil([this] { return Shuttle->transform().position().x >= BoardingX; });
  speed_ = -Speed;
  co_await engine::WaitUntil([this] { return mover_->State().OnAMovingPlatform; });
  engine::Log::Info("Riding the shuttle");
  speed_ = 0;
}

}  // namespace demo
