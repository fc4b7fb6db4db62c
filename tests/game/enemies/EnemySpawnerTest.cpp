/*
 * Checks how an enemy spawner lays groups along the road, chooses rows of its difficulty table by
 * score, and judges that table when a scene loads. Most tests build JSON rows, write them into a
 * spawner template, instantiate it in the arena and step frames, then read the spawner's public
 * fields and the limits of the groups it placed. The camera follows the player, so a test moves
 * the player to move the edges that drive filling and removal. The load tests write the table into
 * a scene instead, and look at the thrown LoadError or the logged warnings. Tests that provoke an
 * error on purpose must clear the log before they end, because the fixture's TearDown fails a test
 * that leaves one.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/data/LoadContext.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemySpawner.h"

namespace enemies_test {
namespace {

using ::testing::HasSubstr;

// A row of the table as JSON.
std::string Row(const std::string& name, int score, const std::string& landed,
                const std::string& space = "[3, 3]", const std::string& air = "[]",
                const std::string& airTime = "[100, 100]") {
  // The default ranges make results computable: [3, 3] fixes the free space at 3 units, while an
  // empty air list and a 100 s air time keep air groups out. The name goes into the JSON
  // unescaped, so it must hold no quotes or backslashes.
  return R"({"difficultyName": ")" + name + R"(", "scoreForDifficulty": )" + std::to_string(score) +
         R"(, "spawnLandedRange": )" + space + R"(, "landedEnemies": )" + landed +
         R"(, "spawnAerialRange": )" + airTime + R"(, "airEnemies": )" + air + "}";
}

// A landed-groups list with one entry. The group is 2 units long, so with the default space of 3
// each placement moves the road's end on by 5 units.
const std::string kShort = R"(["enemies/Short"])";

// Builds spawners from table rows. The template text is put together inside Spawner(), so a test
// that wants hand-placed groups must fill `children` before calling it.
class EnemySpawnerTest : public EnemyTest {
 protected:
  // A spawner made from a template with the given rows, in an arena whose camera is at x 0.
  game::EnemySpawner& Spawner(const std::vector<std::string>& rows, bool playing = true,
                              const std::string& extra = "") {
    Arena({0, 0, 0});
    // This frame runs before the spawner exists, so the first Step of a test is also the spawner's
    // first frame.
    Step();
    std::string table;
    for (const auto& r : rows) table += (table.empty() ? "" : ", ") + r;
    // `extra` follows the closing bracket of the table, so it must start with a comma, and so must
    // `children`, which comes after the component list.
    WriteAsset(
        "templates/enemies/Spawner.json",
        R"({"name": "Spawner", "components": [{"type": "EnemySpawner", "difficultyBlocks": [)" +
            table + "]" + extra + "}]" + children + "}");
    // No frame is stepped after this, so a test can still change the spawner's fields before it
    // places its first group.
    auto& spawner = MakeWith<game::EnemySpawner>("Spawner", {0, 0, 0});
    if (playing) Manager().SetState(game::GameState::Playing);
    return spawner;
  }
  static std::vector<float> Lefts(const game::EnemySpawner& s) {
    std::vector<float> out;
    for (const auto& g : s.spawnedObjects) out.push_back(g->LeftLimit());
    return out;
  }
  float CameraRight() const { return game::CameraFollow::Instance->RightLimit(); }
  std::string children;  // extra children of the spawner template (hand-placed groups)
};

// With length 2 and space 3 the groups cover 3 to 5, 8 to 10, 13 to 15 and so on, which puts their
// centres at 4, 9 and 14.
TEST_F(EnemySpawnerTest,
       EachGroupStartsItsFreeSpaceBeyondThePreviousRightEndUntilTheRoadAheadIsFull) {
  auto& spawner = Spawner({Row("a", 0, kShort)});
  Step();
  ASSERT_FALSE(spawner.spawnedObjects.empty());
  // The first free space is measured from here, which is why previousRight starts at 0 below.
  EXPECT_EQ(spawner._initialHorizontalPosition, 0);
  float previousRight = 0;
  for (const auto& group : spawner.spawnedObjects) {
    // x = previous right end + space + length / 2; y = the template's spawn height.
    EXPECT_NEAR(group->transform().position().x, previousRight + 3 + 1, 1e-4);
    EXPECT_EQ(group->transform().position().y, 0);
    EXPECT_EQ(group->transform().parent(), &spawner.transform());
    previousRight = group->RightLimit();
  }
  // The two checks pin the stopping point: the end has reached the fill distance, and one group
  // less (5 units back) had not. Together they rule out both a short fill and a group too many.
  EXPECT_GE(spawner.SpawnedRightLimit(), CameraRight() + spawner.spawnDistance);
  EXPECT_LT(spawner.SpawnedRightLimit() - 5, CameraRight() + spawner.spawnDistance);
  EXPECT_EQ(spawner.SpawnedLeftLimit(), 3);
}

TEST_F(EnemySpawnerTest, DrawnSpacesStayInTheRowsRangeWhateverTheGroupsLength) {
  // Mixing lengths 2 and 6 shows that the space is measured from edge to edge. If it were measured
  // between centres, the longer group would push the gap out of the range 2 to 4.
  auto& spawner = Spawner({Row("a", 0, R"(["enemies/Short", "enemies/Long"])", "[2, 4]")});
  Step();
  float previousRight = 0;
  for (const auto& group : spawner.spawnedObjects) {
    EXPECT_GE(group->LeftLimit() - previousRight, 2 - 1e-4);
    EXPECT_LE(group->LeftLimit() - previousRight, 4 + 1e-4);
    previousRight = group->RightLimit();
  }
}

// Removal takes at most one group from each end in a frame, even when several are out of range, so
// the list shrinks over several frames after a jump.
TEST_F(EnemySpawnerTest, OneGroupGoesPerEndPerFrameOnceFarFromTheCamerasEdges) {
  auto& spawner = Spawner({Row("a", 0, kShort)});
  Step();
  const std::vector<engine::Ref<game::EnemyGroup>> first = spawner.spawnedObjects;
  // The checks below go as far as first[2], so at least three groups must have been placed.
  ASSERT_GE(first.size(), 3u);
  PlacePlayer({200, 0, 0});  // everything placed so far falls far behind
  Step();
  // The group taken back is the first one the filling ahead reuses, right after the old ones.
  EXPECT_EQ(spawner.spawnedObjects.front(), first[1]);
  // Taking first[0] off the front moves the others down by one, so the last old group is at size -
  // 2 and the first new one at size - 1.
  EXPECT_EQ(spawner.spawnedObjects[first.size() - 1], first[0]);
  EXPECT_NEAR(first[0]->LeftLimit(), first.back()->RightLimit() + 3, 1e-4);
  Step();
  EXPECT_EQ(spawner.spawnedObjects.front(), first[2]);

  PlacePlayer({-200, 0, 0});  // now the newest are far ahead too
  // Copies are taken before the step, since the list changes during it and the ends would then be
  // other groups.
  const auto newest = spawner.spawnedObjects.back();
  const auto secondNewest = spawner.spawnedObjects[spawner.spawnedObjects.size() - 2];
  const auto oldest = spawner.spawnedObjects.front();
  const std::size_t count = spawner.spawnedObjects.size();
  Step();
  // Both ends lose a group because the distance to an edge counts in either direction: the oldest
  // group goes although it now lies ahead of the camera. Nothing is added, as the road's end is
  // already far past the fill distance.
  EXPECT_EQ(spawner.spawnedObjects.size(), count - 2);
  EXPECT_FALSE(newest->gameObject().activeSelf());
  EXPECT_FALSE(oldest->gameObject().activeSelf());
  EXPECT_TRUE(secondNewest->gameObject().activeSelf());
  EXPECT_EQ(spawner.spawnedObjects.back(), secondNewest);
}

TEST_F(EnemySpawnerTest, AGroupGoesOnlyOnceItsInnerEndIsBeyondDespawnDistanceOfTheCamerasEdge) {
  // The camera creeps 60 units ahead and back again, so at most one group crosses the distance in
  // a frame: each end group is kept while within despawnDistance of its edge and goes the frame
  // it is beyond, measured from the camera's left edge to the oldest group's right end and from
  // the camera's right edge to the newest group's left end.
  auto& spawner = Spawner({Row("a", 0, kShort)});
  Step();
  const float far = spawner.despawnDistance;
  int removedFront = 0, removedBack = 0;
  float x = 0;
  for (int frame = 0; frame < 1200; ++frame) {
    SCOPED_TRACE(frame);
    // At 0.1 units a frame and 5 units from group to group, two groups cannot cross the same
    // distance in one frame. A faster camera would let a second group wait beyond the limit and
    // break the checks below.
    x += frame < 600 ? 0.1f : -0.1f;
    PlacePlayer({x, 0, 0});
    const engine::Ref<game::EnemyGroup> front = spawner.spawnedObjects.front();
    const engine::Ref<game::EnemyGroup> back = spawner.spawnedObjects.back();
    // The limits are read before the step, because a group taken back can be placed elsewhere
    // within the same frame and would then report its new position.
    const float frontRight = front->RightLimit(), backLeft = back->LeftLimit();
    Step();
    ASSERT_FALSE(spawner.spawnedObjects.empty());
    const float left = game::CameraFollow::Instance->LeftLimit(), right = CameraRight();
    // A group taken back may come straight back as a new one: it is the same only where it was.
    if (spawner.spawnedObjects.front() != front || front->RightLimit() != frontRight) {
      ++removedFront;
      EXPECT_GT(std::abs(left - frontRight), far);
    } else {
      EXPECT_LE(std::abs(left - frontRight), far);
    }
    if (!back->gameObject().activeSelf()) {
      ++removedBack;
      EXPECT_GT(std::abs(right - backLeft), far);
    }
    EXPECT_LE(std::abs(right - spawner.spawnedObjects.back()->LeftLimit()), far);
    EXPECT_GE(spawner.SpawnedRightLimit(), right + spawner.spawnDistance);  // and filled ahead
    // Stops at the first bad frame, so one fault does not fill the output with up to 1200 traces.
    if (testing::Test::HasFailure()) break;
  }
  // Guards against a run in which nothing was removed and the branches above checked nothing. The
  // camera covers 60 units each way, the length of 12 groups with their spaces, so more than 5 is
  // well within reach.
  EXPECT_GT(removedFront, 5);
  EXPECT_GT(removedBack, 5);
}

TEST_F(EnemySpawnerTest, AGroundGroupSeldomFollowsItselfAndAOneGroupRowAlwaysRepeats) {
  // Up to five draws avoid the group chosen last: of two groups, the same one follows itself about
  // once in 32 placements (a single draw would repeat every other time).
  const std::string wide = R"(, "spawnDistance": 1000, "despawnDistance": 2000)";
  // A fixed seed gives the same draws on each run, so the limits on the repeat count cannot fail
  // by chance.
  engine::Random::InitState(11);
  // Groups take 5 or 9 units with their space, so 1000 units ahead need between about 110 and 200
  // of them, all placed in one frame. The larger despawnDistance keeps the far ones from being
  // taken back.
  auto& two = Spawner({Row("a", 0, R"(["enemies/Short", "enemies/Long"])")}, true, wide);
  Step();
  const auto& groups = two.spawnedObjects;
  ASSERT_GT(groups.size(), 100u);
  int repeats = 0;
  // Length identifies the template here: 2 for Short, 6 for Long.
  for (std::size_t i = 1; i < groups.size(); ++i)
    repeats += groups[i]->Lenght() == groups[i - 1]->Lenght();
  EXPECT_GT(repeats, 0);
  // The limit of one in eight lies between the expected one in 32 and the one in two of a single
  // draw. For 144 groups that is 18, against about 4 and 72.
  EXPECT_LT(repeats, static_cast<int>(groups.size()) / 8);
  // The field holds the index into the row's landedEnemies, so 0 is Short and 1 is Long.
  EXPECT_EQ(two.lastRandomNumber, groups.back()->Lenght() == 6 ? 1 : 0);

  // With a single entry no draw can differ from the last one, so this also shows that redrawing
  // gives up and places the group anyway.
  auto& one = Spawner({Row("a", 0, kShort)}, true, wide);
  Step();
  EXPECT_GT(one.spawnedObjects.size(), 100u);
  EXPECT_EQ(one.lastRandomNumber, 0);
}

TEST_F(EnemySpawnerTest, TheAirTimerCountsGameTime) {
  auto& spawner =
      Spawner({Row("a", 0, kShort, "[3, 3]", R"(["enemies/Air"])", "[100, 100]")}, true);
  Step();
  // Thirty frames are half a second, so the timer should gain 0.5, 0.25, 0 and 1 s. The sum stays
  // far below the 100 s air time, so the timer is not reset during a measurement.
  for (const float scale : {1.0f, 0.5f, 0.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    engine::Time::SetTimeScale(scale);
    const float before = spawner.elapsedTime;
    Step(30);
    EXPECT_NEAR(spawner.elapsedTime - before, 30 * kDt * scale, 1e-4f);
  }
  // The scale is set through a static call and not on this test's world, so it is put back to
  // normal speed.
  engine::Time::SetTimeScale(1);
}

TEST_F(EnemySpawnerTest, ASpawnerMadeInCodeWithoutARowForTheScorePlacesNothing) {
  // The scene loader refuses such tables; made in code, the spawner keeps the row it starts with
  // ("none", from -1) when the table is empty, and takes an empty row from 0 when no row has been
  // reached yet.
  game::DifficultyBlock late;
  late.difficultyName = "late";
  late.scoreForDifficulty = 10;
  const struct {
    const char* name;
    std::vector<game::DifficultyBlock> table;
    const char* row;
    int threshold;
  } cases[] = {{"no table", {}, "none", -1}, {"no row reached", {late}, "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arena({0, 0, 0});
    Manager().SetState(game::GameState::Playing);
    engine::GameObject& o = world->CreateGameObject("Spawner");
    // The object stays inactive until the table is assigned, so the spawner first becomes active
    // with its final rows.
    o.SetActive(false);
    auto& spawner = o.AddComponent<game::EnemySpawner>();
    spawner.difficultyBlocks = c.table;
    o.SetActive(true);
    Step(3);
    EXPECT_EQ(spawner.currentDifficultyBlock.difficultyName, c.row);
    EXPECT_EQ(spawner.currentDifficultyBlock.scoreForDifficulty, c.threshold);
    EXPECT_TRUE(spawner.spawnedObjects.empty());
  }
}

TEST_F(EnemySpawnerTest, TheRowFollowsTheScoreThresholdsAndResetsTheNoRepeatMemory) {
  auto& spawner = Spawner({Row("a", 0, kShort), Row("b", 100, kShort), Row("c", 250, kShort)});
  Step();
  const struct {
    int score;
    const char* row;
  } steps[] = {{0, "a"},   {99, "a"}, {100, "b"}, {249, "b"},
               {250, "c"}, {50, "a"}, {300, "c"}};  // 50 to 300: straight to the third
  for (const auto& s : steps) {
    SCOPED_TRACE(s.score);
    // Neither an index these one-group rows can give nor the reset value, so a kept 7 shows that
    // the memory was left alone and -1 shows that it was reset.
    spawner.lastRandomNumber = 7;
    const std::string before = spawner.currentDifficultyBlock.difficultyName;
    Manager().SetScore(s.score);
    // No frame is stepped after SetScore, so the row must change during that call. Going from 99
    // to 100 gives row b and -1, while 100 to 249 stays in b and keeps the 7.
    EXPECT_EQ(spawner.currentDifficultyBlock.difficultyName, s.row);
    EXPECT_EQ(spawner.lastRandomNumber, before == s.row ? 7 : -1);
  }
}

TEST_F(EnemySpawnerTest, OfTwoRowsWithOneThresholdTheLaterHoldsAndNeverSwitches) {
  auto& spawner = Spawner({Row("first", 0, kShort), Row("second", 0, kShort)});
  Step();
  EXPECT_EQ(spawner.currentDifficultyBlock.difficultyName, "second");
  // Dropping back to 0 after 5 checks that a falling score does not bring the first row back
  // either.
  for (int score : {1, 5, 0, 40}) {
    Manager().SetScore(score);
    EXPECT_EQ(spawner.currentDifficultyBlock.difficultyName, "second");
  }
}

TEST_F(EnemySpawnerTest, BeforePlayingNothingIsPlacedAndTheAirTimerWaits) {
  // The placed group is centred at 2 and is 2 units long, so it covers 1 to 3. The first drawn
  // group must then start at 3 + 3 = 6.
  children = R"(, "children": [{"name": "Placed", "position": [2, 0],
      "components": [{"type": "EnemyGroup", "_lenght": 2}]}])";
  auto& spawner = Spawner({Row("a", 0, kShort, "[3, 3]", "[]", "[0.5, 0.5]")}, false,
                          R"(, "defaultScenary": ["Spawner/Placed"])");
  // One second passes, twice the row's air time of 0.5 s, so a timer that ran before play would
  // show here.
  Step(60);
  ASSERT_EQ(spawner.spawnedObjects.size(), 1u);  // the hand-placed group only
  EXPECT_EQ(spawner.spawnedObjects.front()->name(), "Placed");
  EXPECT_EQ(spawner.elapsedTime, 0);
  // Still -1, so no ground group has even been drawn.
  EXPECT_EQ(spawner.lastRandomNumber, -1);
  Manager().SetState(game::GameState::Playing);
  Step();
  EXPECT_EQ(spawner.spawnedObjects.front()->name(), "Placed");
  EXPECT_NEAR(spawner.spawnedObjects[1]->LeftLimit(), 3 + 3, 1e-4);  // after its right end
}

TEST_F(EnemySpawnerTest, AirGroupsWaitForARowThatHasThemThenTheFirstComesAtOnce) {
  auto& spawner = Spawner({Row("ground", 0, kShort, "[3, 3]", "[]", "[0.5, 0.5]"),
                           Row("air", 100, kShort, "[3, 3]", R"(["enemies/Air"])", "[1, 1]")});
  // After one second the 0.5 s timer has run out, but the row has no air group to place. The timer
  // is not reset, which is why the first air group comes on the next frame after the row changes.
  Step(60);
  for (const auto& g : spawner.spawnedObjects) EXPECT_NE(g->name(), "Air");
  EXPECT_GE(spawner.elapsedTime, 0.5f);  // expired, and stays so
  // Read before the step, because the air group itself moves the road's right end.
  const float right = spawner.SpawnedRightLimit();
  Manager().SetScore(100);
  Step();
  const auto& air = spawner.spawnedObjects.back();
  // Searching backwards from position 0 can match only at the start of the name, which makes this
  // a prefix test: an instance's name may go on after the template's.
  ASSERT_EQ(air->name().rfind("Air", 0), 0u);
  // An air group is centred on the old right end, with no free space before it, unlike a ground
  // group.
  EXPECT_NEAR(air->transform().position().x, right, 1e-4);
  EXPECT_EQ(air->transform().position().y, 4);
  EXPECT_EQ(spawner.elapsedTime, 0);
  // The wait until the next air group is drawn from the new row, whose range is [1, 1].
  EXPECT_EQ(spawner.spawnAirTime, 1);
  PlacePlayer({5, 0, 0});  // room ahead: the next ground group follows the air group
  Step();
  EXPECT_NEAR(spawner.spawnedObjects.back()->LeftLimit(), air->RightLimit() + 3, 1e-4);
}

TEST_F(EnemySpawnerTest, AnAirGroupDueInAFrameThatFillsTheRoadComesAfterItsGroundGroups) {
  // An air time of 0 makes an air group due on the very first frame, the same one that fills the
  // empty road.
  auto& spawner = Spawner({Row("a", 0, kShort, "[3, 3]", R"(["enemies/Air"])", "[0, 0]")});
  Step();
  const auto& groups = spawner.spawnedObjects;
  ASSERT_GT(groups.size(), 2u);
  EXPECT_EQ(groups.back()->name().rfind("Air", 0), 0u);
  EXPECT_NEAR(groups.back()->transform().position().x, groups[groups.size() - 2]->RightLimit(),
              1e-4);
  for (std::size_t i = 0; i + 1 < groups.size(); ++i)
    EXPECT_NE(groups[i]->name().rfind("Air", 0), 0u);
}

TEST_F(EnemySpawnerTest, TablesTheSpawnerCouldNotRunAreRejectedAsTheSceneLoads) {
  WriteAsset("templates/enemies/Zero.json",
             R"({"name": "Zero", "components": [{"type": "EnemyGroup", "_lenght": 0}]})");
  // A bouncer keeping its empty hit-effect key, inside a group that is itself a template.
  WriteAsset("templates/enemies/Mute.json",
             R"({"name": "Mute", "components": [{"type": "BouncerController"}]})");
  WriteAsset("templates/enemies/Quiet.json",
             R"({"name": "Quiet", "components": [{"type": "EnemyGroup", "_lenght": 2}],
                 "children": [{"template": "enemies/Mute", "name": "Bouncer"}]})");
  WriteAsset("templates/enemies/Odd.json",
             R"({"name": "Odd", "components": [{"type": "EnemyGroup", "_lenght": "long"}]})");
  // The number is 2^32 + 100, which would wrap to a harmless-looking 100 if cut to 32 bits. Row()
  // takes an int, so the text is patched. The first "100" found is the threshold, as it comes
  // before the air time range.
  std::string huge = Row("huge", 100, kShort);
  huge.replace(huge.find("100"), 3, "4294967396");
  // Each case is one table with the text and field its error must name. The fill cases turn on how
  // far the end moves per group: length 0 plus space 0 is no progress, 2 - 20 = -18 goes
  // backwards, and 1e7 units at 2 + 3 each need 2000000 groups.
  const struct {
    const char* name;
    std::string rows;
    const char* what;
    const char* field = "difficultyBlocks";
    const char* extra = "";  // more fields of the spawner
  } cases[] = {
      {"no row from score 0", Row("late", 10, kShort), "no difficulty row applies from score 0"},
      {"a row without ground groups", Row("a", 0, kShort) + ", " + Row("b", 100, "[]"),
       "difficulty row 1 ('b', from score 100) has no ground group in landedEnemies",
       "difficultyBlocks.landedEnemies"},
      {"a fill loop that never ends", Row("a", 0, R"(["enemies/Short", "enemies/Zero"])", "[0, 2]"),
       "difficulty row 0 ('a', from score 0): ground group 'enemies/Zero' is 0 units long and the "
       "smallest free space is 0",
       "difficultyBlocks.spawnLandedRange"},
      {"a fill whose end moves back",
       Row("a", 0, kShort) + ", " + Row("b", 100, kShort, "[1, -20]"),
       "difficulty row 1 ('b', from score 100): ground group 'enemies/Short' is 2 units long and "
       "the smallest free space is -20",
       "difficultyBlocks.spawnLandedRange"},
      {"a spawnDistance no frame can fill", Row("a", 0, kShort),
       "10000000 units ahead need up to 2000000 ground groups of difficulty row 0 ('a', from score "
       "0) in one frame",
       "spawnDistance", R"(, "spawnDistance": 1e7)"},
      {"a negative spawnDistance", Row("a", 0, kShort), "-50 is below 0", "spawnDistance",
       R"(, "spawnDistance": -50)"},
      {"a threshold an int32 cannot hold", Row("a", 0, kShort) + ", " + huge,
       "4294967396 is out of range", "difficultyBlocks.scoreForDifficulty"},
      {"a group template with a wrong value",
       Row("a", 0, kShort) + ", " + Row("b", 100, R"(["enemies/Odd"])"),
       "Odd.json:1: object 'Odd', component 'EnemyGroup', field '_lenght': expected a number, got "
       "a string (group template named by ",
       "difficultyBlocks.landedEnemies"},
      {"a group template without EnemyGroup", Row("a", 0, R"(["enemies/Hit"])"),
       "group template 'enemies/Hit' has no EnemyGroup on its root object",
       "difficultyBlocks.landedEnemies"},
      {"an enemy whose hit effect names no pool",
       Row("a", 0, kShort) + ", " + Row("b", 100, kShort, "[3, 3]", R"(["enemies/Quiet"])"),
       "difficulty row 1 ('b', from score 100): enemy 'Quiet/Bouncer' of group 'enemies/Quiet' has "
       "an empty damageParticleKey, which names no pool",
       "difficultyBlocks.airEnemies"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene("BadSpawner", R"([{"name": "Spawner", "components": [{"type": "EnemySpawner",
        "difficultyBlocks": [)" +
                            c.rows + "]" + c.extra + "}]}]");
    // Stays empty when the load does not throw, so a table that is wrongly accepted fails the
    // checks below.
    std::string message;
    try {
      world->scenes().LoadSceneNow("BadSpawner");
    } catch (const engine::LoadError& e) {
      message = e.what();
    }
    EXPECT_THAT(message, HasSubstr("BadSpawner.json"));
    EXPECT_THAT(message,
                HasSubstr(std::string("object 'Spawner', component 'EnemySpawner', field '") +
                          c.field + "'"));
    EXPECT_THAT(message, HasSubstr(c.what));
  }
}

// Rows the spawner can run but that are not what a designer meant: one warning each at load,
// naming the row, the field and its line; the table still loads.
TEST_F(EnemySpawnerTest, DoubtfulRowsAreWarnedOnceAtLoadNamingRowAndField) {
  // A later row wins over earlier ones once its threshold is reached. In the first case row d,
  // from 250, therefore also holds at 500 and hides c. Rows b and c share a threshold of 500,
  // which gives no warning.
  const struct {
    const char* name;
    std::vector<std::string> rows;
    int row;  // the row warned about
    const char* field;
    const char* what;
  } cases[] = {
      {"thresholds out of order",
       {Row("a", 0, kShort), Row("b", 500, kShort), Row("c", 500, kShort), Row("d", 250, kShort)},
       3,
       "scoreForDifficulty",
       "difficulty row 3 ('d', from score 250) comes after difficulty row 2 ('c', from score 500), "
       "whose higher threshold it hides"},
      {"a free space whose min is above its max",
       {Row("a", 0, kShort, "[5, 1]")},
       0,
       "spawnLandedRange",
       "difficulty row 0 ('a', from score 0): the smallest free space 5 is above the largest 1"},
      {"an air time whose min is above its max",
       {Row("a", 0, kShort), Row("b", 100, kShort, "[3, 3]", "[]", "[9, 3]")},
       1,
       "spawnAerialRange",
       "difficulty row 1 ('b', from score 100): the shortest time between air groups 9 s is above "
       "the longest 3 s"},
      {"a zero air time",
       {Row("a", 0, kShort, "[3, 3]", R"(["enemies/Air"])", "[0, 0]")},
       0,
       "spawnAerialRange",
       "difficulty row 0 ('a', from score 0): a time between air groups of 0 s or less"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what earlier cases logged, so that the count below belongs to this case alone.
    log.Clear();
    std::string table;
    for (const auto& r : c.rows) table += (table.empty() ? "" : ",\n") + r;
    Scene("Doubtful", R"([{"name": "Spawner", "components": [{"type": "EnemySpawner",
        "difficultyBlocks": [
)" + table + "]}]}]");
    world->scenes().LoadSceneNow("Doubtful");
    std::vector<std::string> warnings;
    for (const auto& e : log.entries())
      if (e.level == engine::LogLevel::Warning) warnings.push_back(e.text);
    ASSERT_EQ(warnings.size(), 1u);
    // The rows start on line 3, one a line.
    EXPECT_THAT(warnings[0], HasSubstr("Doubtful.json:" + std::to_string(3 + c.row) +
                                       ": object 'Spawner', component 'EnemySpawner', field "
                                       "'difficultyBlocks." +
                                       c.field + "'"));
    EXPECT_THAT(warnings[0], HasSubstr(c.what));
  }
}

// An enemy whose hit effect names a pool the scene's pool manager lacks could never die: named
// once on the spawner's first frame, before any group is placed.
TEST_F(EnemySpawnerTest, AnEnemyWhoseHitEffectPoolIsMissingIsNamedOnce) {
  // The arena's pool manager has no pool "sparks".
  WriteAsset("templates/enemies/Lost.json",
             R"({"name": "Lost", "components": [{"type": "EnemyGroup", "_lenght": 2}],
                 "children": [{"name": "Bouncer",
                   "components": [{"type": "BouncerController", "damageParticleKey": "sparks"}]}]})");
  // Two rows hold the same enemy, yet one error is expected, and it names the first of them, row
  // 1.
  auto& spawner = Spawner({Row("a", 0, kShort), Row("b", 100, R"(["enemies/Lost"])"),
                           Row("c", 250, R"(["enemies/Lost", "enemies/Short"])")});
  Step(3);
  int errors = 0;
  for (const auto& e : log.entries())
    if (e.level == engine::LogLevel::Error) {
      ++errors;
      EXPECT_THAT(e.text, HasSubstr("EnemySpawner '" + spawner.gameObject().path() +
                                    "': difficulty row 1 ('b', from score 100): enemy "
                                    "'Lost/Bouncer' of group 'enemies/Lost' takes its hit effect "
                                    "from pool 'sparks', which pool manager"));
    }
  EXPECT_EQ(errors, 1);
  log.Clear();  // the arena's pools hold the fixture enemies' keys: nothing else is named
}

TEST_F(EnemySpawnerTest, ARowWhoseWidestSpaceOutrunsTheDespawnDistanceIsWarnedOnce) {
  // The spawner keeps its default distances. A widest space of 4 passes and one of 6 does not, so
  // only the second row is named.
  Scene("WideSpawner", R"([{"name": "Spawner", "components": [{"type": "EnemySpawner",
      "difficultyBlocks": [)" +
                           Row("calm", 0, kShort, "[3, 4]") + ", " +
                           Row("wide", 100, kShort, "[3, 6]") + "]}]}]");
  world->scenes().LoadSceneNow("WideSpawner");
  int warnings = 0;
  // Counts only warnings about difficulty rows, so another warning logged during the load does not
  // upset the count.
  for (const auto& e : log.entries())
    if (e.level == engine::LogLevel::Warning &&
        e.text.find("difficulty row") != std::string::npos) {
      ++warnings;
      EXPECT_THAT(e.text, HasSubstr("difficulty row 1 ('wide', from score 100)"));
      EXPECT_THAT(e.text, HasSubstr("WideSpawner.json"));
    }
  EXPECT_EQ(warnings, 1);
}

// A spawner changed in code skips the load's checks: its fill still stops at a frame's bound and
// says so once, and the road fills over the next frames.
TEST_F(EnemySpawnerTest, AFillTooLongForAFrameStopsAtTheBoundAndIsLoggedOnce) {
  auto& spawner = Spawner({Row("a", 0, kShort)});
  // Set after the template has loaded and before the first frame. At 5 units a group, 1e5 units
  // need about 20000 groups, far more than the 1000 one frame may place. The still larger
  // despawnDistance keeps the groups already placed.
  spawner.spawnDistance = 1e5;
  spawner.despawnDistance = 1e6;
  Step();
  EXPECT_EQ(spawner.spawnedObjects.size(), std::size_t{game::FillBound::kMaxPlacementsPerFrame});
  Step();
  EXPECT_EQ(spawner.spawnedObjects.size(),
            std::size_t{2 * game::FillBound::kMaxPlacementsPerFrame});
  // Both frames stopped at the bound, but only the first may log it.
  int errors = 0;
  for (const auto& e : log.entries())
    if (e.level == engine::LogLevel::Error) {
      ++errors;
      EXPECT_THAT(e.text, HasSubstr("EnemySpawner '" + spawner.gameObject().path() +
                                    "': 1000 placements in one frame did not fill"));
    }
  EXPECT_EQ(errors, 1);
  // The expected error must not reach TearDown, which would report it as a failure.
  log.Clear();
}

TEST_F(EnemySpawnerTest, AReusedGroupStartsInItsFirstFormation) {
  Arena();
  auto& group = MakeWith<game::EnemyGroup>("TruckGroup", {0, 3, 0});
  ASSERT_EQ(group.originalPositions.size(), 2u);
  EXPECT_EQ(group.originalPositions[0], Vector3(1, 0, 0));
  EXPECT_EQ(group.originalPositions[1], Vector3(-2, 0, 0));
  Step(30);
  // Moves one element out of formation, as play would, so that the return to its first place can
  // be seen.
  group.elements[1]->transform().SetLocalPosition({9, 9, 0});
  // Switching the group off and on stands for its way back through reuse. The stored positions are
  // relative to the group, so they hold wherever it is placed next.
  group.gameObject().SetActive(false);
  group.gameObject().SetActive(true);
  EXPECT_EQ(group.elements[1]->transform().localPosition(), Vector3(-2, 0, 0));
  EXPECT_EQ(group.elements[0]->transform().localPosition(), Vector3(1, 0, 0));
  // The group is centred at 0 and its limits lie 2.5 units either side. They do not follow the
  // elements, which stand at 1 and -2.
  EXPECT_EQ(group.LeftLimit(), -2.5f);
  EXPECT_EQ(group.RightLimit(), 2.5f);
}

}  // namespace
}  // namespace enemies_test
