/*
 * Checks the preferences store, a text file with one "type key value" line per entry that is read
 * when a Preferences object is made and written by Save. Tests of the stored form therefore save
 * with one object and read with a second one, or write the file by hand first. The damage tests
 * expect a bad file to be moved aside with one warning and the store to start empty. The last test
 * covers the shared Default() object, which follows changes of the data folder.
 */
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"

namespace {

using engine::Preferences;
using engine_test::ReadBytes;
using engine_test::WriteBytes;

std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

class PreferencesTest : public ::testing::Test {
 protected:
  engine_test::TempFolder folder_;
  // Built from folder_, so it must stay declared after it.
  std::filesystem::path path_ = folder_ / "preferences.txt";
};

TEST_F(PreferencesTest, ValuesAndAwkwardKeysRoundTrip) {
  // Picked to break a careless text format: 0.1f needs enough digits to come back exact, some keys
  // hold spaces, line breaks or a leading #, and one key is empty.
  const std::vector<std::pair<std::string, std::variant<int, float, std::string>>> cases = {
      {"BGMMute", 1},
      {"min", std::numeric_limits<int>::min()},
      {"max", std::numeric_limits<int>::max()},
      {"SFXVol", 0.1f},
      {"negative zero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"infinite", -std::numeric_limits<float>::infinity()},
      {"empty", std::string()},
      {"text", std::string("  spaces at both ends  ")},
      {"escapes", std::string("back\\slash\nnew line\ttab\r\x01\x7f")},
      {"#comment-like key", std::string("# not a comment")},
      {"key with\nbreak and \\s", std::string("¡Sí, señor!")},
      {"", 7},
  };
  {
    // The inner block ends this object before the next one opens the file, so the values checked
    // below can have come only from disk.
    Preferences prefs(path_);
    for (const auto& [key, value] : cases) {
      // The key is captured by name because C++17 lambdas cannot capture a structured binding
      // implicitly.
      std::visit(
          [&, &key = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>)
              prefs.SetInt(key, v);
            else if constexpr (std::is_same_v<T, float>)
              prefs.SetFloat(key, v);
            else
              prefs.SetString(key, v);
          },
          value);
    }
    prefs.Save();
  }
  Preferences prefs(path_);
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE("key \"" + key + "\"");
    ASSERT_TRUE(prefs.HasKey(key));
    std::visit(
        [&, &key = key](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) {
            // The fallbacks -5, 5 and "fallback" match none of the cases, so a value that was lost
            // cannot pass as read.
            EXPECT_EQ(prefs.GetInt(key, -5), v);
          } else if constexpr (std::is_same_v<T, float>) {
            const float got = prefs.GetFloat(key, 5);
            // Compares bytes, since == would accept 0.0 for -0.0 and miss a lost sign.
            EXPECT_EQ(std::memcmp(&got, &v, sizeof got), 0) << got << " != " << v;
          } else {
            EXPECT_EQ(prefs.GetString(key, "fallback"), v);
          }
        },
        value);
  }
}

TEST_F(PreferencesTest, GettersFallBackOnMissingKeyOrOtherType) {
  Preferences prefs(path_);
  prefs.SetInt("BGMMute", 1);
  // The stored type must match: the int 1 is not converted to 1.0f, and the caller gets the
  // fallback.
  EXPECT_EQ(prefs.GetFloat("BGMMute", 0.5f), 0.5f);
  EXPECT_EQ(prefs.GetString("BGMMute", "x"), "x");
  EXPECT_EQ(prefs.GetInt("SFXMute", 3), 3);
  prefs.DeleteKey("BGMMute");
  EXPECT_FALSE(prefs.HasKey("BGMMute"));
}

TEST_F(PreferencesTest, ReadsHandEditedFiles) {
  // Mixes both kinds of line ending with a comment and a blank line. The value of a string runs to
  // the end of its line, so "a b" keeps its space.
  WriteBytes(path_,
             Text("# edited by hand\r\n\r\nint BGMMute 1\r\nfloat BGMVol 0.25\nstring Name a b\n"));
  // Must exist before the Preferences object, whose constructor reads the file and would log its
  // warnings then.
  engine::LogCapture log;
  Preferences prefs(path_);
  EXPECT_EQ(prefs.GetInt("BGMMute"), 1);
  EXPECT_EQ(prefs.GetFloat("BGMVol"), 0.25f);
  EXPECT_EQ(prefs.GetString("Name"), "a b");
  EXPECT_EQ(log.CountOf(engine::LogLevel::Warning), 0);
}

TEST_F(PreferencesTest, MissingFileStartsEmptySilently) {
  engine::LogCapture log;
  Preferences prefs(path_);
  EXPECT_FALSE(prefs.HasKey("BGMVol"));
  // No entry of any level: a first start without a file is normal.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PreferencesTest, DamagedFileStartsEmptyWarnsAndIsKeptAside) {
  // Each text has one fault, paired with words the warning must contain. The second shows that
  // comment lines count towards the line number, and 99999999999 is too large for an int.
  const std::pair<const char*, const char*> cases[] = {
      {"int BGMMute one\n", "line 1"},
      {"# ok\nfloat BGMVol 1.5.2\n", "line 2"},
      {"int BGMMute 99999999999\n", "line 1"},
      {"bool BGMMute 1\n", "unknown type"},
      {"int BGMMute\n", "line 1"},
      {"string Name bad\\q\n", "unknown escape"},
      {"string Name end\\\n", "line 1"},
      {"string Name \\x4\n", "two hex digits"},
  };
  const std::filesystem::path kept = path_.string() + ".damaged";
  for (const auto& [content, expected] : cases) {
    SCOPED_TRACE(content);
    // The previous round moved the file away, so it is written anew; the kept copy is overwritten
    // each time, which the comparison with this round's content confirms.
    WriteBytes(path_, Text(content));
    engine::LogCapture log;
    Preferences prefs(path_);
    EXPECT_FALSE(prefs.HasKey("BGMMute"));
    EXPECT_FALSE(prefs.HasKey("BGMVol"));
    EXPECT_FALSE(prefs.HasKey("Name"));
    // Exactly one entry, so a single bad line does not set off a series of messages.
    ASSERT_EQ(log.entries().size(), 1u);
    const std::string& warning = log.entries()[0].text;
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(warning.find(path_.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(expected), std::string::npos) << warning;
    EXPECT_EQ(ReadBytes(kept), Text(content));
    // The file was moved, not copied, so a later Save cannot overwrite the only evidence.
    EXPECT_FALSE(std::filesystem::exists(path_));
  }
}

TEST_F(PreferencesTest, SaveReplacesTheFileWhole) {
  Preferences prefs(path_);
  prefs.SetFloat("BGMVol", 0.5f);
  prefs.Save();
  prefs.SetFloat("BGMVol", 0.75f);
  prefs.Save();
  // A fresh object reads the value from disk, not from the memory of prefs.
  EXPECT_EQ(Preferences(path_).GetFloat("BGMVol"), 0.75f);
  // Only the file itself is left: no temporary files beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(PreferencesTest, DefaultFollowsTheDataFolder) {
  engine_test::TempFolder other;
  engine::SetDataFolder(folder_.path());
  Preferences& prefs = Preferences::Default();
  EXPECT_EQ(prefs.file(), path_);
  prefs.SetInt("BGMMute", 1);
  prefs.Save();

  engine::SetDataFolder(other.path());
  // The same object switches to the new file, so references held by callers stay valid across a
  // change of folder.
  EXPECT_EQ(&Preferences::Default(), &prefs);
  EXPECT_EQ(prefs.file(), other / "preferences.txt");
  // Values of the old folder are dropped on the switch and do not leak into the new file.
  EXPECT_FALSE(prefs.HasKey("BGMMute"));

  engine::SetDataFolder(folder_.path());
  EXPECT_EQ(Preferences::Default().GetInt("BGMMute"), 1);
  // This fixture has no TearDown that does it, so the choice is dropped here before both temporary
  // folders are deleted.
  engine::SetDataFolder({});
}

}  // namespace
