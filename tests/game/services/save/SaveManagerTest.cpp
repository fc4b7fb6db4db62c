/*
 * Checks how saved values travel between the store in memory, the encrypted save file and its
 * backup, including starts at which those files are missing or don't read. Tests save through the
 * single SaveManager, call Sync to put the values on disk, then Restart and read them again
 * through a freshly fetched Instance. The fixture supplies the file paths, the log and the data
 * folder. A test that damages or removes a file does so before its next Instance call, because the
 * fallback and its warnings are checked right after that call.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/data/Assets.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "game/services/save/SaveManager.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using engine::LogLevel;
using game::SaveKeys;
using game::SaveManager;

// A file that can't be opened gives an empty string, not a failure. The empty braces stand for the
// end-of-stream iterator.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream truncates the file and closes at the end of the statement, so the bytes are
// written out before the next call opens the path.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

using SaveManagerTest = GameTest;

TEST_F(SaveManagerTest, FirstRunGivesTheReadersDefaultsAndWritesNothing) {
  SaveManager& store = SaveManager::Instance();
  EXPECT_EQ(store.Load<std::int32_t>(SaveKeys::MaxScore, 0), 0);
  // A default of true tells the reader's own default apart from a zero-initialised value.
  EXPECT_TRUE(store.Load<bool>(SaveKeys::MusicOn, true));
  store.Sync();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_FALSE(std::filesystem::exists(BackupFile()));
  EXPECT_EQ(log.CountOf(LogLevel::Warning) + log.CountOf(LogLevel::Error), 0);
}

TEST_F(SaveManagerTest, ASaveIsReadBackAtOnceAndReachesDiskOnlyOnSync) {
  SaveManager& store = SaveManager::Instance();
  store.Save<bool>(SaveKeys::FxOn, false);
  // The default is the opposite of the saved value, so a lookup that missed the saved value would
  // return true and fail here.
  EXPECT_FALSE(store.Load<bool>(SaveKeys::FxOn, true));
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(SaveManagerTest, ValuesRoundTripThroughTheEncryptedFileAndItsBackup) {
  SaveManager& store = SaveManager::Instance();
  // This is the largest std::int32_t, so a step that narrowed the number or passed it through a
  // float would change it.
  store.Save<std::int32_t>(SaveKeys::MaxScore, 2147483647);
  store.Save<bool>(SaveKeys::MusicOn, false);
  store.Save<bool>(SaveKeys::FxOn, true);
  store.Sync();

  const std::string bytes = ReadBytes(SaveFile());
  // A single Sync leaves both files with the same bytes, so the backup is as recent as the save
  // file itself.
  EXPECT_EQ(bytes, ReadBytes(BackupFile()));
  EXPECT_EQ(bytes.find("MaxScore"), std::string::npos) << "the keys must not be readable on disk";

  Restart();
  SaveManager& reopened = SaveManager::Instance();
  EXPECT_EQ(reopened.Load<std::int32_t>(SaveKeys::MaxScore, 0), 2147483647);
  EXPECT_FALSE(reopened.Load<bool>(SaveKeys::MusicOn, true));
  EXPECT_TRUE(reopened.Load<bool>(SaveKeys::FxOn, false));
}

TEST_F(SaveManagerTest, KeysAreStoredUnderTheMemberNames) {
  const std::vector<std::pair<SaveKeys, std::string>> cases = {{SaveKeys::None, "None"},
                                                               {SaveKeys::MaxScore, "MaxScore"},
                                                               {SaveKeys::MusicOn, "MusicOn"},
                                                               {SaveKeys::FxOn, "FxOn"}};
  SaveManager& store = SaveManager::Instance();
  for (const auto& [key, name] : cases) EXPECT_EQ(store.GetKeyString(key), name);
  // The value 9 matches none of the keys above; it must throw instead of giving some text that
  // would then serve as a key.
  EXPECT_THROW(store.GetKeyString(static_cast<SaveKeys>(9)), engine::KeyError);
}

TEST_F(SaveManagerTest, InstanceIsOneStoreThatSurvivesSceneLoads) {
  // The empty scene has no store of its own, so an unchanged address after the load means that the
  // first store lived on.
  Scene("Next", "[]");
  SaveManager& store = SaveManager::Instance();
  EXPECT_EQ(&SaveManager::Instance(), &store);
  EXPECT_EQ(store.name(), "SaveManager");
  world->scenes().LoadSceneNow("Next");
  EXPECT_EQ(&SaveManager::Instance(), &store);
  EXPECT_TRUE(store.IsAlive());
}

TEST_F(SaveManagerTest, AStorePlacedInASceneRegistersItselfAndSurvivesLoads) {
  Scene(
      "WithStore",
      R"([{"name": "Store", "components": [{"type": "SaveManager", "saveConfig": "SaveConfig"}]}])");
  Scene("Next", "[]");
  world->scenes().LoadSceneNow("WithStore");
  SaveManager& store = SaveManager::Instance();
  // The scene object's name shows that Instance found the placed component; a store made on demand
  // is named "SaveManager", as the test above checks.
  EXPECT_EQ(store.name(), "Store");
  store.Save<std::int32_t>(SaveKeys::MaxScore, 5);
  world->scenes().LoadSceneNow("Next");
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 5);
}

// A save file that no longer reads (damaged, or under another password) at the next start.
struct UnreadableCase {
  const char* name;
  // When false, the backup is removed before the restart.
  bool keepBackup;
  // When true, the backup is overwritten with junk. This happens after the removal step, so
  // together with keepBackup false it would create the file again.
  bool damageBackup;
  std::int32_t expected;  // the best score read after the restart
};

class UnreadableFileTest : public GameTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Each case first saves a proper 7 and then spoils the files. A readable backup gives the 7 back,
// otherwise the reader's default 0 comes out. Saving 9 afterwards shows that the store still works
// in all three cases.
TEST_P(UnreadableFileTest, FallsBackAndKeepsTheUnreadableFile) {
  const UnreadableCase& c = GetParam();
  SaveManager::Instance().Save<std::int32_t>(SaveKeys::MaxScore, 7);
  SaveManager::Instance().Sync();
  const std::string junk = "not a save file at all";
  WriteBytes(SaveFile(), junk);
  if (!c.keepBackup) std::filesystem::remove(BackupFile());
  if (c.damageBackup) WriteBytes(BackupFile(), junk);

  Restart();
  SaveManager& store = SaveManager::Instance();
  EXPECT_EQ(store.Load<std::int32_t>(SaveKeys::MaxScore, 0), c.expected);
  EXPECT_TRUE(Logged(LogLevel::Warning, DamagedFile().string()))
      << "the warning names where the file is kept";
  // Only a readable backup takes the place of the save file. What becomes of an unreadable one is
  // not checked here.
  if (c.keepBackup && !c.damageBackup) {
    EXPECT_FALSE(std::filesystem::exists(BackupFile())) << "the backup has become the save file";
  }

  store.Save<std::int32_t>(SaveKeys::MaxScore, 9);
  store.Sync();
  // The sync has written a new save file by now, so equal bytes mean that the file set aside was
  // not overwritten by it.
  EXPECT_EQ(ReadBytes(DamagedFile()), junk);
  Restart();
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 9);
}

// The lambda makes each case's name part of the test's name, so the names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFileTest,
                         ::testing::Values(UnreadableCase{"GoodBackup", true, false, 7},
                                           UnreadableCase{"NoBackup", false, false, 0},
                                           UnreadableCase{"UnreadableBackup", true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Deleting the save file by hand must not let the next sync back up an empty store over the
// backup that still holds the values.
TEST_F(SaveManagerTest, AMissingFileIsRestoredFromItsBackup) {
  SaveManager::Instance().Save<std::int32_t>(SaveKeys::MaxScore, 7);
  SaveManager::Instance().Sync();
  std::filesystem::remove(SaveFile());

  Restart();
  SaveManager& store = SaveManager::Instance();
  EXPECT_EQ(store.Load<std::int32_t>(SaveKeys::MaxScore, 0), 7);
  EXPECT_TRUE(Logged(LogLevel::Warning, BackupFile().string()));
  // No value is saved before this sync, so the 7 read after the second restart is the restored
  // one, and a backup must exist at the end.
  store.Sync();
  Restart();
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 7);
  EXPECT_TRUE(std::filesystem::exists(BackupFile()));
}

// A folder that the user left at "<file>.damaged" does not stop saving: the unreadable file is
// kept under the next free name.
TEST_F(SaveManagerTest, AFolderInTheWayOfTheDamagedFileDoesNotStopSaving) {
  const std::string junk = "not a save file at all";
  WriteBytes(SaveFile(), junk);
  std::filesystem::create_directory(DamagedFile());
  const std::filesystem::path kept = DamagedFile().string() + ".2";

  SaveManager& store = SaveManager::Instance();
  EXPECT_TRUE(Logged(LogLevel::Warning, kept.string()));
  store.Save<std::int32_t>(SaveKeys::MaxScore, 5);
  store.Sync();
  EXPECT_EQ(ReadBytes(kept), junk);
  Restart();
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 5);
  // Setting the file aside under another name counts as a warning, not as an error.
  EXPECT_EQ(log.CountOf(LogLevel::Error), 0);
}

// The file name comes from data and must stay a name inside the data folder.
TEST_F(SaveManagerTest, AFileNameThatLeavesTheDataFolderIsRefused) {
  // The names cover a step up, an absolute path, a subfolder and a bare parent reference.
  for (const std::string name : {"../escaped", "/tmp/escaped", "a/b", "..", ""}) {
    SCOPED_TRACE(name);
    WriteAsset("resources/SaveConfig.json",
               R"({"type": "SaveManagerConfig", "password": "p", "filename": ")" + name + "\"}");
    // The settings file has just been rewritten, so the cached copy must go before the next start,
    // or that start could use the previous round's name.
    engine::Assets::Get().ClearCache();
    Restart();
    // Drops what earlier rounds and the restart logged, so the check sees only the messages of
    // this Instance call.
    log.Clear();
    SaveManager& store = SaveManager::Instance();
    EXPECT_TRUE(Logged(LogLevel::Error, "filename '" + name + "'"));
    store.Save<std::int32_t>(SaveKeys::MaxScore, 3);
    store.Sync();
    // For "../escaped" the file would land beside the data folder, which the check of the folder
    // itself would not notice.
    EXPECT_FALSE(std::filesystem::exists(data.parent_path() / "escaped.sav"));
    EXPECT_TRUE(std::filesystem::is_empty(data));
  }
}

TEST_F(SaveManagerTest, WithoutItsSettingsTheStoreGivesDefaultsAndWritesNothing) {
  std::filesystem::remove(assets / "resources" / "SaveConfig.json");
  SaveManager& store = SaveManager::Instance();
  EXPECT_TRUE(Logged(LogLevel::Error, "'SaveConfig'"));
  store.Save<std::int32_t>(SaveKeys::MaxScore, 3);
  // Without settings even the value saved one line earlier is not kept: 3 goes in and the default
  // 0 comes out.
  EXPECT_EQ(store.Load<std::int32_t>(SaveKeys::MaxScore, 0), 0);
  store.Sync();
  EXPECT_TRUE(std::filesystem::is_empty(data));
}

}  // namespace
}  // namespace game_test
