/*
 * Drives SaveFile through its public calls on real files and checks both the values read back and
 * the raw bytes on disk. Constructing an object reads nothing and Set changes memory only; Sync
 * writes the values out, and Load replaces those in memory once a file has been accepted. Tests
 * therefore use a second object as the reader, so that a value can't simply come from the writer's
 * memory. The failure tests damage bytes at the header offsets below, then check the error text,
 * what stayed in memory and which copies were kept aside.
 */
#include <algorithm>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"
#include "engine/storage/SaveFile.h"

namespace {

using engine::SaveFile;
using engine::SaveFileError;
using engine_test::ReadBytes;
using engine_test::WriteBytes;

// Few iterations keep the tests fast; the format and code path are the same as with many.
constexpr std::uint32_t kIterations = 4;
constexpr const char* kPassword = "correct horse";

// Header layout (see SaveFile.h).
constexpr std::size_t kIterationsAt = 10;
// The offsets also give the sizes: the iteration count takes 4 bytes (10 to 13), the salt 16 (14
// to 29) and the nonce 12 (30 to 41).
constexpr std::size_t kSaltAt = 14;
constexpr std::size_t kNonceAt = 30;
// Also the index of the first ciphertext byte; the tag ends the file.
constexpr std::size_t kHeaderBytes = 42;

class SaveFileTest : public ::testing::Test {
 protected:
  // Gives a new object with empty memory, even when the file exists; a test that wants the stored
  // values must call Load. A wrong password isn't noticed here but in Load.
  SaveFile Open(const std::string& password = kPassword) {
    return SaveFile(path_, password, kIterations);
  }

  // A file holding {"MaxScore": 1234, "MusicOn": false}.
  void WriteSample() {
    SaveFile file = Open();
    file.Set<std::int32_t>("MaxScore", 1234);
    file.Set("MusicOn", false);
    file.Sync();
  }

  // Must stay above path_: members are initialised in the order of declaration, and path_ is built
  // from the folder.
  engine_test::TempFolder folder_;
  std::filesystem::path path_ = folder_ / "game.sav";
};

using Value = std::variant<std::int32_t, bool, float, std::string>;

// Compares floats by their bits because == is wrong for a round trip in two ways: a NaN never
// equals itself, and -0.0f (0x80000000) equals 0.0f (0). memcpy reads the bits without breaking
// the aliasing rules.
std::uint32_t Bits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

TEST_F(SaveFileTest, EveryValueTypeRoundTripsExactly) {
  // Picked for the edges of the encoding. The string with a nul needs its length of 10, since the
  // constructor would otherwise stop after "nul", and 70000 characters don't fit a 16-bit length
  // (at most 65535).
  const std::vector<Value> cases = {
      std::int32_t{0},
      std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max(),
      std::int32_t{-1},
      true,
      false,
      0.1f,
      -0.0f,
      std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::quiet_NaN(),
      std::string(),
      std::string("¡Récord! ñ"),
      std::string("nul\0inside", 10),
      std::string(70000, 'x'),
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    // A new key for each case, while all cases share one file. As the writer never loads, its Sync
    // must leave just its own key there, which the check of Keys confirms.
    const std::string key = "key " + std::to_string(i);
    {
      SaveFile writer = Open();
      // The visitor gets the value in its own type, so Set stores an int, bool, float or string as
      // such.
      std::visit([&](const auto& v) { writer.Set(key, v); }, cases[i]);
      writer.Sync();
    }
    SaveFile reader = Open();
    reader.Load();
    ASSERT_EQ(reader.Keys(), std::vector<std::string>{key});
    std::visit(
        [&](const auto& expected) {
          using T = std::decay_t<decltype(expected)>;
          // Get without a fallback throws when the stored type differs, so this checks the type as
          // well as the value.
          const T got = reader.Get<T>(key);
          if constexpr (std::is_same_v<T, float>)
            EXPECT_EQ(Bits(got), Bits(expected));
          else
            EXPECT_EQ(got, expected);
        },
        cases[i]);
  }
}

TEST_F(SaveFileTest, FileHoldsNoPlaintextAndIsPrivate) {
  {
    SaveFile file = Open();
    file.Set("VisibleKeyName", std::string("VisibleStringValue"));
    // A distinctive pattern of four bytes. A small number such as 1 would be mostly zero bytes,
    // which the header may hold as well.
    file.Set<std::int32_t>("n", 0x5a17c0de);
    file.Sync();
  }
  const std::vector<std::uint8_t> bytes = ReadBytes(path_);
  // Searches the whole file for a run of raw bytes, header included.
  const auto contains = [&](const void* needle, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(needle);
    return std::search(bytes.begin(), bytes.end(), p, p + size) != bytes.end();
  };
  const std::int32_t number = 0x5a17c0de;
  EXPECT_FALSE(contains("VisibleKeyName", 14));
  EXPECT_FALSE(contains("VisibleStringValue", 18));
  EXPECT_FALSE(contains(kPassword, std::strlen(kPassword)));
  // Looks for the number as it lies in memory, in the byte order of this machine.
  EXPECT_FALSE(contains(&number, sizeof number));
  EXPECT_EQ(engine_test::UserPerms(path_),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The salt stays, so the same password gives the same key for each write. AES-GCM then depends on
// a new nonce: two messages under one key and nonce reveal the XOR of their plaintexts and make
// tags forgeable.
TEST_F(SaveFileTest, EachWriteHasAFreshNonceAndKeepsTheSalt) {
  SaveFile file = Open();
  file.Set<std::int32_t>("MaxScore", 1);
  file.Sync();
  const std::vector<std::uint8_t> first = ReadBytes(path_);
  // Nothing was set since the last Sync, yet the file is written again under a new nonce.
  file.Sync();
  const std::vector<std::uint8_t> second = ReadBytes(path_);
  EXPECT_TRUE(
      std::equal(first.begin() + kSaltAt, first.begin() + kNonceAt, second.begin() + kSaltAt));
  EXPECT_FALSE(std::equal(first.begin() + kNonceAt, first.begin() + kHeaderBytes,
                          second.begin() + kNonceAt));

  // Same password, count and values in another file: its own salt gives it a different key.
  SaveFile other(folder_ / "other.sav", kPassword, kIterations);
  other.Set<std::int32_t>("MaxScore", 1);
  other.Sync();
  const std::vector<std::uint8_t> third = ReadBytes(folder_ / "other.sav");
  EXPECT_FALSE(
      std::equal(first.begin() + kSaltAt, first.begin() + kNonceAt, third.begin() + kSaltAt));
}

TEST_F(SaveFileTest, FileKeepsItsOwnIterationCount) {
  WriteSample();
  // Constructed with the default count, the reader must still use the 4 iterations in the file.
  SaveFile reader(path_, kPassword);
  reader.Load();
  EXPECT_EQ(reader.Get<std::int32_t>("MaxScore"), 1234);
  // Writing after a Load must keep the count that came with the file and not go back to the one of
  // the constructor.
  reader.Sync();
  const std::vector<std::uint8_t> bytes = ReadBytes(path_);
  // The count is stored low byte first, so 4 fits in this one byte.
  EXPECT_EQ(bytes[kIterationsAt], kIterations);
}

struct Damage {
  const char* name;
  // A plain function pointer is enough, as the lambdas in the table capture nothing.
  void (*apply)(std::vector<std::uint8_t>&);
  const char* message;  // expected part of the error text
};

TEST_F(SaveFileTest, DamagedOrForeignFilesRaiseAndKeepMemory) {
  // The messages show how far Load gets. Magic, version and an excessive count are named as such.
  // A changed count that is within the limit (4 ^ 1 = 5) or a changed salt only leads to another
  // key, so it surfaces as a failed decryption. Cutting one byte still leaves room for a header
  // and a tag, so that isn't "truncated" either. The huge count is 0xff000004, or 4278190084.
  const Damage cases[] = {
      {"empty file", [](auto& b) { b.clear(); }, "truncated"},
      {"cut inside the header", [](auto& b) { b.resize(20); }, "truncated"},
      {"cut before the tag ends", [](auto& b) { b.pop_back(); }, "cannot be decrypted"},
      {"extra byte", [](auto& b) { b.push_back(0); }, "cannot be decrypted"},
      {"magic", [](auto& b) { b[0] ^= 1; }, "not a save file"},
      {"version", [](auto& b) { b[8] ^= 2; }, "format version"},
      {"iteration count", [](auto& b) { b[kIterationsAt] ^= 1; }, "cannot be decrypted"},
      {"huge iteration count", [](auto& b) { b[kIterationsAt + 3] = 0xff; },
       "key derivation count"},
      {"salt", [](auto& b) { b[kSaltAt + 5] ^= 0x80; }, "cannot be decrypted"},
      {"nonce", [](auto& b) { b[kNonceAt] ^= 1; }, "cannot be decrypted"},
      {"ciphertext", [](auto& b) { b[kHeaderBytes + 3] ^= 1; }, "cannot be decrypted"},
      {"tag", [](auto& b) { b.back() ^= 1; }, "cannot be decrypted"},
  };
  WriteSample();
  const std::vector<std::uint8_t> good = ReadBytes(path_);
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    // Each case starts from the intact bytes, so just one kind of damage is present.
    std::vector<std::uint8_t> bytes = good;
    d.apply(bytes);
    WriteBytes(path_, bytes);
    SaveFile file = Open();
    // A value set before the failing Load; the check of Keys at the end of the loop shows that it
    // is neither lost nor mixed with values from the file.
    file.Set<std::int32_t>("InMemory", 7);
    try {
      file.Load();
      ADD_FAILURE() << "Load accepted a damaged file";
    } catch (const SaveFileError& e) {
      EXPECT_NE(std::string(e.what()).find(path_.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(d.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(file.Keys(), std::vector<std::string>{"InMemory"});
  }
}

// With the wrong key the tag check fails just as it does for damage, so Load can't tell the two
// apart. The file may be perfectly good, and Sync has to move it aside rather than overwrite it.
TEST_F(SaveFileTest, WrongPasswordRaisesAndTheFileSurvivesTheNextSync) {
  WriteSample();
  const std::vector<std::uint8_t> original = ReadBytes(path_);
  SaveFile file = Open("wrong horse");
  EXPECT_THROW(file.Load(), SaveFileError);
  file.Set<std::int32_t>("MaxScore", 1);
  file.Sync();
  // The kept copy is the same byte for byte, so it still opens with the right password.
  EXPECT_EQ(ReadBytes(file.damagedFile()), original);

  // Replaces the file just written under the wrong password with the copy kept aside.
  std::filesystem::rename(file.damagedFile(), path_);
  SaveFile right = Open();
  right.Load();
  EXPECT_EQ(right.Get<std::int32_t>("MaxScore"), 1234);
}

// A missing file is a normal first start and no error: Load succeeds and drops what was in memory,
// including the stale key.
TEST_F(SaveFileTest, MissingFileLoadsEmpty) {
  SaveFile file = Open();
  file.Set<std::int32_t>("Stale", 1);
  file.Load();
  EXPECT_TRUE(file.Keys().empty());
  EXPECT_EQ(file.Get<std::int32_t>("MaxScore", 0), 0);
  EXPECT_TRUE(file.Get("MusicOn", true));
}

// Get has two forms. With a fallback, an absent key and a value of another type both give the
// fallback; without one, both throw. No conversion takes place: a stored true doesn't read as the
// int 1.
TEST_F(SaveFileTest, GetOfMissingKeyOrOtherTypeFallsBackOrThrows) {
  SaveFile file = Open();
  file.Set("MusicOn", true);
  EXPECT_EQ(file.Get<std::int32_t>("MusicOn", 5), 5);
  EXPECT_EQ(file.Get("Name", "nobody"), "nobody");
  try {
    file.Get<std::int32_t>("MusicOn");
    ADD_FAILURE() << "wrong type accepted";
  } catch (const SaveFileError& e) {
    EXPECT_NE(std::string(e.what()).find("\"MusicOn\" holds a bool, not an int"), std::string::npos)
        << e.what();
  }
  EXPECT_THROW(file.Get<float>("Missing"), SaveFileError);
}

TEST_F(SaveFileTest, ReplacingAndDeletingKeys) {
  SaveFile file = Open();
  file.Set<std::int32_t>("b", 1);
  file.Set("a", 2.5f);
  file.Set("b", std::string("now a string"));
  // Keys come in sorted order, not in the order of insertion, which would be b, a.
  EXPECT_EQ(file.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(file.Get<std::string>("b"), "now a string");
  EXPECT_TRUE(file.DeleteKey("a"));
  // The result tells whether the key was there, so a second delete gives false and doesn't throw.
  EXPECT_FALSE(file.DeleteKey("a"));
  EXPECT_FALSE(file.HasKey("a"));
}

// With no values and no file, Sync creates nothing, and MakeBackup accepts that there is nothing
// to copy.
TEST_F(SaveFileTest, EmptyObjectWritesNothing) {
  SaveFile file = Open();
  file.Sync();
  file.MakeBackup();
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_FALSE(file.BackupExists());
}

// The counterpart of the empty object above: once a file exists, having no values must still be
// written, or the deleted keys would be back at the next Load.
TEST_F(SaveFileTest, DeletingEveryKeyOfAnExistingFileStaysDeleted) {
  WriteSample();
  SaveFile file = Open();
  file.Load();
  for (const std::string& key : file.Keys()) file.DeleteKey(key);
  file.Sync();
  SaveFile reader = Open();
  reader.Load();
  EXPECT_TRUE(reader.Keys().empty());
}

TEST_F(SaveFileTest, BackupRestoresTheLastBackedUpValues) {
  SaveFile file = Open();
  file.Set<std::int32_t>("MaxScore", 10);
  file.Sync();
  file.MakeBackup();
  // The backup is a copy of the file's bytes and not a new encryption, which would have another
  // nonce.
  EXPECT_EQ(ReadBytes(file.backupFile()), ReadBytes(path_));
  EXPECT_EQ(engine_test::UserPerms(file.backupFile()),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  WriteBytes(path_, {'j', 'u', 'n', 'k'});
  SaveFile reopened = Open();
  EXPECT_THROW(reopened.Load(), SaveFileError);
  // Restoring does three things: it loads the backup's values, moves the backup into the place of
  // the file, and keeps the unreadable file aside. The checks below take them one by one.
  ASSERT_TRUE(reopened.RestoreBackup());
  EXPECT_EQ(reopened.Get<std::int32_t>("MaxScore"), 10);
  EXPECT_FALSE(reopened.BackupExists());  // the backup became the file
  EXPECT_EQ(ReadBytes(reopened.damagedFile()), (std::vector<std::uint8_t>{'j', 'u', 'n', 'k'}));

  SaveFile again = Open();
  again.Load();
  EXPECT_EQ(again.Get<std::int32_t>("MaxScore"), 10);
  // The backup was used up by the first restore, so there is none left; that is a false, not an
  // exception.
  EXPECT_FALSE(again.RestoreBackup());
}

TEST_F(SaveFileTest, UnreadableBackupIsNeitherMadeNorRestored) {
  WriteSample();
  SaveFile file = Open();
  file.MakeBackup();
  const std::vector<std::uint8_t> goodBackup = ReadBytes(file.backupFile());

  std::vector<std::uint8_t> damaged = ReadBytes(path_);
  damaged[kHeaderBytes] ^= 1;
  WriteBytes(path_, damaged);
  // MakeBackup judges the file on disk, not the values in memory, and must do so before it touches
  // the old backup. Otherwise a damaged file would replace the last good copy.
  EXPECT_THROW(file.MakeBackup(), SaveFileError);
  EXPECT_EQ(ReadBytes(file.backupFile()), goodBackup);

  WriteBytes(file.backupFile(), damaged);
  file.Set<std::int32_t>("InMemory", 1);
  // Now neither copy can be read. A failed restore must leave file, backup and memory as they
  // were, so that nothing is lost by trying.
  EXPECT_THROW(file.RestoreBackup(), SaveFileError);
  EXPECT_EQ(ReadBytes(path_), damaged);
  EXPECT_TRUE(file.BackupExists());
  EXPECT_TRUE(file.HasKey("InMemory"));
}

// A copy that is kept aside never replaces one kept before; an unreadable backup is kept aside
// before anything is written in its place.
TEST_F(SaveFileTest, ACopyKeptAsideNeverReplacesAnEarlierOne) {
  const std::string file = path_.string(), backup = file + ".bac";
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    // The junk is as many bytes long as the number of the start, so the length later tells which
    // start a kept copy came from.
    const std::vector<std::uint8_t> junk(static_cast<std::size_t>(start), 'j');
    WriteBytes(file, junk);
    WriteBytes(backup, junk);
    SaveFile save = Open();
    EXPECT_THROW(save.Load(), SaveFileError);
    EXPECT_THROW(save.RestoreBackup(), SaveFileError);
    save.Set<std::int32_t>("Start", start);
    // Sync moves the unreadable file aside and MakeBackup the unreadable backup, each before
    // writing its own new one.
    save.Sync();
    save.MakeBackup();
    EXPECT_EQ(ReadBytes(backup), ReadBytes(file));
    EXPECT_EQ(save.KeepUnreadableCopiesAside(), std::vector<std::filesystem::path>{})
        << "each copy is kept aside once";
  }
  for (const std::string& copy : {file, backup}) {
    SCOPED_TRACE(copy);
    // The first copy has no number and the next ones count from 2, for the file and the backup
    // separately.
    EXPECT_EQ(ReadBytes(copy + ".damaged"), std::vector<std::uint8_t>(1, 'j'));
    EXPECT_EQ(ReadBytes(copy + ".damaged.2"), std::vector<std::uint8_t>(2, 'j'));
    EXPECT_EQ(ReadBytes(copy + ".damaged.3"), std::vector<std::uint8_t>(3, 'j'));
  }
}

// A file may ask for up to a million rounds (ten times the default, about a second); a larger
// count is damage, named in the error, and costs nothing to refuse.
TEST_F(SaveFileTest, IterationCountsUpToAMillionAreReadAndLargerOnesAreDamage) {
  EXPECT_EQ(SaveFile::kMaxIterations, 1'000'000u);
  {
    // The maximum itself must be accepted, by the constructor and by Load. The reader below is
    // built with 4 iterations and still has to run the million named in the file.
    SaveFile writer(path_, kPassword, SaveFile::kMaxIterations);
    writer.Set<std::int32_t>("MaxScore", 5);
    writer.Sync();
  }
  SaveFile reader = Open();
  reader.Load();
  EXPECT_EQ(reader.Get<std::int32_t>("MaxScore"), 5);

  std::vector<std::uint8_t> bytes = ReadBytes(path_);
  // 1000001 is 0x000f4241, so the loop stores 41 42 0f 00, low byte first; the shift is 8 * i, as
  // * binds tighter than >>. The tag no longer fits this header, but the error names the count, so
  // the limit is checked before decryption.
  const std::uint32_t tooMany = SaveFile::kMaxIterations + 1;
  for (int i = 0; i < 4; ++i)
    bytes[kIterationsAt + i] = static_cast<std::uint8_t>(tooMany >> 8 * i);
  WriteBytes(path_, bytes);
  try {
    Open().Load();
    ADD_FAILURE() << "a count above the maximum was accepted";
  } catch (const SaveFileError& e) {
    EXPECT_NE(std::string(e.what()).find("key derivation count 1000001"), std::string::npos)
        << e.what();
  }
}

// Wrong arguments are the caller's mistake and raise std::invalid_argument from the constructor,
// apart from SaveFileError, which reports trouble with a file. Both ends of the range are tried, 0
// and 1000001.
TEST_F(SaveFileTest, RejectsEmptyPasswordAndBadIterationCounts) {
  EXPECT_THROW(SaveFile(path_, ""), std::invalid_argument);
  EXPECT_THROW(SaveFile(path_, kPassword, 0), std::invalid_argument);
  EXPECT_THROW(SaveFile(path_, kPassword, SaveFile::kMaxIterations + 1), std::invalid_argument);
}

// Sync doesn't create missing parent folders; it raises an error that holds the full path.
TEST_F(SaveFileTest, WriteFailureRaisesNamingTheFile) {
  const std::filesystem::path file = folder_ / "missing-folder" / "game.sav";
  SaveFile save(file, kPassword, kIterations);
  save.Set<std::int32_t>("MaxScore", 1);
  try {
    save.Sync();
    ADD_FAILURE() << "Sync into a missing folder succeeded";
  } catch (const SaveFileError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// Writes that were killed midway leave "<file>.tmp.XXXXXX" beside the file or its backup; opening
// the file removes them and nothing else.
TEST_F(SaveFileTest, LoadRemovesTheTemporariesOfKilledWrites) {
  WriteSample();
  // Stale names have exactly six characters after ".tmp.", for the file or its backup. The kept
  // ones each miss on one point: a longer ending, another file's name, or no temporary at all but
  // the backup itself.
  const std::vector<std::string> stale = {"game.sav.tmp.a1B2c3", "game.sav.bac.tmp.Zz9_x0"};
  const std::vector<std::string> kept = {"game.sav.tmp.longer-name", "other.sav.tmp.a1B2c3",
                                         "game.sav.bac"};
  for (const auto& name : stale) WriteBytes(folder_ / name, {'x'});
  for (const auto& name : kept) WriteBytes(folder_ / name, {'x'});
  SaveFile file = Open();
  EXPECT_TRUE(file.Load());
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(folder_ / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder_ / name)) << name;
  EXPECT_EQ(file.Get<std::int32_t>("MaxScore"), 1234);
}

// Something other than a file at the save path is an error naming it, at once: a FIFO with no
// writer would otherwise block the open forever.
TEST_F(SaveFileTest, AFifoAtThePathIsAnErrorNotAHang) {
  // Without the FIFO the path would just be missing, and Load accepts that, so the test stops if
  // it can't be made.
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  SaveFile file = Open();
  try {
    file.Load();
    ADD_FAILURE() << "a FIFO loaded";
  } catch (const SaveFileError& e) {
    EXPECT_NE(std::string(e.what()).find("not a regular file: " + path_.string()),
              std::string::npos)
        << e.what();
  }
  file.Set<std::int32_t>("MaxScore", 3);
  file.Sync();  // the FIFO goes aside as the damaged file and the save goes on
  // A new object reads the value back, which shows that a regular file now stands where the FIFO
  // was.
  SaveFile reader = Open();
  EXPECT_TRUE(reader.Load());
  EXPECT_EQ(reader.Get<std::int32_t>("MaxScore"), 3);
}

}  // namespace
