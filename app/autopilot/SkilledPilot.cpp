#include "app/autopilot/SkilledPilot.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// What the bot has learnt of the attack, in units and seconds (how the character runs and jumps
// and how fast each enemy moves it reads from their components).
constexpr float kAttackHold = 0.85f;                 // s the character stands still once it attacks
constexpr float kShotDelay = 0.45f;                  // s from the attack key to the shot leaving
constexpr float kShotSpeed = 16;                     // units/s
constexpr float kShotLife = 1.5f;                    // s
constexpr engine::Vector2 kShotOffset{1.0f, 0.75f};  // from the character's feet
constexpr engine::Vector2 kShotHalf{0.9f, 0.35f};
constexpr float kFallDepth = 2;  // units below the street that mean the character is lost
// ... and of the enemies.
constexpr float kTackleHalfWidth = 0.7f;  // units: a tackling bouncer reaches this far
constexpr float kLowFlight = 2;           // units above the street: a helicopter this low attacks
constexpr float kStandingSpeed = 0.5f;    // units/s
// How the bot plans.
constexpr float kStep = 1.0f / 60;  // s
constexpr int kLookAhead = 96;      // steps: 1.6 s
constexpr int kLatestJump = 36;     // steps: the jumps weighed start within 0.6 s
constexpr int kJumpScan = 3;        // steps between two of them
constexpr float kMargin = 0.12f;    // units kept clear around every enemy
constexpr float kShotRange = 12;    // units ahead where an enemy is worth a shot
constexpr float kPairSpan = 4;      // units between two bouncers that take one shot
constexpr int kTakeOffFrames = 6;   // a pressed jump that has not left the ground by then failed

engine::Vector2 Feet(const engine::Bounds& b) { return {b.center.x, b.min().y}; }

}  // namespace

bool SkilledPilot::WorthAShot(const StreetView& view) {
  const engine::Bounds& me = view.player();
  auto inRange = [&](const SeenEnemy& e) {
    const float ahead = e.box.min().x - me.max().x;
    return ahead > 0 && ahead < kShotRange && e.box.min().y < me.max().y;
  };
  bool helicopterShowing = false;
  for (const SeenEnemy& e : view.enemies())
    if (e.kind == EnemyKind::Helicopter) {
      if (inRange(e) && e.velocity.x < 0) return true;
      helicopterShowing = helicopterShowing || e.velocity.x > 0;
    }
  for (const SeenEnemy& e : view.enemies()) {
    if (!inRange(e)) continue;
    // One flying right high up comes back low from the right: better met on the ground, so
    // what would need a jump now is shot instead.
    if (e.kind == EnemyKind::Truck || helicopterShowing) return true;
    // Two bouncers close together are hard to clear in one jump; a lone one is easy.
    for (const SeenEnemy& other : view.enemies())
      if (&other != &e && other.kind == EnemyKind::Bouncer &&
          std::abs(other.box.center.x - e.box.center.x) < kPairSpan)
        return true;
  }
  return false;
}

PilotCommand SkilledPilot::Jump() {
  jumping_ = true;
  leftGround_ = false;
  jumpFrames_ = 0;
  return {true, false};
}

float SkilledPilot::FirstHit(const StreetView& view, Plan plan) {
  foreseen_.clear();
  for (const SeenEnemy& e : view.enemies())
    foreseen_.push_back({e.box, e.velocity, e.kind, e.motion, false});
  const PlayerMotion& body = view.playerMotion();
  engine::Bounds me = view.player();
  float vx = view.playerVelocity().x;
  float vy = view.grounded() ? 0 : view.playerVelocity().y;
  bool grounded = view.grounded();
  const float street = view.GroundAt(me.center.x);
  bool shotOut = false;
  engine::Bounds shot{};
  for (int i = 0; i < kLookAhead; ++i) {
    const float t = i * kStep;
    const bool standing = plan.attack && t < kAttackHold;
    if (plan.attack && !shotOut && t >= kShotDelay) {
      shot = {Feet(me) + kShotOffset, kShotHalf};
      shotOut = true;
    }
    if (shotOut && t < kShotDelay + kShotLife) shot.center.x += kShotSpeed * kStep;

    // The character: it speeds up to a run quickly on the ground and slowly in the air.
    const float rate = grounded ? body.accelerationGround : body.accelerationAir;
    vx = standing ? 0 : vx + (body.run - vx) * std::min(1.0f, rate * kStep);
    me.center.x += vx * kStep;
    if (grounded && !standing && i >= plan.jumpAtFrame && plan.jumpAtFrame >= 0) {
      vy = body.launch;
      grounded = false;
      plan.jumpAtFrame = -1;
    }
    const float ground = view.GroundAt(me.center.x);
    if (grounded && std::isnan(ground)) grounded = false;  // ran off an edge
    if (!grounded) {
      vy -= body.gravity * kStep;
      me.center.y += vy * kStep;
      if (!std::isnan(ground) && vy < 0 && me.min().y <= ground) {
        me.center.y = ground + me.extents.y;
        vy = 0;
        grounded = true;
      }
    }
    if (!std::isnan(street) && me.min().y < street - kFallDepth) return t;

    // The enemies, and what the shot takes.
    for (Foreseen& f : foreseen_) {
      if (f.gone) continue;
      const EnemyMotion& m = f.motion;
      const float steer = std::min(1.0f, m.acceleration * kStep);
      if (f.kind == EnemyKind::Helicopter) {
        // Low over the street it turns and flies at the character, speeding up slowly.
        if (f.box.min().y < street + kLowFlight) f.velocity.x += (-m.run - f.velocity.x) * steer;
      } else {
        const float distance = engine::Vector2::Distance(Feet(f.box), Feet(me));
        float target = f.velocity.x;
        if (f.kind == EnemyKind::Bouncer &&
            (std::abs(f.velocity.x) > kStandingSpeed || distance < m.notice)) {
          const bool tackling = distance < m.tackleAt || f.velocity.x < -m.run - 0.5f;
          target = tackling ? -m.tackle : -m.run;
          if (tackling) f.box.extents.x = std::max(f.box.extents.x, kTackleHalfWidth);
        } else if (f.kind == EnemyKind::Truck && std::abs(f.velocity.x) <= kStandingSpeed &&
                   distance < m.notice)
          target = me.center.x > f.box.center.x ? m.run : -m.run;
        f.velocity.x += (target - f.velocity.x) * steer;
      }
      f.box.center = f.box.center + f.velocity * kStep;
      if (shotOut && t < kShotDelay + kShotLife && shot.Overlaps(f.box)) {
        f.gone = true;
        continue;
      }
      const engine::Bounds clear{f.box.center, f.box.extents + engine::Vector2{kMargin, kMargin}};
      if (clear.Overlaps(me)) return t;
    }
  }
  return kNever;
}

PilotCommand SkilledPilot::Decide(const StreetView& view) {
  // A jump, once pressed, is held to its top: letting go early cuts it short.
  if (jumping_) {
    jumpFrames_++;
    const bool airborne = !view.grounded();
    if (airborne) leftGround_ = true;
    if ((leftGround_ && (view.grounded() || view.playerVelocity().y <= 0)) ||
        (!leftGround_ && jumpFrames_ > kTakeOffFrames))
      jumping_ = false;
    else
      return {true, false};
  }
  if (!view.grounded()) return {};

  const bool worthAShot = view.attackReady() && WorthAShot(view);
  const float run = FirstHit(view, {});
  if (run == kNever) {
    if (worthAShot && FirstHit(view, {-1, true}) == kNever) return {false, true};
    return {};
  }
  // The first safe moment to jump, or a later one that leaves time to wait.
  float best = run;
  int bestFrame = -1;
  for (int frame = 0; frame <= kLatestJump; frame += kJumpScan) {
    const float hit = FirstHit(view, {frame, false});
    if (hit == kNever) {
      if (frame >= kJumpScan) return {};  // there is still time
      return Jump();
    }
    if (hit > best) best = hit, bestFrame = frame;
  }
  if (view.attackReady()) {
    const float fire = FirstHit(view, {-1, true});
    if (fire == kNever || fire > best) return {false, true};
  }
  // Nothing is safe: put the hit off as long as possible.
  if (bestFrame == 0) return Jump();
  return {};
}

}  // namespace app
