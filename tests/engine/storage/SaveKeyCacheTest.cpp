/*
 * Checks that a key from the cache equals one derived directly, and that prefetching a file's key
 * changes nothing about what the later Load accepts or refuses. Nothing here clears the cache
 * between cases, so later ones run with keys that earlier ones may have left.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/SaveKeyCache.h"

namespace {

namespace sc = engine::save_cipher;
namespace cache = engine::save_key_cache;

sc::Salt SaltOf(std::uint8_t first) {
  sc::Salt salt{};
  salt[0] = first;
  return salt;
}

// A kept key is only ever the one of the same password, salt and count, whichever way it was
// derived.
TEST(SaveKeyCacheTest, GivesTheDerivedKeyOfExactlyTheseInputs) {
  struct Case {
    const char* password;
    std::uint8_t salt;
    std::uint32_t iterations;
    bool background;
  } cases[] = {
      {"BlueHarbor", 1, 3, false}, {"BlueHarbor", 1, 3, true},   {"BlueHarbor", 2, 3, true},
      {"BlueHarbor", 1, 4, false}, {"BlueHarbour", 1, 3, false}, {"x", 9, 1, true},
  };
  // The rows vary the first one by a single input (salt 2, count 4, another spelling), so a lookup
  // that ignored one of them would return a kept key that is wrong. The second row repeats the
  // first through the background path.
  for (const Case& c : cases) {
    if (c.background) cache::DeriveInBackground(c.password, SaltOf(c.salt), c.iterations);
    EXPECT_EQ(cache::Derive(c.password, SaltOf(c.salt), c.iterations),
              sc::DeriveKey(c.password, SaltOf(c.salt), c.iterations))
        << c.password << " salt " << int(c.salt) << " count " << c.iterations;
  }
}

class SaveKeyPrefetchTest : public ::testing::Test {
 protected:
  engine_test::TempFolder folder_;
  std::filesystem::path path_ = folder_.path() / "game.sav";
};

TEST_F(SaveKeyPrefetchTest, AFileReadsAfterItsKeyWasPrefetched) {
  {
    engine::SaveFile file(path_, "secret", 7);
    file.Set<std::int32_t>("MaxScore", 77);
    file.Sync();
  }
  // Takes no salt or count, because both stand in the file's header.
  engine::SaveFile::PrefetchKey(path_, "secret");
  engine::SaveFile file(path_, "secret", 7);
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(file.Get<std::int32_t>("MaxScore", 0), 77);

  engine::SaveFile::PrefetchKey(path_, "wrong");
  engine::SaveFile wrong(path_, "wrong", 7);
  EXPECT_THROW(wrong.Load(), engine::SaveFileError) << "a prefetched key is the password's own";
}

// Whatever lies there, a prefetch is quiet: the read proper reports it.
TEST_F(SaveKeyPrefetchTest, IsQuietAboutMissingOrDamagedFiles) {
  engine::SaveFile::PrefetchKey(path_, "secret");
  engine_test::WriteBytes(path_, {'Z', 'N', 'D'});
  engine::SaveFile::PrefetchKey(path_, "secret");
  // 60 bytes leave room for the 42-byte header and a 16-byte tag, so the count is what must stop
  // this file, not its length.
  std::vector<std::uint8_t> forged(60, 0);
  const char magic[] = "ZNDRSAVE";
  std::copy(magic, magic + 8, forged.begin());
  forged[8] = 1;
  // The highest of the four count bytes, which makes the count 0xff000000, or 4278190080.
  forged[13] = 0xff;  // a count far above the limit
  engine_test::WriteBytes(path_, forged);
  engine::SaveFile::PrefetchKey(path_, "secret");
  engine::SaveFile::PrefetchKey(path_, "");
  engine::SaveFile file(path_, "secret", 7);
  EXPECT_THROW(file.Load(), engine::SaveFileError);
}

}  // namespace
