/*
 * Checks the player's choice of assists as text, as a saved preference and under a recording. The
 * choice is static state that outlives a test, so the tests that save one end by setting an empty
 * one. A restart is imitated by moving the data folder away and back, which forces the next read
 * to come from the file.
 */
#include <gtest/gtest.h>

#include "engine/storage/DataFolder.h"
#include "game/core/Assists.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using game::Assists;
using game::AssistSet;

TEST(AssistsText, NamesReadBackAndAnythingElseIsRefused) {
  const struct {
    const char* text;
    AssistSet set;
  } kCases[] = {
      {"none", {}},
      {"slow-speed", {.slowSpeed = true}},
      {"forgiving-jump,fewer-flashes", {.forgivingJump = true, .fewerFlashes = true}},
      {"slow-speed,forgiving-jump,fewer-flashes", {true, true, true}},
  };
  // Both directions are checked, so ToText must write the names in the order used here, although
  // parsing takes them in any order.
  for (const auto& c : kCases) {
    EXPECT_EQ(c.set.ToText(), c.text);
    EXPECT_EQ(game::ParseAssists(c.text), c.set) << c.text;
  }
  EXPECT_EQ(game::ParseAssists("fewer-flashes,slow-speed"),
            (AssistSet{.slowSpeed = true, .fewerFlashes = true}))
      << "in any order";
  // Refused are empty items, a repeated name, "none" beside another name, other letter case and a
  // separator other than a comma.
  for (const char* bad : {"", "all", "slow-speed,", ",slow-speed", "slow-speed,slow-speed",
                          "none,slow-speed", "Slow-Speed", "slow-speed fewer-flashes"})
    EXPECT_EQ(game::ParseAssists(bad), std::nullopt) << bad;
}

class AssistsTest : public GameTest {
 protected:
  ~AssistsTest() override { Assists::ForgetRecorded(); }
  // The next start of the game: the preferences read again from their file.
  void RestartProcess() {
    // The read between the two folder changes is needed: it makes the preferences load for the
    // other folder, so the values held in memory are gone when `data` comes back.
    engine::SetDataFolder(testing_support::TempDir("elsewhere"));
    (void)Assists::Current();
    engine::SetDataFolder(data);
  }
};

TEST_F(AssistsTest, EachAssistSurvivesARestartAndTheResetClearsThem) {
  // Each pass sets one flag alone, so a flag left over from the pass before would also fail the
  // comparison.
  for (bool AssistSet::*flag :
       {&AssistSet::slowSpeed, &AssistSet::forgivingJump, &AssistSet::fewerFlashes}) {
    AssistSet one;
    one.*flag = true;
    Assists::Set(one);
    RestartProcess();
    EXPECT_EQ(Assists::Current(), one) << one.ToText();
  }
  Assists::Set(AssistSet{});
  RestartProcess();
  EXPECT_EQ(Assists::Current(), AssistSet{});
}

TEST_F(AssistsTest, AChoiceIsRaisedAtOnce) {
  int raised = 0;
  const engine::Subscription s = Assists::OnChanged().Subscribe([&] { ++raised; });
  Assists::Set(AssistSet{.fewerFlashes = true});
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(Assists::Current().fewerFlashes);
  Assists::Set(AssistSet{});
}

// While a recorded set is in use, Set replaces that set and not the saved one. That is why
// forgivingJump, saved first, returns after ForgetRecorded and a restart, and fewerFlashes does
// not.
TEST_F(AssistsTest, ARecordingsAssistsLeaveThePlayersChoiceAlone) {
  Assists::Set(AssistSet{.forgivingJump = true});
  Assists::UseRecorded(AssistSet{.slowSpeed = true});
  EXPECT_EQ(Assists::Current(), (AssistSet{.slowSpeed = true}));
  Assists::Set(AssistSet{.fewerFlashes = true});  // a click replayed
  EXPECT_EQ(Assists::Current(), (AssistSet{.fewerFlashes = true}));
  Assists::ForgetRecorded();
  RestartProcess();
  EXPECT_EQ(Assists::Current(), (AssistSet{.forgivingJump = true}));
  Assists::Set(AssistSet{});
}

}  // namespace
}  // namespace game_test
