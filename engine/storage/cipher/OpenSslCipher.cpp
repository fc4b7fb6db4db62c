// The save cipher on OpenSSL 3's libcrypto (the desktop build).
#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/storage/SaveCipher.h"

namespace engine::save_cipher {
namespace {

// Reports the earliest error in this thread's OpenSSL queue, or "unknown error" when the queue is
// empty. The rest is cleared so that it cannot turn up in the message of a later, unrelated
// failure.
[[noreturn]] void ThrowOpenSsl(const char* what) {
  char detail[256] = "unknown error";
  if (unsigned long code = ERR_get_error()) ERR_error_string_n(code, detail, sizeof detail);
  ERR_clear_error();
  throw std::runtime_error(std::string(what) + ": " + detail);
}

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

Ctx NewCtx() {
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) ThrowOpenSsl("cannot create a cipher context");
  return ctx;
}

// OpenSSL takes these lengths as int. A size above 2147483647 would turn negative in the cast, so
// it throws before the library is called.
int IntSize(std::size_t bytes) {
  if (bytes > static_cast<std::size_t>(INT_MAX))
    throw std::length_error("save data too large to encrypt");
  return static_cast<int>(bytes);
}

}  // namespace

void RandomBytes(std::uint8_t* out, std::size_t count) {
  // Compared with 1 because failure can be 0 or -1, and -1 would pass as true.
  if (RAND_bytes(out, IntSize(count)) != 1) ThrowOpenSsl("cannot draw random bytes");
}

Key DeriveKey(const std::string& password, const Salt& salt, std::uint32_t iterations) {
  Key key{};
  // The count is unsigned but passed as int: 3000000000 would arrive negative.
  if (iterations > static_cast<std::uint32_t>(INT_MAX))
    throw std::length_error("key derivation iteration count too large");
  if (PKCS5_PBKDF2_HMAC(password.data(), IntSize(password.size()), salt.data(),
                        IntSize(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        IntSize(key.size()), key.data()) != 1) {
    ThrowOpenSsl("cannot derive the save file key");
  }
  return key;
}

std::vector<std::uint8_t> Seal(const Key& key, const Nonce& nonce, const std::uint8_t* aad,
                               std::size_t aadBytes, const std::vector<std::uint8_t>& plaintext) {
  Ctx ctx = NewCtx();
  std::vector<std::uint8_t> out(plaintext.size() + kTagBytes);
  int len = 0;
  // The order matters. The cipher is chosen first without key or nonce, so that the nonce length
  // is set before the nonce itself is loaded. An update with a null output feeds the additional
  // data, which must precede the plaintext. The tag exists only after the final call and is
  // written right behind the ciphertext. The chain stops at the first step that fails.
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, IntSize(nonce.size()), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, aad, IntSize(aadBytes)) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data(), &len, plaintext.data(), IntSize(plaintext.size())) !=
          1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + len, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, IntSize(kTagBytes),
                          out.data() + plaintext.size()) != 1) {
    ThrowOpenSsl("cannot encrypt the save data");
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Open(const Key& key, const Nonce& nonce,
                                              const std::uint8_t* aad, std::size_t aadBytes,
                                              const std::uint8_t* sealed, std::size_t sealedBytes) {
  // Without this check a 10-byte input would make the length below wrap to a huge value.
  if (sealedBytes < kTagBytes) return std::nullopt;
  const std::size_t cipherBytes = sealedBytes - kTagBytes;
  Ctx ctx = NewCtx();
  std::vector<std::uint8_t> plain(cipherBytes);
  // The tag is only read by OpenSSL, but its interface takes a mutable pointer.
  std::array<std::uint8_t, kTagBytes> tag{};
  std::copy(sealed + cipherBytes, sealed + sealedBytes, tag.begin());
  int len = 0;
  // Mirrors the steps of Seal, except that the expected tag is handed over before the final call,
  // which compares it. The update already writes plaintext into the buffer, so nothing in it may
  // be used until that comparison succeeds.
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, IntSize(nonce.size()), nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, aad, IntSize(aadBytes)) != 1 ||
      EVP_DecryptUpdate(ctx.get(), plain.data(), &len, sealed, IntSize(cipherBytes)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, IntSize(kTagBytes), tag.data()) != 1) {
    ThrowOpenSsl("cannot decrypt the save data");
  }
  // Failure here means the tag does not match, which is reported as nullopt and not as an
  // exception. The error queue is emptied so that a later throw does not report this mismatch, and
  // the unverified plaintext is wiped before its buffer is released.
  if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &len) != 1) {
    ERR_clear_error();
    Wipe(plain.data(), plain.size());
    return std::nullopt;
  }
  return plain;
}

void Wipe(void* data, std::size_t bytes) { OPENSSL_cleanse(data, bytes); }

}  // namespace engine::save_cipher
