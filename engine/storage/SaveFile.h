// An encrypted key-value file: typed values (32-bit int, bool, float, string) under string keys,
// held in memory and written to disk only by Sync(), with a backup copy beside the file.
//
// Cryptography: AES-256-GCM under a key derived from the caller's password with
// PBKDF2-HMAC-SHA256. Each file gets a random salt when first written (kept for later writes of the
// same object); each write gets a fresh random nonce. The header is authenticated with the data, so
// a wrong password and any altered, missing or extra byte are both caught on Load().
//
// File format, version 1 (integers little-endian):
//   offset  size  field
//        0     8  magic "ZNDRSAVE"
//        8     2  format version (1)
//       10     4  PBKDF2 iteration count used for this file's key
//       14    16  salt
//       30    12  nonce
//       42     n  ciphertext of the payload
//     42+n    16  GCM tag (bytes 0..41 are the additional authenticated data)
// Payload: u32 entry count, then per entry: u8 type (1 int32, 2 bool, 3 float, 4 string),
// u32 key length, key bytes, then the value: int32 (4 bytes), bool (1 byte, 0 or 1),
// float (IEEE-754 binary32, 4 bytes) or string (u32 length, bytes).
//
// Durability: Sync() and MakeBackup() write a temporary file in the same folder, sync it, rename it
// over the target and sync the folder, so a crash at any instant leaves the old or the new file.
// Files are created readable by the user only (0600).
//
// Main thread only; one object per path at a time.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/storage/SaveCipher.h"

namespace engine {

template <class T>
concept SaveValueType = std::same_as<T, std::int32_t> || std::same_as<T, bool> ||
    std::same_as<T, float> || std::same_as<T, std::string>;

class SaveFile {
 public:
  static constexpr std::uint32_t kDefaultIterations = 100'000;
  // Load() refuses counts above this from a file, so a forged header cannot stall the start: a
  // million rounds, ten times the default, take 0.2 to 1.4 s on the machines measured.
  static constexpr std::uint32_t kMaxIterations = 1'000'000;
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  // Nothing is read yet; call Load(). `password` must not be empty and `iterations` is used for
  // files this object creates (1..kMaxIterations); std::invalid_argument otherwise. An existing
  // file keeps the count stored in it.
  SaveFile(std::filesystem::path file, std::string password,
           std::uint32_t iterations = kDefaultIterations);
  ~SaveFile();  // wipes the password and key
  SaveFile(SaveFile&&) = default;
  SaveFile& operator=(SaveFile&&) = default;
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Replaces the values in memory with the file's; false when there is no file, which gives an
  // empty object and is no error. A damaged, truncated, altered, wrongly keyed or unreadable (a
  // permission problem, named as such) file throws SaveFileError and leaves the values in memory as
  // they were. That file is never destroyed (it may only be under another password): the next
  // Sync() or RestoreBackup() first moves it to damagedFile(). Temporary files that killed writes
  // left beside the file are removed first.
  bool Load();

  // Writes all values to the file atomically. Without values nothing is written and no file is
  // created; but when the file exists it is rewritten empty, so deleted keys stay deleted.
  // Throws SaveFileError when the file cannot be written (the old file is then intact).
  void Sync();

  // Copies the file to "<file>.bac" atomically, replacing an earlier backup; nothing happens when
  // the file does not exist. The file must read under this object's password, so a damaged file
  // never replaces a good backup (SaveFileError otherwise).
  void MakeBackup();
  // Moves the backup over the file and loads it; false when there is no backup. A backup that does
  // not read throws SaveFileError and leaves both files and the values in memory untouched; it is
  // then never overwritten: the next MakeBackup() or KeepUnreadableCopiesAside() moves it to
  // DamagedName(backupFile()) first.
  bool RestoreBackup();
  bool BackupExists() const;
  // Moves every copy that the last Load() or RestoreBackup() could not read to a damaged name of
  // its own now, and returns where they went (empty when there was none). Throws SaveFileError
  // when a move fails; the copies not moved stay marked, so no write replaces them.
  std::vector<std::filesystem::path> KeepUnreadableCopiesAside();

  // The value under `key`, or `fallback` when the key is missing or holds another type.
  template <SaveValueType T>
  T Get(const std::string& key, const T& fallback) const;
  std::string Get(const std::string& key, const char* fallback) const {
    return Get<std::string>(key, std::string(fallback));
  }
  // The value under `key`; SaveFileError naming the key when it is missing or holds another type.
  template <SaveValueType T>
  T Get(const std::string& key) const;
  // Stores `value` in memory (replacing any value of any type under `key`).
  template <SaveValueType T>
  void Set(const std::string& key, const T& value) {
    values_[key] = value;
  }
  void Set(const std::string& key, const char* value) { values_[key] = std::string(value); }

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  // True when the key was there.
  bool DeleteKey(const std::string& key) { return values_.erase(key) != 0; }
  std::vector<std::string> Keys() const;  // sorted

  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path backupFile() const;
  // "<copy>.damaged", or the first free "<copy>.damaged.N" (N from 2) when that name is taken: a
  // copy kept aside never replaces an earlier one. `copy` is the file or its backup.
  static std::filesystem::path DamagedName(const std::filesystem::path& copy);
  // Where this object kept the unreadable file aside since the last Load(), or else the name it
  // would get now.
  std::filesystem::path damagedFile() const {
    return fileKeptAs_.empty() ? DamagedName(file_) : fileKeptAs_;
  }

 private:
  using Value = std::variant<std::int32_t, bool, float, std::string>;
  using Values = std::map<std::string, Value>;
  struct KeyMaterial {
    save_cipher::Salt salt{};
    std::uint32_t iterations = 0;
    save_cipher::Key key{};

    KeyMaterial() = default;
    KeyMaterial(const KeyMaterial&) = default;
    KeyMaterial& operator=(const KeyMaterial&) = default;
    ~KeyMaterial() { save_cipher::Wipe(key.data(), key.size()); }
  };

  struct Decoded {
    Values values;
    KeyMaterial material;
  };

  // Checks and decrypts file bytes; `source` names the file in errors.
  Decoded Decode(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& source) const;
  // The bytes of `source` decoded, or nothing when it does not exist.
  std::optional<Decoded> Read(const std::filesystem::path& source) const;
  const KeyMaterial& WriteKey();

  std::filesystem::path file_;
  std::string password_;
  std::uint32_t iterations_;
  Values values_;
  // The key of the last file read or written; reused while the salt and count match.
  std::optional<KeyMaterial> material_;
  bool diskFileUnreadable_ = false;
  bool backupUnreadable_ = false;
  std::filesystem::path fileKeptAs_;
};

template <SaveValueType T>
T SaveFile::Get(const std::string& key, const T& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : fallback;
}

}  // namespace engine
