// Keeps the endless street: a row of pieces laid side by side along x, filled with random pieces
// up to spawnDistance beyond the camera's visible edges and trimmed by one piece per end and
// camera update once an end piece's inner edge is more than despawnDistance from its edge.
// Works in the camera's OnCameraUpdate, in every game state. Pieces come from and go back to the
// engine's object pool and live under the spawner's object, so a spawner under a parallax layer
// keeps a background row moving with the layer.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/data/Template.h"
#include "game/world/FillBound.h"
#include "game/world/ScenaryObject.h"
#include "game/world/ScenaryRow.h"

namespace engine {
class LoadContext;
class Registry;
}  // namespace engine

namespace game {

class CameraFollow;

// A template of `scenaryObjects` with the size its root's ScenaryObject sets.
struct ScenaryPrefab {
  std::shared_ptr<engine::Template> object;
  float _lenght = 0;       // units
  float _spawnHeight = 0;  // world y, units
};

class ScenaryObjectSpawner : public engine::Behaviour {
 public:
  friend void RegisterWorldTypes(engine::Registry& r);  // registers private parts too

  float spawnSpace = 0;  // world units between two neighbouring pieces
  std::vector<std::shared_ptr<engine::Template>> scenaryObjects;
  std::vector<engine::Ref<ScenaryObject>> defaultScenary;  // already in the scene, left to right
  ScenaryRow spawnedObjects;
  float _initialHorizontalPosition = 0;  // world x, units
  float spawnDistance = 40;              // world units beyond a visible edge that the row reaches
  float despawnDistance = 25;  // world units from a visible edge beyond which an end piece goes

  float SpawnedLeftLimit() const;
  float SpawnedRightLimit() const;
  const ScenaryPrefab& SelectRandomPrefab() const;

  // Reads the size of every template of scenaryObjects. Returns what makes the list unusable
  // (empty, a template without a ScenaryObject on its root, a piece that would not advance the
  // row), or an empty string.
  std::string ReadPrefabs();
  // An addition: after ReadPrefabs, why these distances would place and remove pieces at an end
  // update after update while they are off screen, or an empty string. A piece is placed once and
  // removed once when despawnDistance >= spawnDistance + spawnSpace (a piece just removed leaves
  // the row's end beyond the fill line) and no piece is longer than spawnDistance +
  // despawnDistance (a piece just placed is not past the removal line on the visible side).
  std::string ChurnProblem() const;

  void Start() override;
  void OnCameraUpdate();

 private:
  static void Validate(ScenaryObjectSpawner& spawner, engine::LoadContext& ctx);
  engine::Ref<ScenaryObject> Spawn(const ScenaryPrefab& prefab, float x);
  // The ScenaryObject of a pooled instance, looked up once per instance.
  engine::Ref<ScenaryObject> PieceOf(engine::GameObject& instance);
  // An addition: pieces built ahead at the first frame, and room in the collision grid for the
  // row, so that the row never builds one in play nor grows the grid.
  void ReservePieces();
  void Despawn(const engine::Ref<ScenaryObject>& piece);

  std::vector<ScenaryPrefab> prefabs_;
  FillBound fill_;
  std::unordered_map<const engine::GameObject*, engine::Ref<ScenaryObject>> pieces_;
  // The random source of the pieces: the street's lane of this spawner (engine/core/Random.h).
  engine::RandomSource* draws_ = &engine::Random::Source();
  engine::Ref<CameraFollow> camera_;
  engine::Subscription cameraUpdate_;  // ends with the spawner
};

}  // namespace game
