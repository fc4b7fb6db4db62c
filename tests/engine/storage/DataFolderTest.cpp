/*
 * Checks where the program keeps its data and its shared pictures: in a folder chosen by
 * SetDataFolder, or else in one worked out from environment variables and the user's folder
 * settings. Both the chosen folder and the environment are state of the whole process, so
 * ScopedEnv restores the variables and the fixture's TearDown drops the choice. Everything happens
 * below a temporary folder, with HOME redirected wherever the defaults are used.
 */
#include <fstream>
#include <optional>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "TempFolder.h"
#include "engine/storage/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    // Null means that the variable must be absent, which is not the same as set to an empty
    // string.
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Objects in nested scopes are destroyed in reverse order, so each one finds and restores the
  // state it met.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  // Empty when the variable did not exist before, in which case the destructor removes it again.
  std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
 protected:
  // An empty path drops the choice, so later tests do not inherit a folder that is deleted
  // together with folder_.
  void TearDown() override { engine::SetDataFolder({}); }
  engine_test::TempFolder folder_;
};

constexpr fs::perms kUserOnly = fs::perms::owner_all;

TEST_F(DataFolderTest, ChosenFolderIsCreatedUserOnly) {
  // Neither level exists yet, so both have to be created, and the outer one must be as private as
  // the inner.
  const fs::path chosen = folder_ / "a" / "b";
  // The added slash must be dropped: as paths, "b/" and "b" compare unequal.
  engine::SetDataFolder(chosen.string() + "/");
  EXPECT_EQ(engine::DataFolder(), chosen);
  EXPECT_TRUE(fs::is_directory(chosen));
  EXPECT_EQ(engine_test::UserPerms(folder_ / "a"), kUserOnly);
  EXPECT_EQ(engine_test::UserPerms(chosen), kUserOnly);
}

TEST_F(DataFolderTest, DefaultsToXdgDataHomeThenHome) {
  ScopedEnv home("HOME", folder_.path().c_str());
  {
    const std::string xdg = (folder_ / "xdg").string();
    ScopedEnv data("XDG_DATA_HOME", xdg.c_str());
    engine::SetDataFolder({});
    EXPECT_EQ(engine::DataFolder(), folder_ / "xdg" / "zandrel");
  }
  // A relative XDG_DATA_HOME counts as not set, so both cases must end in the same folder below
  // HOME.
  const std::pair<const char*, const char*> fallbacks[] = {{"unset", nullptr},
                                                           {"relative", "relative/dir"}};
  for (const auto& [name, value] : fallbacks) {
    SCOPED_TRACE(name);
    ScopedEnv data("XDG_DATA_HOME", value);
    engine::SetDataFolder({});
    EXPECT_EQ(engine::DataFolder(), folder_ / ".local" / "share" / "zandrel");
    EXPECT_EQ(engine_test::UserPerms(folder_ / ".local" / "share" / "zandrel"), kUserOnly);
  }
}

TEST_F(DataFolderTest, AFileInTheWayIsAClearError) {
  engine_test::WriteBytes(folder_ / "taken", {'x'});
  // Choosing the folder raises nothing yet; the error is expected from DataFolder(), where the
  // folder is first needed.
  engine::SetDataFolder(folder_ / "taken");
  try {
    engine::DataFolder();
    ADD_FAILURE() << "a file was accepted as the data folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((folder_ / "taken").string()), std::string::npos)
        << e.what();
  }
}

}  // namespace

namespace {

TEST_F(DataFolderTest, SharedPicturesGoToTheChosenDataFolderElseToTheUsersPictures) {
  const fs::path home = folder_.path() / "home", pictures = folder_.path() / "Pictures";
  fs::create_directories(home / ".config");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before it is read. $HOME in it must be replaced by the HOME set below, giving home/Fotos.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  ScopedEnv homeEnv("HOME", home.c_str());
  ScopedEnv xdgData("XDG_DATA_HOME", (folder_.path() / "data").c_str());
  {
    ScopedEnv xdg("XDG_PICTURES_DIR", nullptr);
    engine::SetDataFolder({});
    EXPECT_EQ(engine::PicturesFolder(), home / "Fotos" / "Zandrel");  // from user-dirs.dirs
  }
  {
    // Overrides the entry in user-dirs.dirs, which is still there.
    ScopedEnv xdg("XDG_PICTURES_DIR", pictures.c_str());
    EXPECT_EQ(engine::PicturesFolder(), pictures / "Zandrel");
    // A chosen data folder wins over both sources, even while XDG_PICTURES_DIR is set.
    engine::SetDataFolder(folder_.path() / "chosen");
    EXPECT_EQ(engine::PicturesFolder(),
              folder_.path() / "chosen" / "screenshots");  // test runs stay inside
  }
  EXPECT_TRUE(fs::is_directory(folder_.path() / "chosen" / "screenshots"));
}

}  // namespace
