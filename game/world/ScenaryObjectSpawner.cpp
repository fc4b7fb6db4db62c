#include "game/world/ScenaryObjectSpawner.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/data/LoadContext.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "game/world/CameraFollow.h"

namespace game {

// An empty row has both edges at the camera's starting x, so the first piece is laid outwards from
// there.
float ScenaryObjectSpawner::SpawnedLeftLimit() const {
  return spawnedObjects.empty() ? _initialHorizontalPosition : spawnedObjects.front()->LeftLimit();
}

float ScenaryObjectSpawner::SpawnedRightLimit() const {
  return spawnedObjects.empty() ? _initialHorizontalPosition : spawnedObjects.back()->RightLimit();
}

const ScenaryPrefab& ScenaryObjectSpawner::SelectRandomPrefab() const {
  return prefabs_[static_cast<std::size_t>(draws_->Range(0, static_cast<int>(prefabs_.size())))];
}

std::string ScenaryObjectSpawner::ReadPrefabs() {
  prefabs_.clear();
  if (scenaryObjects.empty()) return "no pieces to choose from: the list is empty";
  for (const auto& t : scenaryObjects) {
    if (!t) return "a piece names no template";
    // Filled from the template's root, so the sizes are known without spawning a piece.
    ScenaryObject size;
    if (!t->ReadRootComponent(size))
      return fmt::format("template '{}' has no ScenaryObject on its root", t->assetName());
    // Each new piece moves the row's end by spawnSpace + its length; nothing else ends the fill.
    if (!(spawnSpace + size._lenght > 0))
      return fmt::format(
          "template '{}': _lenght {} plus spawnSpace {} must be above 0, or the row never fills",
          t->assetName(), size._lenght, spawnSpace);
    prefabs_.push_back({t, size._lenght, size._spawnHeight});
  }
  return {};
}

std::string ScenaryObjectSpawner::ChurnProblem() const {
  float longest = 0;
  for (const ScenaryPrefab& p : prefabs_) longest = std::max(longest, p._lenght);
  if (despawnDistance < spawnDistance + spawnSpace)
    return fmt::format(
        "despawnDistance {} is less than spawnDistance {} plus spawnSpace {}: a piece removed at "
        "an end is placed again at the next camera update, off screen, update after update; "
        "make it at least {} (spawnDistance plus the longest piece, {}, keeps a piece's length "
        "of room)",
        despawnDistance, spawnDistance, spawnSpace, spawnDistance + std::max(spawnSpace, longest),
        longest);
  if (longest > spawnDistance + despawnDistance)
    return fmt::format(
        "a piece {} units long is longer than spawnDistance {} plus despawnDistance {}: placed at "
        "an end, it is past the removal line at once and placed again at the next camera update",
        longest, spawnDistance, despawnDistance);
  return {};
}

void ScenaryObjectSpawner::Validate(ScenaryObjectSpawner& spawner, engine::LoadContext& ctx) {
  std::string problem;
  try {
    problem = spawner.ReadPrefabs();
  } catch (const engine::LoadError& e) {
    problem = e.what();
  }
  if (!problem.empty()) {
    ctx.field = "scenaryObjects";
    ctx.Fail(problem);
  }
  // Each side's fill must reach spawnDistance within one frame's placements.
  float step = spawner.prefabs_.front()._lenght;
  for (const ScenaryPrefab& p : spawner.prefabs_) step = std::min(step, p._lenght);
  step += spawner.spawnSpace;
  if (spawner.spawnDistance / step > FillBound::kMaxPlacementsPerFrame) {
    engine::LoadContext::Scope at(ctx, "spawnDistance");
    ctx.field = "spawnDistance";
    ctx.Fail(fmt::format(
        "{} units need up to {:.0f} pieces of at least {} units each in one frame, more than the "
        "{} a frame may place",
        spawner.spawnDistance, std::ceil(spawner.spawnDistance / step), step,
        FillBound::kMaxPlacementsPerFrame));
  }
  if (const std::string churn = spawner.ChurnProblem(); !churn.empty()) {
    ctx.field = "despawnDistance";
    engine::Log::Warning("{}: {}", ctx.Where(), churn);
    ctx.field.clear();
  }
}

void ScenaryObjectSpawner::Start() {
  // Spawners made in code were not checked by the loader.
  const std::string problem = ReadPrefabs();
  if (!problem.empty()) {
    prefabs_.clear();
    engine::Log::Error("ScenaryObjectSpawner '{}': {}", gameObject().path(), problem);
    return;
  }
  draws_ = &engine::Random::Street(gameObject().path());
  camera_ = CameraFollow::For(*this);
  if (!camera_) return;
  _initialHorizontalPosition = camera_->CurrentPosition().x;
  cameraUpdate_ = camera_->OnCameraUpdate.Subscribe([this] { OnCameraUpdate(); });
  for (const auto& piece : defaultScenary) spawnedObjects.push_back(piece);
  ReservePieces();
}

void ScenaryObjectSpawner::ReservePieces() {
  // The most pieces the row can hold: beyond each visible edge it reaches spawnDistance and keeps
  // pieces up to despawnDistance away, overshooting by at most a piece and a space; every one of
  // them may be of the same template.
  float shortest = prefabs_.front()._lenght, longest = shortest;
  for (const ScenaryPrefab& p : prefabs_) {
    shortest = std::min(shortest, p._lenght);
    longest = std::max(longest, p._lenght);
  }
  const float span = camera_->RightLimit() - camera_->LeftLimit() +
                     2 * std::max(spawnDistance, despawnDistance) + 2 * (longest + spawnSpace);
  // Past this many (a far-reaching row of short pieces) the row grows as it plays instead.
  constexpr float kMostReserved = 4096;
  const float most = std::min(std::ceil(span / (shortest + spawnSpace)) + 1, kMostReserved);
  if (!(most > 0)) return;
  // The row's colliders, and what plays among them, spread over its span and the view's height,
  // with as much again above and below it (what is thrown up or falls out of view): the collision
  // grid makes room for that now rather than when play first reaches it.
  const float height = 3 * 2 * camera_->MyCamera().orthographicSize;
  if (std::isfinite(span) && std::isfinite(height) && height >= 0)
    engine::Physics2D::ReserveArea(world(), {span, height});
  for (const ScenaryPrefab& p : prefabs_)
    engine::ObjectPool::Of(world()).Reserve(p.object, static_cast<int>(most), &transform());
  // The pieces' table filled now too, so a piece's first placement in play adds no entry.
  for (engine::Transform* child : transform().children()) PieceOf(child->gameObject());
}

engine::Ref<ScenaryObject> ScenaryObjectSpawner::Spawn(const ScenaryPrefab& prefab, float x) {
  engine::GameObject& o = engine::ObjectPool::Of(world()).Spawn(
      prefab.object, {x, prefab._spawnHeight, 0}, 0, &transform());
  return PieceOf(o);
}

engine::Ref<ScenaryObject> ScenaryObjectSpawner::PieceOf(engine::GameObject& instance) {
  engine::Ref<ScenaryObject>& piece = pieces_[&instance];
  // A new instance, or one made where a destroyed one was: look it up.
  if (!piece || &piece->gameObject() != &instance) piece = instance.GetComponent<ScenaryObject>();
  return piece;
}

void ScenaryObjectSpawner::Despawn(const engine::Ref<ScenaryObject>& piece) {
  if (piece) engine::ObjectPool::Of(world()).Despawn(piece->gameObject());
}

void ScenaryObjectSpawner::OnCameraUpdate() {
  const float left = camera_->LeftLimit(), right = camera_->RightLimit();
  fill_.Begin();

  fill_.Fill(
      *this, [&] { return SpawnedLeftLimit() > left - spawnDistance; },
      [&] {
        const ScenaryPrefab& prefab = SelectRandomPrefab();
        spawnedObjects.push_front(
            Spawn(prefab, SpawnedLeftLimit() - (spawnSpace + 0.5f * prefab._lenght)));
      });
  if (!spawnedObjects.empty() &&
      PastRemovalLine(left, spawnedObjects.front()->RightLimit(), despawnDistance)) {
    Despawn(spawnedObjects.front());
    spawnedObjects.pop_front();
  }

  fill_.Fill(
      *this, [&] { return SpawnedRightLimit() < right + spawnDistance; },
      [&] {
        const ScenaryPrefab& prefab = SelectRandomPrefab();
        spawnedObjects.push_back(
            Spawn(prefab, SpawnedRightLimit() + (spawnSpace + 0.5f * prefab._lenght)));
      });
  if (!spawnedObjects.empty() &&
      PastRemovalLine(right, spawnedObjects.back()->LeftLimit(), despawnDistance)) {
    Despawn(spawnedObjects.back());
    spawnedObjects.pop_back();
  }
}

}  // namespace game
