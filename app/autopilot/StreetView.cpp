/*
 * Rebuilds a snapshot of the street on each call to Look, which reads the character first, because
 * the enemy filter and the ground sweep then use the view edges and the box it has just stored.
 * Speeds come from the change in box centres between two calls, so one instance has to be kept and
 * called once per step. Run speeds, gravity and trigger distances are copied from the components
 * instead. Without a character or camera only the enemy lists are emptied; the other readings keep
 * their last values, so hasPlayer() has to be checked first.
 */
#include "app/autopilot/StreetView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/enemies/BouncerController.h"
#include "game/enemies/HelicopterController.h"
#include "game/enemies/MotorbikeController.h"
#include "game/enemies/TruckController.h"
#include "game/player/PlayerController.h"

namespace app {
namespace {

constexpr float kTruckWidth = 3.5f;       // units: only trucks are wider than this
constexpr float kHelicopterWidth = 2.2f;  // units: helicopters are wider, a tackling bouncer not
constexpr float kGroundProbe = 0.03f;     // units between the feet and the ground when standing
constexpr float kGroundRayTop = 4;        // units above the feet where ground rays start
constexpr float kGroundRayLength = 10;    // units
constexpr float kGroundStep = 0.5f;       // units between two samples of the ground ahead

// Each name's layer index becomes one bit: indices 3 and 8 would give 0x108.
engine::LayerMask Layers(std::initializer_list<const char*> names) {
  engine::LayerMask mask;
  for (const char* name : names) mask.value |= 1u << engine::LayerMask::NameToLayer(name);
  return mask;
}

// The widest limit is tested first and both are strict, so a width of 3 gives Helicopter and
// exactly 2.2 gives Bouncer. Motorbikes have no kind of their own and get whichever their width
// falls under.
EnemyKind KindBySize(engine::Vector2 size) {
  if (size.x > kTruckWidth) return EnemyKind::Truck;
  if (size.x > kHelicopterWidth) return EnemyKind::Helicopter;
  return EnemyKind::Bouncer;
}

// The collider that is in play (a bouncer swaps its box for a tackle box).
const engine::BoxCollider2D* LiveBox(const engine::GameObject& object) {
  // The first registered box in component order wins; null means nothing is in play, and Look and
  // LookAtEnemies then treat the object as absent.
  for (const auto& c : object.components())
    if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(c.get()); box && box->registered())
      return box;
  return nullptr;
}

bool Drawn(const engine::GameObject& object) {
  const engine::Ref<engine::SpriteRenderer> sprite = object.GetComponent<engine::SpriteRenderer>();
  return sprite && sprite->enabled();
}

PlayerMotion MotionOf(const game::PlayerController& player) {
  const game::CharacterController2D* mover = player.myCharacterController.get();
  if (!mover) return {};
  const game::CharacterControllerParameters& p = mover->Parameters();
  const float gravity = std::abs(p.Gravity);
  // JumpSpeed is not itself the take-off speed: with JumpSpeed 5 and gravity 20 the launch is
  // sqrt(100) = 10 units/s, which rises 10² / (2 * 20) = 2.5 units.
  return {player.HorizontalSpeed, std::sqrt(player.JumpSpeed * gravity), gravity,
          p.SpeedAccelerationOnGround, p.SpeedAccelerationInAir};
}

float GroundAcceleration(const game::CharacterController2D* mover) {
  return mover ? mover->DefaultParameters.SpeedAccelerationOnGround : 0;
}

// The enemy on `object` or above it (a helicopter's body is a child of its controller).
EnemyMotion MotionOf(const engine::GameObject& object) {
  if (auto b = object.GetComponentInParent<game::BouncerController>())
    return {b->HorizontalSpeed, b->TacklingSpeed, b->followDistance, b->tacklingDistance,
            GroundAcceleration(b->myCharacterController.get())};
  // Enemies that never tackle repeat their run speed as the tackle speed, so either field gives
  // the right pace.
  if (auto t = object.GetComponentInParent<game::TruckController>())
    return {t->HorizontalSpeed, t->HorizontalSpeed, t->followDistance, 0,
            GroundAcceleration(t->myCharacterController.get())};
  if (auto h = object.GetComponentInParent<game::HelicopterController>()) {
    const game::CharacterController2D* mover = h->myCharacterController.get();
    // The air figure is used here, unlike the other enemies, which take the ground one.
    return {h->HorizontalSpeed, h->HorizontalSpeed, 0, 0,
            mover ? mover->DefaultParameters.SpeedAccelerationInAir : 0};
  }
  // EnemyMotion holds plain magnitudes, so the sign of the speed is dropped.
  if (auto m = object.GetComponentInParent<game::MotorbikeController>())
    return {std::abs(m->speed), std::abs(m->speed), 0, 0,
            GroundAcceleration(m->myCharacterController.get())};
  return {};
}

}  // namespace

StreetView::StreetView(std::string cooldownPath)
    : cooldownPath_(std::move(cooldownPath)),
      groundMask_(Layers({"Ground", "OneWayPlatform"})),
      standMask_(Layers({"Ground", "OneWayPlatform", "MovingPlatform"})) {}

void StreetView::Look(engine::World& world) {
  const float dt = world.time().deltaTime;
  const engine::Ref<engine::GameObject> player = world.FindWithTag("Player");
  const engine::BoxCollider2D* box = player ? LiveBox(*player) : nullptr;
  const engine::Ref<engine::Camera> camera = engine::Camera::main();
  // Saved before hasPlayer_ is overwritten: after a frame without a character player_ is out of
  // date, and differencing against it would give a false speed.
  const bool sawPlayer = hasPlayer_;
  hasPlayer_ = box && camera;
  if (!hasPlayer_) {
    enemies_.clear();
    previous_.clear();
    return;
  }
  if (const auto controller = player->GetComponent<game::PlayerController>())
    playerMotion_ = MotionOf(*controller);
  const engine::Bounds now = box->bounds();
  playerVelocity_ = sawPlayer && dt > 0 ? (now.center - player_.center) / dt : engine::Vector2{};
  player_ = now;
  const engine::Vector2 aboveFeet{player_.center.x, player_.min().y + kGroundProbe};
  // The ray starts 0.03 above the feet and ends 0.03 below them. The speed test keeps a character
  // that has just taken off, with its feet still within that reach, from counting as grounded.
  grounded_ = playerVelocity_.y <= 0.01f && static_cast<bool>(engine::Physics2D::Raycast(
                                                aboveFeet, {0, -1}, 2 * kGroundProbe, standMask_));
  viewLeft_ = camera->ViewportToWorldPoint({0, 0, 0}).x;
  viewRight_ = camera->ViewportToWorldPoint({1, 1, 0}).x;
  LookAtEnemies(world, dt);
  LookAtGround();
  LookAtHud(world);
}

void StreetView::LookAtEnemies(engine::World& world, float dt) {
  // Swapping hands last frame's list to previous_ and reuses the older list's storage.
  std::swap(enemies_, previous_);
  enemies_.clear();
  tagged_.clear();
  world.FindGameObjectsWithTag("Enemy", tagged_);
  for (const engine::Ref<engine::GameObject>& object : tagged_) {
    const engine::BoxCollider2D* box = LiveBox(*object);
    if (!box || !Drawn(*object)) continue;
    const engine::Bounds b = box->bounds();
    // An enemy partly inside the view, or just touching its edge, is kept.
    if (b.max().x < viewLeft_ || b.min().x > viewRight_) continue;
    SeenEnemy seen{object.get(), KindBySize(b.size()), b, {}, MotionOf(*object)};
    // The pointer is only compared, never followed, since the object may have gone since last
    // frame. An enemy that left the view has no entry here and starts again at speed 0.
    for (const SeenEnemy& before : previous_)
      if (before.object == seen.object && dt > 0)
        seen.velocity = (b.center - before.box.center) / dt;
    enemies_.push_back(seen);
  }
}

void StreetView::LookAtGround() {
  groundFrom_ = player_.center.x;
  ground_.clear();
  // Rays run from 4 units above the feet to 6 below, so ground lower than that reads as a gap.
  const float top = player_.min().y + kGroundRayTop;
  for (float x = groundFrom_; x <= viewRight_; x += kGroundStep) {
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast({x, top}, {0, -1}, kGroundRayLength, groundMask_);
    ground_.push_back(hit ? hit.point.y : std::numeric_limits<float>::quiet_NaN());
  }
}

void StreetView::LookAtHud(engine::World& world) {
  // The path is looked up again each frame until the image is found, as the HUD may not exist yet.
  if (!cooldown_)
    if (const engine::Ref<engine::GameObject> image = world.FindByPath(cooldownPath_))
      cooldown_ = image->GetComponent<engine::UiImage>();
  attackReady_ = false;
  if (!cooldown_ || !cooldown_->gameObject().activeInHierarchy()) return;
  // The button greys out (its group not interactable) whenever the character cannot attack.
  const engine::Ref<engine::CanvasGroup> group =
      cooldown_->gameObject().GetComponentInParent<engine::CanvasGroup>();
  // A button without a group counts as interactable.
  attackReady_ = cooldown_->fillAmount >= 1 && (!group || group->interactable);
}

float StreetView::GroundAt(float x) const {
  if (ground_.empty()) return std::numeric_limits<float>::quiet_NaN();
  if (x <= groundFrom_) return ground_.front();  // behind: where the character stands
  // Takes the nearest sample: from 10, x = 11.3 gives 2.6, rounded to index 3, the sample at 11.5.
  // The check above keeps the index from going negative.
  const auto i = static_cast<std::size_t>(std::lround((x - groundFrom_) / kGroundStep));
  return i < ground_.size() ? ground_[i] : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace app
