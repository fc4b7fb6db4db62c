/*
 * Exercises the settings store from end to end: values are saved in memory, written by Sync to an
 * encrypted file and its backup, and read again after Restart. Restart stands for closing and
 * starting the game, so a value expected after it has to come from disk. The first call of
 * SaveManager::Instance() in a run opens the files, so the tests damage, remove or lock them
 * before that call. Several cases then save and sync once more, to show that a bad start neither
 * stops later saving nor costs the copies kept aside.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/RunSummary.h"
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

// A file that cannot be opened gives an empty string and no error, so a test that needs the file
// to exist has to show that separately.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Opening for output creates the file or empties an old one, so nothing of the former content
// stays behind the new bytes.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

using SaveManagerTest = GameTest;

TEST_F(SaveManagerTest, FirstRunGivesTheReadersDefaultsAndWritesNothing) {
  SaveManager& store = SaveManager::Instance();
  // The second argument is what the reader gets when the key has no stored value; using it is not
  // worth a log entry.
  EXPECT_EQ(store.Load<std::int32_t>(SaveKeys::MaxScore, 0), 0);
  EXPECT_TRUE(store.Load<bool>(SaveKeys::MusicOn, true));
  store.Sync();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_FALSE(std::filesystem::exists(BackupFile()));
  EXPECT_EQ(log.CountOf(LogLevel::Warning) + log.CountOf(LogLevel::Error), 0);
}

TEST_F(SaveManagerTest, ASaveIsReadBackAtOnceAndReachesDiskOnlyOnSync) {
  SaveManager& store = SaveManager::Instance();
  // The saved value is the opposite of the fallback passed to Load, so a store that lost the value
  // would answer true.
  store.Save<bool>(SaveKeys::FxOn, false);
  EXPECT_FALSE(store.Load<bool>(SaveKeys::FxOn, true));
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(SaveManagerTest, ValuesRoundTripThroughTheEncryptedFileAndItsBackup) {
  SaveManager& store = SaveManager::Instance();
  // The largest 32-bit value shows that nothing is narrowed on the way. The two switches are later
  // read with the opposite fallback, so a lost key cannot pass for a stored one.
  store.Save<std::int32_t>(SaveKeys::MaxScore, 2147483647);
  store.Save<bool>(SaveKeys::MusicOn, false);
  store.Save<bool>(SaveKeys::FxOn, true);
  store.Sync();

  const std::string bytes = ReadBytes(SaveFile());
  EXPECT_EQ(bytes, ReadBytes(BackupFile()));
  EXPECT_EQ(bytes.find("MaxScore"), std::string::npos) << "the keys must not be readable on disk";

  // The store is fetched again after a restart; a reference taken in the earlier run is not used
  // beyond this point.
  Restart();
  SaveManager& reopened = SaveManager::Instance();
  EXPECT_EQ(reopened.Load<std::int32_t>(SaveKeys::MaxScore, 0), 2147483647);
  EXPECT_FALSE(reopened.Load<bool>(SaveKeys::MusicOn, true));
  EXPECT_TRUE(reopened.Load<bool>(SaveKeys::FxOn, false));
}

TEST_F(SaveManagerTest, KeysAreStoredUnderTheMemberNames) {
  // The names are what values are filed under, so renaming a member would cut players off from
  // what they saved under the old name.
  const std::vector<std::pair<SaveKeys, std::string>> cases = {{SaveKeys::None, "None"},
                                                               {SaveKeys::MaxScore, "MaxScore"},
                                                               {SaveKeys::MusicOn, "MusicOn"},
                                                               {SaveKeys::FxOn, "FxOn"}};
  SaveManager& store = SaveManager::Instance();
  for (const auto& [key, name] : cases) EXPECT_EQ(store.GetKeyString(key), name);
  // 9 belongs to none of the members above: an unknown key throws and does not get an invented
  // name.
  EXPECT_THROW(store.GetKeyString(static_cast<SaveKeys>(9)), engine::KeyError);
}

TEST_F(SaveManagerTest, InstanceIsOneStoreThatSurvivesSceneLoads) {
  // An empty object list: the next scene brings no store of its own, so the one found after the
  // load must be the one made before it.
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
  // The placed object's name proves that Instance returned it; a store made on demand is called
  // "SaveManager", as the test above shows.
  EXPECT_EQ(store.name(), "Store");
  store.Save<std::int32_t>(SaveKeys::MaxScore, 5);
  world->scenes().LoadSceneNow("Next");
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 5);
}

// A save file that no longer reads (damaged, or under another password) at the next start.
struct UnreadableCase {
  const char* name;
  // False deletes the backup that the first sync made.
  bool keepBackup;
  bool damageBackup;
  std::int32_t expected;  // the best score read after the restart
};

class UnreadableFileTest : public GameTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Both copies first hold 7, then the save file is overwritten with junk. After the restart a good
// backup gives 7 back, and without one the reader gets its fallback, 0. In each case the junk is
// kept, and the store has to be able to save again.
TEST_P(UnreadableFileTest, FallsBackAndKeepsTheUnreadableFile) {
  const UnreadableCase& c = GetParam();
  SaveManager::Instance().Save<std::int32_t>(SaveKeys::MaxScore, 7);
  // The sync has to come before the damage, as it is what creates both copies.
  SaveManager::Instance().Sync();
  const std::string junk = "not a save file at all";
  WriteBytes(SaveFile(), junk);
  if (!c.keepBackup) std::filesystem::remove(BackupFile());
  // Writing creates the file if it is absent, so damageBackup would undo keepBackup = false; the
  // cases do not combine the two.
  if (c.damageBackup) WriteBytes(BackupFile(), junk);

  Restart();
  SaveManager& store = SaveManager::Instance();
  EXPECT_EQ(store.Load<std::int32_t>(SaveKeys::MaxScore, 0), c.expected);
  EXPECT_TRUE(Logged(LogLevel::Warning, DamagedFile().string()))
      << "the warning names where the file is kept";
  if (c.keepBackup && !c.damageBackup) {
    EXPECT_FALSE(std::filesystem::exists(BackupFile())) << "the backup has become the save file";
  }

  // Saving anew must work after the fallback, and must not touch the junk kept aside.
  store.Save<std::int32_t>(SaveKeys::MaxScore, 9);
  store.Sync();
  EXPECT_EQ(ReadBytes(DamagedFile()), junk);
  Restart();
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 9);
}

// The last argument names each case after its name field. GoogleTest accepts only letters, digits
// and underscores there, and the names must be unique.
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
  // Nothing was saved since the restore, so this sync has no new value to write. The 7 must still
  // be found after one more restart, and a backup must exist.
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
  // The first name is taken by the folder, so the search goes on with ".damaged.2"; the numbering
  // starts at 2.
  const std::filesystem::path kept = DamagedFile().string() + ".2";

  // No restart is needed before this: the store is opened here for the first time, after the junk
  // and the folder are in place.
  SaveManager& store = SaveManager::Instance();
  EXPECT_TRUE(Logged(LogLevel::Warning, kept.string()));
  store.Save<std::int32_t>(SaveKeys::MaxScore, 5);
  store.Sync();
  EXPECT_EQ(ReadBytes(kept), junk);
  Restart();
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 5);
  EXPECT_EQ(log.CountOf(LogLevel::Error), 0);
}

// The file name comes from data and must stay a name inside the data folder.
TEST_F(SaveManagerTest, AFileNameThatLeavesTheDataFolderIsRefused) {
  // One step up, an absolute path, a subfolder, the parent folder itself and no name at all.
  for (const std::string name : {"../escaped", "/tmp/escaped", "a/b", "..", ""}) {
    SCOPED_TRACE(name);
    WriteAsset("resources/SaveConfig.json",
               R"({"type": "SaveManagerConfig", "password": "p", "filename": ")" + name + "\"}");
    // Assets keeps what it has loaded, so without this the next run could still see the settings
    // of the round before.
    engine::Assets::Get().ClearCache();
    Restart();
    // Cleared before the store opens, so the error found below belongs to this name.
    log.Clear();
    SaveManager& store = SaveManager::Instance();
    EXPECT_TRUE(Logged(LogLevel::Error, "filename '" + name + "'"));
    store.Save<std::int32_t>(SaveKeys::MaxScore, 3);
    store.Sync();
    // Where "../escaped" would end up, beside the data folder. The check after it is stricter: a
    // refused name leads to no file at all, not to one under a substitute name.
    EXPECT_FALSE(std::filesystem::exists(data.parent_path() / "escaped.sav"));
    EXPECT_TRUE(std::filesystem::is_empty(data));
  }
}

TEST_F(SaveManagerTest, WithoutItsSettingsTheStoreGivesDefaultsAndWritesNothing) {
  // Has to go before the first Instance call, which is when the store reads its settings.
  std::filesystem::remove(assets / "resources" / "SaveConfig.json");
  SaveManager& store = SaveManager::Instance();
  EXPECT_TRUE(Logged(LogLevel::Error, "'SaveConfig'"));
  store.Save<std::int32_t>(SaveKeys::MaxScore, 3);
  // Without settings even a value saved a moment ago is not held: the answer is the fallback 0,
  // not 3.
  EXPECT_EQ(store.Load<std::int32_t>(SaveKeys::MaxScore, 0), 0);
  store.Sync();
  EXPECT_TRUE(std::filesystem::is_empty(data));
}

// The store syncs itself in any scene, with no game manager about: a focus loss, and every way out
// (the quit path pauses first), write what was saved; a store without keys still writes nothing.
TEST_F(SaveManagerTest, ThePauseOrQuitOfTheApplicationSyncsTheStoreInAnyScene) {
  const struct {
    const char* name;
    std::function<void(engine::World&)> leave;
  } cases[] = {{"focus loss", [](engine::World& w) { w.SendApplicationPause(true); }},
               {"quit", [](engine::World& w) { w.Quit(); }}};
  Scene("Menu", "[]");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each way out runs twice, without and with a saved key. Only the second run may leave files
    // behind.
    for (const bool withKeys : {false, true}) {
      // Both copies of the previous round must go before the restart; either one left over would
      // bring its 21 into a round that expects 0.
      std::filesystem::remove(SaveFile());
      std::filesystem::remove(BackupFile());
      Restart();
      world->scenes().LoadSceneNow("Menu");
      // The store is created in both branches. Otherwise the round without keys would show only
      // that an absent store writes nothing.
      if (withKeys)
        SaveManager::Instance().Save<std::int32_t>(SaveKeys::MaxScore, 21);
      else
        SaveManager::Instance();
      c.leave(*world);
      EXPECT_EQ(std::filesystem::exists(SaveFile()), withKeys);
      EXPECT_EQ(std::filesystem::exists(BackupFile()), withKeys);
      Restart();
      EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0),
                withKeys ? 21 : 0);
    }
  }
}

// The quit path pauses (which syncs) just before it quits: the quit writes only what changed since.
TEST_F(SaveManagerTest, AtQuitOnlyValuesChangedSinceTheLastSyncAreWritten) {
  SaveManager& store = SaveManager::Instance();
  store.Save<std::int32_t>(SaveKeys::MaxScore, 4);
  store.Sync();
  // With the file gone, any write at quit would show as a new file.
  std::filesystem::remove(SaveFile());
  store.OnApplicationQuit();
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "nothing changed since the sync";
  store.Save<bool>(SaveKeys::FxOn, false);
  // One changed value causes the whole store to be written: the 4 from the earlier sync is
  // expected back as well as the switch.
  store.OnApplicationQuit();
  Restart();
  EXPECT_FALSE(SaveManager::Instance().Load<bool>(SaveKeys::FxOn, true));
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 4);
}

// What the summary reports as the best score is on disk: a value saved but not written, or whose
// write failed, is not reported.
TEST_F(SaveManagerTest, TheSummarysBestScoreIsTheOneTheFileHolds) {
  // A live reference to the shared summary, so later checks see each update. Reading a const json
  // object by key requires the key to exist, hence contains where it may be absent.
  const nlohmann::json& summary = engine::RunSummary::Data();
  SaveManager& store = SaveManager::Instance();
  EXPECT_FALSE(summary.contains("best_score")) << "no save file yet";
  store.Save<std::int32_t>(SaveKeys::MaxScore, 3);
  EXPECT_FALSE(summary.contains("best_score"));
  store.Sync();
  EXPECT_EQ(summary["best_score"], 3);

  store.Save<std::int32_t>(SaveKeys::MaxScore, 8);
  // With a plain file in the folder's place, no path below it can be opened. Unlike removed
  // permissions, this stops root too.
  const std::filesystem::path away = data.string() + ".away";
  std::filesystem::rename(data, away);
  std::ofstream(data) << "a file where the folder was";
  EXPECT_THROW(store.Sync(), engine::SaveFileError);
  EXPECT_EQ(summary["best_score"], 3) << "the failed write is not reported as saved";
  std::filesystem::remove(data);
  std::filesystem::rename(away, data);

  Restart();
  // The summary outlives the restart, so the old entry is erased; the 3 seen below must then have
  // been put there by opening the store.
  engine::RunSummary::Data().erase("best_score");
  SaveManager::Instance();
  EXPECT_EQ(summary["best_score"], 3) << "read from the file at the start";
}

// Neither copy reads. Both are kept aside under names never used before (an older kept copy
// stays), one warning says where and why, and the empty store's next sync replaces neither.
struct BothUnreadableCase {
  const char* name;
  // Removes the save file once both copies are made, leaving only a backup that cannot be read.
  bool fileMissing;
  bool otherPassword;  // both copies are whole, but under another password
  const char* reason;  // part of the warning
};

class BothUnreadableTest : public GameTest,
                           public ::testing::WithParamInterface<BothUnreadableCase> {};

// Prepares two unreadable copies, or just the backup, and takes the first aside name in advance.
// The best score must then read as 0, even where the foreign file holds 50, and the later syncs
// must leave all kept copies byte for byte as they were.
TEST_P(BothUnreadableTest, BothCopiesAreKeptAsideAndNeitherIsReplaced) {
  const BothUnreadableCase& c = GetParam();
  if (c.otherPassword) {
    // Built with the engine's own class, so the copies are whole and the password is the only
    // thing wrong with them.
    engine::SaveFile foreign(SaveFile(), "another password", 1);
    foreign.Set<std::int32_t>("MaxScore", 50);
    foreign.Sync();
    foreign.MakeBackup();
  } else {
    WriteBytes(SaveFile(), "damaged file");
    WriteBytes(BackupFile(), "damaged backup");
  }
  if (c.fileMissing) std::filesystem::remove(SaveFile());
  const std::string file = ReadBytes(SaveFile()), backup = ReadBytes(BackupFile());
  // Occupies the first aside name, so the save file has to go to ".damaged.2". The backup has its
  // own series of names, whose first one is still free.
  WriteBytes(DamagedFile(), "kept by an earlier start");
  const std::filesystem::path fileAside = DamagedFile().string() + ".2";
  const std::filesystem::path backupAside = BackupFile().string() + ".damaged";

  SaveManager& store = SaveManager::Instance();
  EXPECT_EQ(store.Load<std::int32_t>(SaveKeys::MaxScore, 0), 0);
  // Stops here on a wrong count, since the next line reads the first log entry.
  ASSERT_EQ(log.CountOf(LogLevel::Warning), 1);
  const std::string& warning = log.entries().front().text;
  EXPECT_NE(warning.find("neither the save file nor its backup can be read"), std::string::npos);
  EXPECT_NE(warning.find(backupAside.string()), std::string::npos) << warning;
  // Compares two truths: the aside name of the save file is mentioned exactly when there was a
  // save file to move.
  EXPECT_EQ(warning.find(fileAside.string()) != std::string::npos, !c.fileMissing) << warning;
  EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;

  store.Save<std::int32_t>(SaveKeys::MaxScore, 1);
  // Synced twice, so that neither the first write of the new store nor a further sync replaces a
  // kept copy.
  store.Sync();
  store.Sync();
  EXPECT_EQ(ReadBytes(DamagedFile()), "kept by an earlier start");
  EXPECT_EQ(ReadBytes(backupAside), backup);
  EXPECT_EQ(std::filesystem::exists(fileAside), !c.fileMissing);
  if (!c.fileMissing) {
    EXPECT_EQ(ReadBytes(fileAside), file);
  }
  Restart();
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BothUnreadableTest,
    ::testing::Values(BothUnreadableCase{"BothDamaged", false, false, "truncated"},
                      BothUnreadableCase{"FileMissingBackupDamaged", true, false, "is missing"},
                      BothUnreadableCase{"BothUnderAnotherPassword", false, true,
                                         "wrong password"}),
    [](const auto& info) { return std::string(info.param.name); });

// Copies the player may not read (another user's, mode 0600) are kept aside like damaged ones,
// and the warning names the permission problem. Root reads everything, so as root the store runs
// in a child process as the unprivileged user "nobody".
TEST_F(SaveManagerTest, CopiesThePlayerMayNotReadAreKeptAsideAndNamedAsSuch) {
  // Puts two good copies on disk. Only the right to read them is missing later, so their bytes can
  // be compared with the kept ones at the end.
  SaveManager::Instance().Save<std::int32_t>(SaveKeys::MaxScore, 7);
  SaveManager::Instance().Sync();
  const std::string file = ReadBytes(SaveFile()), backup = ReadBytes(BackupFile());
  // Ends this run before the rights change. The child builds its own with Restart.
  world.reset();
  constexpr uid_t kNobody = 65534;
  const bool root = geteuid() == 0;
  // The files stay root's, but the folder goes to the child's user: renaming a file needs write
  // permission on its folder, not on the file.
  if (root) {
    ASSERT_EQ(chown(data.c_str(), kNobody, kNobody), 0);
  }
  // The block runs in a child process, so the dropped user and its log never reach this one; only
  // the exit code, stderr and the files do. That is why the log is printed to stderr, where the
  // pattern is matched. The group changes before the user, as after setuid the right to do so is
  // gone. Code 2 means the setup failed, 1 that there was not exactly one warning.
  EXPECT_EXIT(
      {
        if (root ? setgid(kNobody) != 0 || setuid(kNobody) != 0
                 : chmod(SaveFile().c_str(), 0) != 0 || chmod(BackupFile().c_str(), 0) != 0)
          std::_Exit(2);
        Restart();
        SaveManager::Instance();
        for (const auto& e : log.entries()) std::fprintf(stderr, "%s\n", e.text.c_str());
        std::_Exit(log.CountOf(LogLevel::Warning) == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "neither the save file nor its backup.*no permission to read");
  if (root) {
    ASSERT_EQ(chown(data.c_str(), 0, 0), 0);
  }
  // A rename keeps the mode, so without root the kept copies still have mode 0 and must be made
  // readable before their bytes are compared.
  for (const std::filesystem::path& aside :
       {DamagedFile(), std::filesystem::path(BackupFile().string() + ".damaged")})
    chmod(aside.c_str(), 0600);
  EXPECT_EQ(ReadBytes(DamagedFile()), file);
  EXPECT_EQ(ReadBytes(BackupFile().string() + ".damaged"), backup);
}

}  // namespace
}  // namespace game_test
