// The save cipher on mbed TLS (the web build: portable C, no assembler). Same bytes as the
// OpenSSL backend for the same inputs.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <mbedtls/gcm.h>
#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>
#include <mbedtls/platform_util.h>
#include <unistd.h>

#include "engine/storage/SaveCipher.h"

namespace engine::save_cipher {
namespace {

// The library's error codes are negative, so the sign is flipped and the minus printed as text:
// -18 reads "-0x0012".
[[noreturn]] void ThrowMbedTls(const char* what, int code) {
  throw std::runtime_error(fmt::format("{}: mbed TLS error -0x{:04x}", what, -code));
}

// An AES-256 GCM context with the key set, freed on every path.
class Gcm {
 public:
  explicit Gcm(const Key& key) {
    mbedtls_gcm_init(&ctx_);
    // The key length goes in as bits: 32 bytes give 256, which selects AES-256.
    if (int rc = mbedtls_gcm_setkey(&ctx_, MBEDTLS_CIPHER_ID_AES, key.data(),
                                    static_cast<unsigned>(key.size() * 8));
        rc != 0) {
      // A constructor that throws never runs its destructor, so the context is freed by hand here.
      mbedtls_gcm_free(&ctx_);
      ThrowMbedTls("cannot set the save data key", rc);
    }
  }
  ~Gcm() { mbedtls_gcm_free(&ctx_); }
  // A copied context would share the pointers inside it, and both destructors would free them.
  Gcm(const Gcm&) = delete;
  Gcm& operator=(const Gcm&) = delete;
  mbedtls_gcm_context* get() { return &ctx_; }

 private:
  mbedtls_gcm_context ctx_;
};

}  // namespace

void RandomBytes(std::uint8_t* out, std::size_t count) {
  // getentropy gives at most 256 bytes a call (the browser's crypto.getRandomValues on the web).
  constexpr std::size_t kMaxChunk = 256;
  // A count of 600 is drawn as 256, 256 and 88 bytes; a count of 0 makes no call.
  for (std::size_t done = 0; done < count;) {
    const std::size_t chunk = std::min(kMaxChunk, count - done);
    if (::getentropy(out + done, chunk) != 0)
      throw std::runtime_error(std::string("cannot draw random bytes: ") + std::strerror(errno));
    done += chunk;
  }
}

Key DeriveKey(const std::string& password, const Salt& salt, std::uint32_t iterations) {
  Key key{};
  mbedtls_md_context_t md;
  mbedtls_md_init(&md);
  // The final 1 asks for the HMAC buffers, without which PBKDF2 could not run on this context.
  int rc = mbedtls_md_setup(&md, mbedtls_md_info_from_type(MBEDTLS_MD_SHA256), 1);
  if (rc == 0)
    rc = mbedtls_pkcs5_pbkdf2_hmac(&md, reinterpret_cast<const unsigned char*>(password.data()),
                                   password.size(), salt.data(), salt.size(), iterations,
                                   static_cast<std::uint32_t>(key.size()), key.data());
  // Reached after success and after either failure, so the context is released before the throw
  // below.
  mbedtls_md_free(&md);
  if (rc != 0) ThrowMbedTls("cannot derive the save file key", rc);
  return key;
}

std::vector<std::uint8_t> Seal(const Key& key, const Nonce& nonce, const std::uint8_t* aad,
                               std::size_t aadBytes, const std::vector<std::uint8_t>& plaintext) {
  Gcm gcm(key);
  // The ciphertext is as long as the plaintext and the tag follows it: 100 bytes become 116.
  std::vector<std::uint8_t> out(plaintext.size() + kTagBytes);
  if (int rc = mbedtls_gcm_crypt_and_tag(
          gcm.get(), MBEDTLS_GCM_ENCRYPT, plaintext.size(), nonce.data(), nonce.size(), aad,
          aadBytes, plaintext.data(), out.data(), kTagBytes, out.data() + plaintext.size());
      rc != 0) {
    ThrowMbedTls("cannot encrypt the save data", rc);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Open(const Key& key, const Nonce& nonce,
                                              const std::uint8_t* aad, std::size_t aadBytes,
                                              const std::uint8_t* sealed, std::size_t sealedBytes) {
  // Input shorter than a tag counts as unauthentic, and the subtraction below cannot wrap around.
  // Exactly one tag's length is valid and stands for an empty plaintext.
  if (sealedBytes < kTagBytes) return std::nullopt;
  const std::size_t cipherBytes = sealedBytes - kTagBytes;
  Gcm gcm(key);
  std::vector<std::uint8_t> plain(cipherBytes);
  const int rc =
      mbedtls_gcm_auth_decrypt(gcm.get(), cipherBytes, nonce.data(), nonce.size(), aad, aadBytes,
                               sealed + cipherBytes, kTagBytes, sealed, plain.data());
  // A wrong key or altered data, nonce or tag is an expected outcome and gives nullopt; other
  // failures throw.
  if (rc == MBEDTLS_ERR_GCM_AUTH_FAILED) {
    Wipe(plain.data(), plain.size());
    return std::nullopt;
  }
  if (rc != 0) ThrowMbedTls("cannot decrypt the save data", rc);
  return plain;
}

// Unlike a plain memset before a free, this call is not optimized away.
void Wipe(void* data, std::size_t bytes) { mbedtls_platform_zeroize(data, bytes); }

}  // namespace engine::save_cipher
