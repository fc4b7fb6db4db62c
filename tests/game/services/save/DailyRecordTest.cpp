#include <filesystem>
#include <fstream>
#include <string>

#include "game/services/save/DailyRecord.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using game::CalendarDate;
using game::DailyRecord;

constexpr CalendarDate kDay{2027, 1, 3};

class DailyRecordTest : public GameTest {
 protected:
  void Write(const std::string& text) {
    std::ofstream(DailyRecord::FileOf(kDay), std::ios::binary | std::ios::trunc) << text;
  }
  int Warnings() const {
    int n = 0;
    for (const auto& e : log.entries()) n += e.level == engine::LogLevel::Warning;
    return n;
  }
};

TEST_F(DailyRecordTest, TheDaysBestIsKeptInItsOwnFileAndOnlyRaised) {
  EXPECT_EQ(DailyRecord::Load(kDay).best, 0) << "no file: no best yet";
  EXPECT_TRUE(DailyRecord::Keep(kDay, 21));
  EXPECT_FALSE(DailyRecord::Keep(kDay, 15)) << "a lower score keeps the best";
  EXPECT_EQ(DailyRecord::Load(kDay).best, 21);
  EXPECT_EQ(DailyRecord::FileOf(kDay), data / "daily-2027-01-03.txt");
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "nothing in the save store";
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(DailyRecordTest, OtherDaysFilesArePrunedWhenADayIsWritten) {
  DailyRecord::Save({2027, 1, 2}, {30});
  std::ofstream(data / "daily-notes.md") << "not ours";
  DailyRecord::Save(kDay, {5});
  EXPECT_FALSE(std::filesystem::exists(DailyRecord::FileOf({2027, 1, 2})));
  EXPECT_TRUE(std::filesystem::exists(data / "daily-notes.md")) << "only the game's own files";
  EXPECT_EQ(DailyRecord::Load(kDay).best, 5);
}

// A bad file costs the day's best, never the run: one warning naming the file and why.
TEST_F(DailyRecordTest, ABadFileIsIgnoredWithOneWarning) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"truncated", "zandrel-day 1\nday 2027-01-03\n", "cut short"},
      {"other version", "zandrel-day 2\nday 2027-01-03\nbest 9\n", "format version is 2"},
      {"other day", "zandrel-day 1\nday 2027-01-02\nbest 9\n", "holds the day 2027-01-02"},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a record"},
      {"negative best", "zandrel-day 1\nday 2027-01-03\nbest -4\n", "best score"},
      {"best too large", "zandrel-day 1\nday 2027-01-03\nbest 99999999999\n", "best score"},
      {"too large", std::string(3 << 20, 'x'), "at most"},
  };
  for (const Case& c : cases) {
    log.Clear();
    Write(c.text);
    EXPECT_EQ(DailyRecord::Load(kDay).best, 0) << c.name;
    ASSERT_EQ(Warnings(), 1) << c.name;
    EXPECT_NE(log.entries()[0].text.find("daily-2027-01-03.txt"), std::string::npos) << c.name;
    EXPECT_NE(log.entries()[0].text.find(c.why), std::string::npos)
        << c.name << ": " << log.entries()[0].text;
  }
  log.Clear();
  std::filesystem::remove(DailyRecord::FileOf(kDay));
  std::filesystem::create_directory(DailyRecord::FileOf(kDay));  // a folder in the way
  EXPECT_EQ(DailyRecord::Load(kDay).best, 0);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(DailyRecord::Keep(kDay, 3)) << "a new best, even if it cannot be written";
  EXPECT_TRUE(std::filesystem::is_directory(DailyRecord::FileOf(kDay))) << "nothing removed";
}

}  // namespace
}  // namespace game_test
