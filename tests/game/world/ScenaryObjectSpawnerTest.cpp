// The endless street: where pieces go as the camera advances, one removal per end and update,
// default pieces destroyed rather than kept, and spawners that could never fill rejected at load.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "engine/core/Random.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/world/CameraFollow.h"
#include "game/world/ScenaryObjectSpawner.h"
#include "support/GameFixture.h"

namespace {

using game::CameraFollow;
using game::ScenaryObject;
using game::ScenaryObjectSpawner;
using ::testing::HasSubstr;

constexpr float kHalfWidth = 5.0f * 1280.0f / 720.0f;  // size 5 on the headless 16:9 screen

class ScenaryObjectSpawnerTest : public game_test::GameTest {
 protected:
  ScenaryObjectSpawnerTest() {
    Piece("Piece4", 4, -3);
    Piece("Piece6", 6, -1);
  }
  void Piece(const std::string& name, float length, float height) {
    WriteAsset(
        "templates/" + name + ".json",
        R"({"name": ")" + name + R"(", "components": [{"type": "ScenaryObject", "_lenght": )" +
            std::to_string(length) + R"(, "_spawnHeight": )" + std::to_string(height) + "}]}");
  }

  // A camera follower at `cameraX` that the test moves itself, and a spawner of `pieces` that
  // has started (and so subscribed, but not yet seen an update).
  ScenaryObjectSpawner& Make(const std::vector<std::string>& pieces, float space, float cameraX = 0,
                             std::vector<engine::Ref<ScenaryObject>> defaults = {}) {
    rig = &world->CreateGameObject("Camera Rig");
    rig->transform().SetPosition({cameraX, 0, 0});
    rig->SetActive(false);
    follow = &rig->AddComponent<CameraFollow>();
    world->CreateGameObject("Camera", &rig->transform()).AddComponent<engine::Camera>();
    rig->SetActive(true);
    follow->SetEnabled(false);
    auto& spawner = world->CreateGameObject("Street").AddComponent<ScenaryObjectSpawner>();
    spawner.spawnSpace = space;
    for (const auto& p : pieces)
      spawner.scenaryObjects.push_back(engine::Assets::Get().Load<engine::Template>(p));
    spawner.defaultScenary = std::move(defaults);
    Step();
    return spawner;
  }
  // Moves the camera to x and raises its update, as its follow step would.
  void CameraAt(float x) {
    rig->transform().SetPosition({x, 0, 0});
    follow->OnCameraUpdate.Raise();
  }
  // Every neighbour pair is `space` apart and every piece is the spawner's child.
  static void ExpectEvenlySpaced(const ScenaryObjectSpawner& s, float space) {
    for (std::size_t i = 0; i < s.spawnedObjects.size(); ++i) {
      const ScenaryObject& piece = *s.spawnedObjects[i];
      EXPECT_EQ(piece.transform().parent(), &s.transform()) << i;
      if (i > 0) {
        EXPECT_NEAR(piece.LeftLimit() - s.spawnedObjects[i - 1]->RightLimit(), space, 1e-4) << i;
      }
    }
  }

  engine::GameObject* rig = nullptr;
  CameraFollow* follow = nullptr;
};

// One 4-unit piece, 1 apart, camera starting at x = 3: every end below follows from the fill and
// removal rules by hand (fill to 40 beyond an edge, remove an end piece whose inner edge is more
// than 25 from it, at most one per end and update).
TEST_F(ScenaryObjectSpawnerTest, PiecesFollowTheCameraByTheFillAndRemovalRules) {
  ScenaryObjectSpawner& s = Make({"Piece4"}, 1, 3);
  EXPECT_FLOAT_EQ(s._initialHorizontalPosition, 3);
  EXPECT_FLOAT_EQ(s.SpawnedLeftLimit(), 3);  // an empty row starts at the camera
  const struct {
    const char* name;
    float cameraX, frontLeft, backRight;
    std::size_t count;
  } cases[] = {
      {"first update: left filled to 40, its far end piece removed again", 3, -42, 47, 18},
      {"same place: the removed end pieces come back and go again", 3, -42, 47, 18},
      {"12 ahead", 15, -37, 62, 20},
      {"a jump of 100: only one piece leaves the left end", 115, -32, 162, 39},
      {"same place: the next one leaves", 115, -27, 162, 38},
      {"back to the start: the left refills, one leaves the right", 3, -42, 157, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CameraAt(c.cameraX);
    EXPECT_NEAR(follow->LeftLimit(), c.cameraX - kHalfWidth, 1e-4);
    EXPECT_NEAR(s.SpawnedLeftLimit(), c.frontLeft, 1e-3);
    EXPECT_NEAR(s.SpawnedRightLimit(), c.backRight, 1e-3);
    EXPECT_EQ(s.spawnedObjects.size(), c.count);
    ExpectEvenlySpaced(s, 1);
    EXPECT_FLOAT_EQ(s.spawnedObjects.front()->transform().position().y, -3);
  }
}

TEST_F(ScenaryObjectSpawnerTest, AnEndPieceGoesOnlyOnceItsInnerEdgeIsBeyondDespawnDistance) {
  // Filled only up to the visible edges, so no piece is placed beyond the removal distance, while
  // the camera creeps 60 units right and 120 back: a piece that leaves an end had its inner edge
  // (the right one on the left, the left one on the right) more than despawnDistance from that
  // visible edge, and an end piece that stays, when none left its end, is within it.
  ScenaryObjectSpawner& s = Make({"Piece4"}, 1);
  s.spawnDistance = 0;
  const float far = s.despawnDistance;
  int removed[2] = {0, 0};
  float x = 0;
  for (int update = 0; update < 1800; ++update) {
    SCOPED_TRACE(update);
    std::vector<std::pair<engine::Ref<ScenaryObject>, float>> before;  // each piece and its x
    for (std::size_t i = 0; i < s.spawnedObjects.size(); ++i)
      before.emplace_back(s.spawnedObjects[i], s.spawnedObjects[i]->transform().position().x);
    x += update < 600 ? 0.1f : -0.1f;
    CameraAt(x);
    const float left = follow->LeftLimit(), right = follow->RightLimit();
    bool leftEnd = false, rightEnd = false;
    for (const auto& [piece, pieceX] : before) {
      bool kept = false;
      for (std::size_t i = 0; i < s.spawnedObjects.size(); ++i)
        kept |= s.spawnedObjects[i] == piece && piece->transform().position().x == pieceX;
      if (kept) continue;
      const bool onTheLeft = pieceX < x;
      (onTheLeft ? leftEnd : rightEnd) = true;
      ++removed[onTheLeft];
      EXPECT_GT(onTheLeft ? std::abs(left - (pieceX + 2)) : std::abs(right - (pieceX - 2)), far);
    }
    if (!leftEnd) {
      EXPECT_LE(std::abs(left - s.spawnedObjects.front()->RightLimit()), far);
    }
    if (!rightEnd) {
      EXPECT_LE(std::abs(right - s.spawnedObjects.back()->LeftLimit()), far);
    }
    if (testing::Test::HasFailure()) break;
  }
  EXPECT_GT(removed[0], 5);
  EXPECT_GT(removed[1], 5);
}

// The removal line itself: an end piece exactly despawnDistance from its visible edge stays, one
// the smallest step beyond it goes, at either end.
TEST_F(ScenaryObjectSpawnerTest, AnEndPieceAtTheRemovalLineStaysAndOneJustBeyondGoes) {
  for (const bool left : {true, false}) {
    for (const bool beyond : {false, true}) {
      SCOPED_TRACE(std::string(left ? "left" : "right") + (beyond ? ", just beyond" : ", at it"));
      Restart();
      ScenaryObjectSpawner& s = Make({"Piece4"}, 1);
      s.spawnDistance = 0;
      s.despawnDistance = 1000;
      CameraAt(0);
      const engine::Ref<ScenaryObject> end =
          left ? s.spawnedObjects.front() : s.spawnedObjects.back();
      const float distance = left ? std::abs(follow->LeftLimit() - end->RightLimit())
                                  : std::abs(follow->RightLimit() - end->LeftLimit());
      s.despawnDistance = beyond ? std::nextafter(distance, 0.0f) : distance;
      CameraAt(0);
      const engine::Ref<ScenaryObject> now =
          left ? s.spawnedObjects.front() : s.spawnedObjects.back();
      EXPECT_EQ(now == end, !beyond);
    }
  }
}

TEST_F(ScenaryObjectSpawnerTest, DefaultPiecesStartTheRowInTheirOrder) {
  std::vector<engine::Ref<ScenaryObject>> defaults;
  for (const float at : {-6.0f, -1.5f}) {
    auto& o = world->CreateGameObject("Default");
    o.transform().SetPosition({at, -3, 0});
    auto& piece = o.AddComponent<ScenaryObject>();
    piece._lenght = 4;
    defaults.push_back(&piece);
  }
  ScenaryObjectSpawner& s = Make({"Piece4"}, 0.5f, 0, defaults);
  ASSERT_EQ(s.spawnedObjects.size(), 2u);
  EXPECT_EQ(s.spawnedObjects[0], defaults[0]);
  EXPECT_EQ(s.spawnedObjects[1], defaults[1]);
  EXPECT_FLOAT_EQ(s.SpawnedLeftLimit(), -8);
  EXPECT_FLOAT_EQ(s.SpawnedRightLimit(), 0.5f);
  CameraAt(0);
  for (std::size_t i = 1; i < s.spawnedObjects.size(); ++i)
    EXPECT_NEAR(s.spawnedObjects[i]->LeftLimit() - s.spawnedObjects[i - 1]->RightLimit(), 0.5f,
                1e-4)
        << i;
}

TEST_F(ScenaryObjectSpawnerTest, AnEmptyRowFillsLeftFirstSoTheFirstRightPieceStartsAtTheCamera) {
  ScenaryObjectSpawner& s = Make({"Piece4"}, 1.5f, 3);
  CameraAt(3);
  bool endsBefore = false, startsAt = false;
  for (std::size_t i = 0; i < s.spawnedObjects.size(); ++i) {
    endsBefore |= std::abs(s.spawnedObjects[i]->RightLimit() - 1.5f) < 1e-4f;  // 3 - spawnSpace
    startsAt |= std::abs(s.spawnedObjects[i]->LeftLimit() - 3) < 1e-4f;
  }
  EXPECT_TRUE(endsBefore);
  EXPECT_TRUE(startsAt);
  ExpectEvenlySpaced(s, 1.5f);
}

TEST_F(ScenaryObjectSpawnerTest, ARandomRowStaysEvenAndReachesNearTheFillDistanceWhileRunning) {
  engine::Random::InitState(7);
  ScenaryObjectSpawner& s = Make({"Piece4", "Piece6"}, 0.5f);
  bool sawEach[2] = {false, false};
  for (int frame = 0; frame < 600; ++frame) {
    const float x = frame * 0.37f;
    CameraAt(x);
    ExpectEvenlySpaced(s, 0.5f);
    // An end may be one piece short of the fill distance: its piece went in this same update.
    const float longest = 0.5f + 6;
    EXPECT_LE(s.SpawnedLeftLimit() - longest, x - kHalfWidth - s.spawnDistance);
    EXPECT_GE(s.SpawnedRightLimit() + longest, x + kHalfWidth + s.spawnDistance);
    for (std::size_t i = 0; i < s.spawnedObjects.size(); ++i) {
      const ScenaryObject& piece = *s.spawnedObjects[i];
      const bool six = piece.Lenght() == 6;
      sawEach[six] = true;
      EXPECT_FLOAT_EQ(piece.transform().position().y, six ? -1 : -3);
    }
    if (testing::Test::HasFailure()) break;
  }
  EXPECT_TRUE(sawEach[0] && sawEach[1]);
}

TEST_F(ScenaryObjectSpawnerTest, ADefaultPieceOutOfRangeIsDestroyedNotKept) {
  auto& fountain = world->CreateGameObject("Fountain");
  fountain.transform().SetPosition({-6, -3, 0});
  auto& piece = fountain.AddComponent<ScenaryObject>();
  piece._lenght = 4;
  const engine::Ref<engine::GameObject> kept = &fountain;
  ScenaryObjectSpawner& s = Make({"Piece4"}, 0, 0, {&piece});
  ASSERT_EQ(s.spawnedObjects.size(), 1u);
  for (int i = 0; i < 40 && kept; ++i) {
    CameraAt(80);
    Step();
  }
  EXPECT_FALSE(kept);
  ExpectEvenlySpaced(s, 0);
}

// Distances that would place and take back pieces off screen update after update are a load-time
// warning naming the field; with despawnDistance past spawnDistance plus spawnSpace, every piece is
// placed once and removed once while the camera runs on, and none is built after the first frame.
TEST_F(ScenaryObjectSpawnerTest, DistancesThatChurnAreWarnedAndOthersPlaceEachPieceOnce) {
  const struct {
    const char* fields;
    float despawn;
    const char* warning;  // empty: none
  } cases[] = {
      {R"("scenaryObjects": ["Piece4"])", 25, "despawnDistance 25 is less than spawnDistance 40"},
      {R"("scenaryObjects": ["Piece4"], "spawnSpace": 1, "despawnDistance": 40.5)", 40.5,
       "plus spawnSpace 1"},
      {R"("scenaryObjects": ["Piece4", "Piece6"], "spawnSpace": 1, "despawnDistance": 41)", 41, ""},
      {R"("scenaryObjects": ["Piece4", "Piece6"], "despawnDistance": 60)", 60, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    log.Clear();
    Scene("Row", std::string(R"([{"name": "Street", "components": [)"
                             R"({"type": "ScenaryObjectSpawner", )") +
                     c.fields + "}]}]");
    world->scenes().LoadSceneNow("Row");
    const std::string warning = c.warning;
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "field 'despawnDistance'"), !warning.empty());
    if (!warning.empty()) {
      EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Row.json"));
      EXPECT_TRUE(Logged(engine::LogLevel::Warning, warning));
    }
  }

  for (const float despawn : {25.0f, 41.0f}) {
    SCOPED_TRACE(despawn);
    Restart();
    engine::Random::InitState(3);
    ScenaryObjectSpawner& s = Make({"Piece4", "Piece6"}, 1);
    s.despawnDistance = despawn;
    CameraAt(0);
    const std::size_t objects = world->objects().size();
    // A piece placed at the far end and taken back in the same update leaves the row short of
    // the fill distance there after the update, and the next update places one again.
    int again = 0;
    for (int frame = 1; frame < 600; ++frame) {
      const float x = frame * 0.2f;
      CameraAt(x);
      again += s.SpawnedRightLimit() < x + kHalfWidth + s.spawnDistance;
    }
    if (despawn < 41) {
      EXPECT_GT(again, 500) << "the far end is placed and taken back at every update";
    } else {
      EXPECT_EQ(again, 0);
      EXPECT_EQ(world->objects().size(), objects) << "every piece was built at the first frame";
    }
  }
}

TEST_F(ScenaryObjectSpawnerTest, ASpawnerThatCouldNeverFillIsALoadErrorNamingIt) {
  WriteAsset("templates/Bare.json", R"({"name": "Bare"})");
  const struct {
    const char* name;
    const char* fields;
    const char* what;
    const char* field = "scenaryObjects";
  } cases[] = {
      {"no templates", R"("scenaryObjects": [])", "no pieces to choose from: the list is empty"},
      {"a template without a piece", R"("scenaryObjects": ["Piece4", "Bare"])",
       "template 'Bare' has no ScenaryObject on its root"},
      {"a piece that does not advance the row", R"("scenaryObjects": ["Piece4"], "spawnSpace": -4)",
       "template 'Piece4': _lenght 4 plus spawnSpace -4 must be above 0"},
      {"a distance no frame can fill",
       R"("scenaryObjects": ["Piece4", "Piece6"], "spawnSpace": 1, "spawnDistance": 1e7)",
       "10000000 units need up to 2000000 pieces of at least 5 units each in one frame",
       "spawnDistance"},
      {"a negative distance", R"("scenaryObjects": ["Piece4"], "spawnDistance": -50)",
       "-50 is below 0", "spawnDistance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene("Bad", std::string(R"([{"name": "Road", "children": [{"name": "Street", "components": [)"
                             R"({"type": "ScenaryObjectSpawner", )") +
                     c.fields + "}]}]}]");
    std::string message;
    try {
      world->scenes().LoadSceneNow("Bad");
    } catch (const engine::LoadError& e) {
      message = e.what();
    }
    EXPECT_THAT(message, HasSubstr("Bad.json"));
    EXPECT_THAT(message, HasSubstr(std::string("object 'Road/Street', component "
                                               "'ScenaryObjectSpawner', field '") +
                                   c.field + "'"));
    EXPECT_THAT(message, HasSubstr(c.what));
    EXPECT_TRUE(world->objects().empty());
  }
}

// A spawner made in code skips the load's checks: its fill still stops at a frame's bound, goes on
// in the next frames, and says so once.
TEST_F(ScenaryObjectSpawnerTest, AFillTooLongForAFrameStopsAtTheBoundAndIsLoggedOnce) {
  auto& s = Make({"Piece4"}, 0);
  s.spawnDistance = 1e5;
  CameraAt(0);
  EXPECT_EQ(s.spawnedObjects.size(), std::size_t{game::FillBound::kMaxPlacementsPerFrame} - 1)
      << "the left fill takes the whole bound; the right end's removal takes one back";
  CameraAt(0);
  EXPECT_GT(s.spawnedObjects.size(), std::size_t{game::FillBound::kMaxPlacementsPerFrame});
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
  EXPECT_THAT(log.entries().back().text,
              HasSubstr("ScenaryObjectSpawner 'Street': 1000 placements in one frame did not fill "
                        "the row ahead"));
}

}  // namespace
