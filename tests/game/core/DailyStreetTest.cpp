#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/core/DailyStreet.h"

namespace {

using game::CalendarDate;
using game::DailyStreet;
using game::ParseCalendarDate;

TEST(DailyStreetTest, OnlyRealDaysParse) {
  struct Case {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"2027-01-01", CalendarDate{2027, 1, 1}},
      {"2027-12-31", CalendarDate{2027, 12, 31}},
      {"2024-02-29", CalendarDate{2024, 2, 29}},
      {"2000-02-29", CalendarDate{2000, 2, 29}},
      {"2027-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2027-04-31", std::nullopt},
      {"2027-13-01", std::nullopt},
      {"2027-00-10", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"2027-1-3", std::nullopt},
      {"2027-01-03 ", std::nullopt},
      {"2027/01/03", std::nullopt},
      {"+027-01-03", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCalendarDate(c.text), c.date) << c.text;
    if (c.date) {
      EXPECT_EQ(c.date->ToString(), c.text);
    }
  }
}

// The seed of a day is fixed forever: players on every machine and build share the street.
TEST(DailyStreetTest, ADaysSeedIsFixedAndDaysDiffer) {
  EXPECT_EQ(game::DailySeed({2027, 1, 3}), 0x328f2ba65e6a1b22ull);
  EXPECT_EQ(game::DailySeed({2024, 2, 29}), 0x293cc02aea25e48aull);
  EXPECT_EQ(game::DailySeed({2027, 12, 31}), 0x1b718a449e8da4ffull);
  EXPECT_NE(game::DailySeed({2027, 1, 3}), game::DailySeed({2027, 1, 4}));
  EXPECT_NE(game::DailySeed({2027, 1, 3}), game::DailySeed({2028, 1, 3}));
}

class DailyStreetRunTest : public ::testing::Test {
 protected:
  ~DailyStreetRunTest() override {
    DailyStreet::Clear();
    DailyStreet::BeginRun();
  }
  // The first few draws of a lane.
  static std::string Draws(engine::RandomSource& lane) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += std::to_string(lane.Range(0, 1000)) + " ";
    return out;
  }
};

TEST_F(DailyStreetRunTest, ANormalRunsStreetIsTheOneSource) {
  DailyStreet::Clear();
  DailyStreet::BeginRun();
  EXPECT_EQ(&engine::Random::Street("Enemy Spawner/ground"), &engine::Random::Source());
  EXPECT_EQ(&engine::Random::Street("Street"), &engine::Random::Source());
}

// Nothing drawn elsewhere, and no other lane's draws, move a lane of the day's street; every run
// of the day starts the lanes over.
TEST_F(DailyStreetRunTest, TheDaysLanesDrawAloneAndStartOverEachRun) {
  DailyStreet::Play({2027, 1, 3});
  DailyStreet::BeginRun();
  engine::RandomSource& ground = engine::Random::Street("Enemy Spawner/ground");
  EXPECT_NE(&ground, &engine::Random::Source());
  const std::string first = Draws(ground);

  DailyStreet::BeginRun();                                    // a retry
  for (int i = 0; i < 50; ++i) engine::Random::Range(0, 10);  // shots, hits, effects
  Draws(engine::Random::Street("City Far Row"));              // another spawner, drawing first
  EXPECT_EQ(Draws(engine::Random::Street("Enemy Spawner/ground")), first);

  DailyStreet::Play({2027, 1, 4});
  DailyStreet::BeginRun();
  EXPECT_NE(Draws(engine::Random::Street("Enemy Spawner/ground")), first) << "another day";
}

}  // namespace
