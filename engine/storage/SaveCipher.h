// The save file's cryptography: PBKDF2-HMAC-SHA256 key derivation and AES-256-GCM sealing. Two
// backends give the same bytes (storage/cipher/): OpenSSL 3's libcrypto on the desktop, mbed TLS
// on the web; the build links one. Used by SaveFile only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::save_cipher {

constexpr std::size_t kKeyBytes = 32;  // AES-256
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kNonceBytes = 12;  // the GCM standard size
constexpr std::size_t kTagBytes = 16;

using Key = std::array<std::uint8_t, kKeyBytes>;
using Salt = std::array<std::uint8_t, kSaltBytes>;
using Nonce = std::array<std::uint8_t, kNonceBytes>;

// Cryptographically random bytes; throws std::runtime_error when the generator fails.
void RandomBytes(std::uint8_t* out, std::size_t count);

Key DeriveKey(const std::string& password, const Salt& salt, std::uint32_t iterations);

// Returns the ciphertext followed by the tag; `aad` is authenticated but not encrypted.
std::vector<std::uint8_t> Seal(const Key& key, const Nonce& nonce, const std::uint8_t* aad,
                               std::size_t aadBytes, const std::vector<std::uint8_t>& plaintext);

// The plaintext of `sealed` (ciphertext followed by the tag), or nothing when the tag does not
// match: a wrong key, or altered bytes anywhere in `aad` or `sealed`.
std::optional<std::vector<std::uint8_t>> Open(const Key& key, const Nonce& nonce,
                                              const std::uint8_t* aad, std::size_t aadBytes,
                                              const std::uint8_t* sealed, std::size_t sealedBytes);

// Overwrites secrets before their memory is released.
void Wipe(void* data, std::size_t bytes);

}  // namespace engine::save_cipher
