// Known answers of the save cipher. The folder's tests build once per backend (OpenSSL, mbed TLS),
// so both give these same bytes, and a save written by either build opens in both.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/storage/SaveCipher.h"
#include "engine/storage/SaveFile.h"

namespace {

namespace sc = engine::save_cipher;

// Reads two digits per step, so "c3b1" gives 195 and 177. An odd last digit is dropped because a
// step needs both i and i + 1 in range, and an empty string gives an empty vector. Text that
// doesn't start as a hex number makes std::stoi throw, which fails the test.
std::vector<std::uint8_t> Hex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Turns hex text into one of the cipher's fixed-size arrays, with the size taken from the array
// type. A length that doesn't match is reported as a failure of the test, not as an exception;
// EXPECT is used because ASSERT can't return from a function that has a result.
template <typename Array>
Array HexArray(const std::string& hex) {
  const std::vector<std::uint8_t> bytes = Hex(hex);
  Array out{};
  EXPECT_EQ(bytes.size(), out.size()) << hex;
  // Copies the smaller of the two sizes, so a vector of the wrong length can't write past the
  // array. Bytes that are not covered stay zero from the initialisation above.
  std::copy_n(bytes.begin(), std::min(bytes.size(), out.size()), out.begin());
  return out;
}

// The counts separate the stages of the derivation: 1 is the first HMAC alone, 2 adds the first
// XOR of a second round, and 1000 runs the loop for long. The \xc3\xb1 in one password is a
// two-byte UTF-8 letter, so passwords must go in as raw bytes.
TEST(SaveCipherTest, DerivesThePbkdf2HmacSha256Key) {
  struct Case {
    std::string password, salt;
    std::uint32_t iterations;
    std::string key;
  };
  // Computed with an independent PBKDF2 (HMAC-SHA256 from Python's hmac module).
  const Case cases[] = {
      {"passwd", "009e604a6e419cd6a010ed980eea3d8a", 1,
       "ea9590c466521904aacbdab71a1144c401211c8698556d40a1847a4037192c41"},
      {"Zandrel save \xc3\xb1", "30313233343536373839616263646566", 1000,
       "9d5515337944014d6e9a36cb665f04021598450800bf240a3ccaafb49e723d29"},
      {"", "00000000000000000000000000000000", 2,
       "2bfe29ec9008ef83514f0e3daf884d9015be7472f6eb1c5dfae9ee6336ca3cbb"},
  };
  for (const Case& c : cases) {
    const sc::Key key = sc::DeriveKey(c.password, HexArray<sc::Salt>(c.salt), c.iterations);
    // Comparing as vectors checks the length along with the bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(key.begin(), key.end()), Hex(c.key))
        << "password '" << c.password << "', " << c.iterations << " iterations";
  }
}

// The AES-256 cases of the published GCM test vectors (test cases 13, 14 and 16).
struct GcmCase {
  // Fields are hex text except the name. The tag is the last 16 bytes of sealed, so a case with no
  // plaintext has a sealed value of 32 digits, the tag alone.
  const char* name;
  std::string key, nonce, aad, plain, sealed;  // sealed: ciphertext then tag
};
// 64 digits make a 32-byte key and 24 digits a 12-byte nonce. The last plaintext is 60 bytes,
// three full blocks and one of 12, which covers a partial final block.
const GcmCase kGcmCases[] = {
    {"empty", std::string(64, '0'), std::string(24, '0'), "", "",
     "530f8afbc74536b9a963b4f1c4cb738b"},
    {"one zero block", std::string(64, '0'), std::string(24, '0'), "", std::string(32, '0'),
     "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919"},
    {"with associated data", "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308",
     "cafebabefacedbaddecaf888", "feedfacedeadbeeffeedfacedeadbeefabaddad2",
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e24"
     "49a6b525b16aedf5aa0de657ba637b39",
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b10"
     "56828838c5f61e6393ba7a0abcc9f66276fc6ece0f4e1768cddf8853bb2d551b"},
};

TEST(SaveCipherTest, SealsAndOpensTheAesGcmVectors) {
  for (const GcmCase& c : kGcmCases) {
    const auto key = HexArray<sc::Key>(c.key);
    const auto nonce = HexArray<sc::Nonce>(c.nonce);
    const std::vector<std::uint8_t> aad = Hex(c.aad), plain = Hex(c.plain), sealed = Hex(c.sealed);
    EXPECT_EQ(sc::Seal(key, nonce, aad.data(), aad.size(), plain), sealed) << c.name;
    // Open gives an optional, and an empty optional differs from an empty vector. The first case
    // therefore passes only if the tag was accepted and the plaintext has no bytes.
    EXPECT_EQ(sc::Open(key, nonce, aad.data(), aad.size(), sealed.data(), sealed.size()), plain)
        << c.name;
  }
}

TEST(SaveCipherTest, AnAlteredByteAnywhereFailsToOpen) {
  // The only vector with associated data, which this test needs in order to alter it.
  const GcmCase& c = kGcmCases[2];
  const auto key = HexArray<sc::Key>(c.key);
  const auto nonce = HexArray<sc::Nonce>(c.nonce);
  const std::vector<std::uint8_t> aad = Hex(c.aad), sealed = Hex(c.sealed);
  // The first and last byte of the associated data, the ciphertext and the tag.
  const std::size_t tagAt = sealed.size() - sc::kTagBytes;
  // Sealed is 76 bytes here, so tagAt is 60 and the altered positions are 0, 59, 60 and 75; in the
  // 20 bytes of associated data they are 0 and 19.
  for (bool inAad : {true, false}) {
    for (std::size_t at : inAad
                              ? std::vector<std::size_t>{0, aad.size() - 1}
                              : std::vector<std::size_t>{0, tagAt - 1, tagAt, sealed.size() - 1}) {
      // Fresh copies on each pass keep the damage to a single bit; otherwise an earlier flip could
      // be what makes Open refuse.
      std::vector<std::uint8_t> a = aad, s = sealed;
      (inAad ? a : s)[at] ^= 0x01;
      EXPECT_EQ(sc::Open(key, nonce, a.data(), a.size(), s.data(), s.size()), std::nullopt)
          << (inAad ? "associated data" : "sealed") << " byte " << at;
    }
  }
  auto wrongKey = key;
  // Flips the top bit of the last key byte, so a key cut short or only partly used would show up
  // here.
  wrongKey[31] ^= 0x80;
  EXPECT_EQ(sc::Open(wrongKey, nonce, aad.data(), aad.size(), sealed.data(), sealed.size()),
            std::nullopt);
  // An input shorter than a tag has to be refused before the tag size is subtracted from it: as
  // unsigned numbers, 15 - 16 wraps to a huge length.
  EXPECT_EQ(sc::Open(key, nonce, aad.data(), aad.size(), sealed.data(), sc::kTagBytes - 1),
            std::nullopt);
}

TEST(SaveCipherTest, RandomBytesFillLongRequestsWithFreshBytes) {
  // Longer than one 256-byte draw of the system's generator.
  std::vector<std::uint8_t> a(600), b(600);
  sc::RandomBytes(a.data(), a.size());
  sc::RandomBytes(b.data(), b.size());
  // Two correct 600-byte fills are equal with a chance of 1 in 2^4800, so a match means repeated
  // or missing output.
  EXPECT_NE(a, b);
  // 600 bytes take draws of 256, 256 and 88, and the last 64 lie in the third. The vectors start
  // as zeros, so a fill that stopped early would leave all 64 of them zero.
  EXPECT_NE(std::count(a.end() - 64, a.end(), 0), 64) << "the end of a long request is filled";
}

TEST(SaveCipherTest, ASaveWrittenByEitherBackendOpens) {
  // {"MaxScore": 1250, "MusicOn": false, "FxOn": true} synced by each build (3 iterations).
  struct Case {
    const char* writer;
    std::string file;
  };
  const Case cases[] = {
      {"OpenSSL (desktop)",
       "5a4e4452534156450100030000000ce8189fc43af5cfbe5b5bc7f31049b2bfc46598e6b28b797956b0cfbbacfc"
       "d6bfb75f372864f53eaaf50e254ff9903d81a73994ba63445807d419e4bd4d12009fc1451374cd173a5900eb74"
       "556b1e0edaa8b94751b71e72"},
      {"mbed TLS (web)",
       "5a4e4452534156450100030000006361b55b60e05f42236465694e7eb943b987a3f6590f616a7eb8991949d153"
       "382eaf264097df31dd33621672e6639bcae1bae3aba6331fd38c2825bd241e50cf63f2e1c48cf3792209b32b8d"
       "8d81b10b88a8186cab1bd4ca"},
  };
  for (const Case& c : cases) {
    engine_test::TempFolder folder;
    engine_test::WriteBytes(folder / "game.sav", Hex(c.file));
    engine::SaveFile save(folder / "game.sav", "made on another build", 3);
    // Stops at a file that can't be read; the values checked below would otherwise only be
    // fallbacks.
    ASSERT_NO_THROW(save.Load()) << c.writer;
    // Each fallback differs from the expected value, so a key that is absent or holds another type
    // can't pass.
    EXPECT_EQ(save.Get<std::int32_t>("MaxScore", 0), 1250) << c.writer;
    EXPECT_EQ(save.Get("MusicOn", true), false) << c.writer;
    EXPECT_EQ(save.Get("FxOn", false), true) << c.writer;
  }
}

}  // namespace
