/*
 * Stores typed values in one encrypted file: a plain header, then the sealed payload of entries.
 * Sync builds the payload from the values in memory, seals it and replaces the file; Load goes
 * through Read and Decode, which check the header, derive or reuse the key, open the seal and
 * parse the entries. The derived key is kept in material_, shared by reading and writing, so
 * repeated calls need not derive it again. Load and RestoreBackup flag a copy that fails to read,
 * and later writes move flagged copies aside before putting new files in place.
 */
#include "engine/storage/SaveFile.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/storage/FileIO.h"

namespace engine {
namespace {

namespace sc = save_cipher;

constexpr std::uint8_t kMagic[8] = {'Z', 'N', 'D', 'R', 'S', 'A', 'V', 'E'};
constexpr std::uint16_t kVersion = 1;
// Each offset follows from the field before it: version at 8, iterations at 10, salt at 14, nonce
// at 30, payload at 42. With the 16-byte tag the smallest file is 58 bytes. Sync appends the
// fields in this same order.
constexpr std::size_t kVersionAt = sizeof kMagic;
constexpr std::size_t kIterationsAt = kVersionAt + 2;
constexpr std::size_t kSaltAt = kIterationsAt + 4;
constexpr std::size_t kNonceAt = kSaltAt + sc::kSaltBytes;
constexpr std::size_t kHeaderBytes = kNonceAt + sc::kNonceBytes;
constexpr std::size_t kMinFileBytes = kHeaderBytes + sc::kTagBytes;

// Payload type bytes, in the order of the value variant's alternatives.
constexpr std::uint8_t kFirstType = 1;
// Indexed by the variant's alternative, for error messages; kTypeIndex below must give the same
// positions.
constexpr const char* kTypeNames[] = {"an int", "a bool", "a float", "a string"};

template <class T>
constexpr std::size_t kTypeIndex = std::is_same_v<T, std::int32_t> ? 0
                                   : std::is_same_v<T, bool>       ? 1
                                   : std::is_same_v<T, float>      ? 2
                                                                   : 3;

// Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Each byte is widened before its shift, because p[3] << 24 as a plain int could reach the sign
// bit.
std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The length goes first, so a string may hold any byte, zeros included: "ab" becomes 02 00 00 00
// 61 62.
void PutBytes(std::vector<std::uint8_t>& out, const std::string& s) {
  PutU32(out, static_cast<std::uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// Reads the decrypted payload; any inconsistency throws SaveFileError naming `source`.
class PayloadReader {
 public:
  // Keeps references to both arguments, so they must outlive the reader.
  PayloadReader(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& source)
      : bytes_(bytes), source_(source) {}

  std::uint8_t U8() { return *Take(1); }
  std::uint32_t U32() { return GetU32(Take(4)); }
  std::string String() {
    std::uint32_t size = U32();
    // Take checks the claimed size before the string is built, so a huge length fails without a
    // huge allocation.
    const std::uint8_t* p = Take(size);
    return std::string(reinterpret_cast<const char*>(p), size);
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

  [[noreturn]] void Fail(const std::string& what) const {
    throw SaveFileError(fmt::format("save file {}: malformed content at byte {} of the data: {}",
                                    source_.string(), at_, what));
  }

 private:
  const std::uint8_t* Take(std::size_t n) {
    // at_ never exceeds the size, so this subtraction cannot wrap, whereas at_ + n might.
    if (n > bytes_.size() - at_) Fail("it ends early");
    const std::uint8_t* p = bytes_.data() + at_;
    at_ += n;
    return p;
  }

  const std::vector<std::uint8_t>& bytes_;
  const std::filesystem::path& source_;
  std::size_t at_ = 0;
};

// Turns lower-level failures (I/O, the crypto library) into SaveFileError naming the file.
template <class F>
auto Guarded(const std::filesystem::path& file, F&& body) {
  try {
    return body();
  } catch (const SaveFileError&) {
    // Already names its file; wrapping it again would double the prefix. This also lets guarded
    // methods call each other.
    throw;
  } catch (const std::exception& e) {
    throw SaveFileError(fmt::format("save file {}: {}", file.string(), e.what()));
  }
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path file, std::string password, std::uint32_t iterations)
    : file_(std::move(file)), password_(std::move(password)), iterations_(iterations) {
  if (password_.empty())
    throw std::invalid_argument("save file " + file_.string() + ": empty password");
  // The same range that Decode enforces, so a count accepted here can be read back later.
  if (iterations_ < 1 || iterations_ > kMaxIterations) {
    throw std::invalid_argument(fmt::format("save file {}: key derivation count {} outside 1..{}",
                                            file_.string(), iterations_, kMaxIterations));
  }
}

// The body runs before the members are destroyed, so the string still owns its memory here.
SaveFile::~SaveFile() { sc::Wipe(password_.data(), password_.size()); }

std::filesystem::path SaveFile::backupFile() const { return file_.string() + ".bac"; }
std::filesystem::path SaveFile::DamagedName(const std::filesystem::path& copy) {
  // Every name is tried in turn, so even many kept copies leave none replaced.
  const std::string first = copy.string() + ".damaged";
  std::filesystem::path name = first;
  for (std::uint64_t n = 2;; ++n) {
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as a taken name. The
    // names tried end in ".damaged", ".damaged.2", ".damaged.3" and so on.
    if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
    name = first + "." + std::to_string(n);
  }
}

std::vector<std::string> SaveFile::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

// Unlike a lookup with a fallback, a missing key and a value of another type are both errors, and
// no type is converted to another.
template <SaveValueType T>
T SaveFile::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    throw SaveFileError(
        fmt::format("save file {}: no value under key \"{}\"", file_.string(), key));
  }
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  throw SaveFileError(fmt::format("save file {}: key \"{}\" holds {}, not {}", file_.string(), key,
                                  kTypeNames[it->second.index()], kTypeNames[kTypeIndex<T>]));
}

// The template's body is visible in this source file alone, so callers elsewhere link to these
// instantiations; another value type needs its own line here.
template std::int32_t SaveFile::Get<std::int32_t>(const std::string&) const;
template bool SaveFile::Get<bool>(const std::string&) const;
template float SaveFile::Get<float>(const std::string&) const;
template std::string SaveFile::Get<std::string>(const std::string&) const;

// Works on bytes alone and changes no member, so a failure leaves the loaded values as they were.
// The cheap header checks come before the slow key derivation.
SaveFile::Decoded SaveFile::Decode(const std::vector<std::uint8_t>& bytes,
                                   const std::filesystem::path& source) const {
  auto fail = [&](const std::string& what) {
    return SaveFileError(fmt::format("save file {}: {}", source.string(), what));
  };
  if (bytes.size() < kMinFileBytes) {
    throw fail(fmt::format("truncated ({} bytes; a save file has at least {})", bytes.size(),
                           kMinFileBytes));
  }
  if (!std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
    throw fail("not a save file (unknown header)");
  }
  const std::uint16_t version =
      static_cast<std::uint16_t>(bytes[kVersionAt] | bytes[kVersionAt + 1] << 8);
  if (version != kVersion)
    throw fail(
        fmt::format("format version {}, but this build reads version {}", version, kVersion));

  Decoded out;
  out.material.iterations = GetU32(bytes.data() + kIterationsAt);
  // The count must be used before the tag can vouch for the header, so the range check bounds how
  // long a damaged value can keep the derivation busy.
  if (out.material.iterations < 1 || out.material.iterations > kMaxIterations) {
    throw fail(fmt::format("key derivation count {} outside 1..{}", out.material.iterations,
                           kMaxIterations));
  }
  std::copy_n(bytes.begin() + kSaltAt, sc::kSaltBytes, out.material.salt.begin());
  sc::Nonce nonce{};
  std::copy_n(bytes.begin() + kNonceAt, sc::kNonceBytes, nonce.begin());

  // The password stays the same for the object's life, so equal salt and iterations mean an equal
  // key.
  const bool cached = material_ && material_->salt == out.material.salt &&
                      material_->iterations == out.material.iterations;
  out.material.key = cached ? material_->key
                            : sc::DeriveKey(password_, out.material.salt, out.material.iterations);

  // The 42 header bytes are passed as authenticated data, so a change to the salt, count or nonce
  // fails here just like a change to the payload.
  std::optional<std::vector<std::uint8_t>> plain =
      sc::Open(out.material.key, nonce, bytes.data(), kHeaderBytes, bytes.data() + kHeaderBytes,
               bytes.size() - kHeaderBytes);
  if (!plain)
    throw fail("cannot be decrypted: wrong password, or the file is damaged or was altered");

  // Declared after plain and so destroyed before it: the decrypted bytes are overwritten even when
  // the parsing below throws.
  struct WipeOnExit {
    std::vector<std::uint8_t>& bytes;
    ~WipeOnExit() { sc::Wipe(bytes.data(), bytes.size()); }
  } wipe{*plain};

  PayloadReader in(*plain, source);
  // A count larger than the real number of entries ends in an error, since each round consumes
  // bytes and Take refuses to run past the end.
  for (std::uint32_t count = in.U32(); count > 0; --count) {
    const std::uint8_t type = in.U8();
    std::string key = in.String();
    Value value;
    // The subtraction is done in int, so a type byte of 0 gives -1 and reaches the default case.
    switch (type - kFirstType) {
      case 0:
        value = static_cast<std::int32_t>(in.U32());
        break;
      case 1: {
        const std::uint8_t b = in.U8();
        if (b > 1) in.Fail(fmt::format("bool value {} under key \"{}\"", b, key));
        value = b == 1;
        break;
      }
      case 2: {
        const std::uint32_t bits = in.U32();
        float f;
        // Copies the bit pattern, so the float comes back exactly as Sync stored it.
        std::memcpy(&f, &bits, sizeof f);
        value = f;
        break;
      }
      case 3:
        value = in.String();
        break;
      default:
        in.Fail(fmt::format("unknown value type {} under key \"{}\"", type, key));
    }
    // emplace does not overwrite, so a repeated key is detected instead of silently replacing the
    // first value.
    if (!out.values.emplace(std::move(key), std::move(value)).second)
      in.Fail("a key appears twice");
  }
  if (!in.AtEnd()) in.Fail("extra bytes after the last entry");
  return out;
}

std::optional<SaveFile::Decoded> SaveFile::Read(const std::filesystem::path& source) const {
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = ReadFileIfExists(source, kMaxFileBytes);
  } catch (const std::system_error& e) {
    // Said plainly: the player can mend this one, unlike damage.
    if (e.code() == std::errc::permission_denied || e.code() == std::errc::operation_not_permitted)
      throw SaveFileError(fmt::format(
          "save file {}: no permission to read it (owned by another user, or its mode forbids "
          "reading): {}",
          source.string(), e.what()));
    throw;
  }
  // An empty result means that there is no file; a file that exists but cannot be used throws.
  if (!bytes) return std::nullopt;
  return Decode(*bytes, source);
}

const SaveFile::KeyMaterial& SaveFile::WriteKey() {
  // After a Load the material comes from the file, so later writes keep that file's salt and
  // iteration count, not iterations_. A new salt is drawn when there is no material yet.
  if (!material_) {
    KeyMaterial fresh;
    sc::RandomBytes(fresh.salt.data(), fresh.salt.size());
    fresh.iterations = iterations_;
    fresh.key = sc::DeriveKey(password_, fresh.salt, fresh.iterations);
    material_ = fresh;
  }
  return *material_;
}

std::vector<std::filesystem::path> SaveFile::KeepUnreadableCopiesAside() {
  return Guarded(file_, [&] {
    std::vector<std::filesystem::path> kept;
    for (auto [copy, unreadable] :
         {std::pair{file_, &diskFileUnreadable_}, std::pair{backupFile(), &backupUnreadable_}}) {
      if (!*unreadable) continue;
      std::error_code ec;
      // A flagged copy that has since disappeared needs no move; its flag is simply cleared. If a
      // move throws, the flag stays set and the next write tries again.
      if (std::filesystem::exists(std::filesystem::symlink_status(copy, ec))) {
        const std::filesystem::path aside = DamagedName(copy);
        MoveFileDurably(copy, aside);
        if (copy == file_) fileKeptAs_ = aside;
        kept.push_back(aside);
      }
      *unreadable = false;
    }
    return kept;
  });
}

bool SaveFile::Load() {
  return Guarded(file_, [&] {
    RemoveStaleTemporaries(file_);
    RemoveStaleTemporaries(backupFile());
    std::optional<Decoded> decoded;
    backupUnreadable_ = false;
    fileKeptAs_.clear();
    try {
      decoded = Read(file_);
    } catch (...) {
      // The file is left in place for now; the flag makes the next write move it aside instead of
      // replacing it.
      diskFileUnreadable_ = true;
      throw;
    }
    diskFileUnreadable_ = false;
    if (!decoded) {
      // A missing file is a fresh start, so values from an earlier Load must not linger.
      values_.clear();
      return false;
    }
    values_ = std::move(decoded->values);
    material_ = decoded->material;
    return true;
  });
}

void SaveFile::Sync() {
  Guarded(file_, [&] {
    std::error_code ec;
    // With no values and no file there is nothing to record. An existing file is still rewritten
    // when the values are empty, or the removed entries would return on the next Load.
    if (values_.empty() && !std::filesystem::exists(file_, ec) && !ec) return;
    const KeyMaterial& material = WriteKey();

    std::vector<std::uint8_t> payload;
    // An int 5 under "hp" makes an 11-byte entry: type 01, length 02 00 00 00, the two letters,
    // then 05 00 00 00. With the 4-byte count the payload is 15 bytes and the file 42 + 15 + 16 =
    // 73.
    PutU32(payload, static_cast<std::uint32_t>(values_.size()));
    for (const auto& [key, value] : values_) {
      payload.push_back(static_cast<std::uint8_t>(kFirstType + value.index()));
      PutBytes(payload, key);
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
              payload.push_back(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::string>) {
              PutBytes(payload, v);
            } else {
              std::uint32_t bits;
              std::memcpy(&bits, &v, sizeof bits);
              PutU32(payload, bits);
            }
          },
          value);
    }

    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.push_back(static_cast<std::uint8_t>(kVersion));
    out.push_back(static_cast<std::uint8_t>(kVersion >> 8));
    PutU32(out, material.iterations);
    out.insert(out.end(), material.salt.begin(), material.salt.end());
    // The key is reused from one write to the next, and GCM loses its protection when a nonce
    // repeats under the same key, so each write draws a new one.
    sc::Nonce nonce{};
    sc::RandomBytes(nonce.data(), nonce.size());
    out.insert(out.end(), nonce.begin(), nonce.end());
    // At this point out holds exactly the header, the same bytes that Decode passes to Open.
    std::vector<std::uint8_t> sealed =
        sc::Seal(material.key, nonce, out.data(), out.size(), payload);
    sc::Wipe(payload.data(), payload.size());
    out.insert(out.end(), sealed.begin(), sealed.end());
    // Comes after the sealing, so a failure in the cryptography leaves the disk untouched, and
    // before the write, which would replace the unreadable file.
    KeepUnreadableCopiesAside();
    WriteFileAtomically(file_, out);
  });
}

void SaveFile::MakeBackup() {
  Guarded(file_, [&] {
    // Copies what is on disk, not the values in memory, so changes made since the last Sync are
    // not in the backup. The bytes checked are the very bytes written.
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileIfExists(file_, kMaxFileBytes);
    if (!bytes) return;
    Decode(*bytes, file_);  // only a file that reads becomes the backup
    KeepUnreadableCopiesAside();
    WriteFileAtomically(backupFile(), *bytes);
  });
}

bool SaveFile::RestoreBackup() {
  return Guarded(file_, [&] {
    std::optional<Decoded> decoded;
    try {
      // The backup is fully decoded before anything moves, so a bad one leaves the main file
      // alone.
      decoded = Read(backupFile());
    } catch (...) {
      backupUnreadable_ = true;
      throw;
    }
    if (!decoded) return false;
    KeepUnreadableCopiesAside();
    // A rename, not a copy: no backup remains afterwards. The values in memory change after it
    // succeeds, so a failed move leaves them as they were.
    MoveFileDurably(backupFile(), file_);
    values_ = std::move(decoded->values);
    material_ = decoded->material;
    return true;
  });
}

// Tells whether the file is there, not whether it can be decrypted; an error while asking counts
// as no.
bool SaveFile::BackupExists() const {
  std::error_code ec;
  return std::filesystem::exists(backupFile(), ec);
}

}  // namespace engine
