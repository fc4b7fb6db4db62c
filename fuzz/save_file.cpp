// Save files. The first byte picks the shape of the rest: 0 for raw file bytes (with the key
// derivation count cut to a few rounds, so a forged count does not slow the search), otherwise a
// payload sealed under the test password, which reaches the entry reader behind the tag check.
// A file either loads, and then writes and reads back to the same keys, or throws SaveFileError.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzFiles.h"
#include "engine/storage/SaveCipher.h"
#include "engine/storage/SaveFile.h"

namespace {

namespace sc = engine::save_cipher;

constexpr const char* kPassword = "fuzz";
constexpr std::size_t kIterationsAt = 10;
constexpr std::size_t kHeaderBytes = 42;

std::vector<std::uint8_t> Sealed(const std::uint8_t* payload, std::size_t size) {
  std::vector<std::uint8_t> file = {'Z', 'N', 'D', 'R', 'S', 'A', 'V', 'E', 1, 0, 1, 0, 0, 0};
  file.resize(kHeaderBytes, 0);  // zero salt and nonce
  const sc::Key key = sc::DeriveKey(kPassword, sc::Salt{}, 1);
  const std::vector<std::uint8_t> sealed =
      sc::Seal(key, sc::Nonce{}, file.data(), kHeaderBytes,
               std::vector<std::uint8_t>(payload, payload + size));
  file.insert(file.end(), sealed.begin(), sealed.end());
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = fuzz::ScratchFolder("save");
  if (size == 0) return 0;
  std::vector<std::uint8_t> bytes;
  if (data[0] == 0) {
    bytes.assign(data + 1, data + size);
    if (bytes.size() >= kIterationsAt + 4) {
      bytes[kIterationsAt] = std::min<std::uint8_t>(bytes[kIterationsAt], 4);
      std::fill_n(bytes.begin() + kIterationsAt + 1, 3, 0);
    }
  } else {
    bytes = Sealed(data + 1, size - 1);
  }
  const std::filesystem::path file = dir / "save.dat";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  fuzz::WriteBytes(file, bytes.data(), bytes.size());

  engine::SaveFile save(file, kPassword, 1);
  try {
    save.Load();
  } catch (const engine::SaveFileError&) {
    return 0;
  }
  save.Sync();
  engine::SaveFile again(file, kPassword, 1);
  again.Load();
  if (again.Keys() != save.Keys()) std::abort();
  for (const auto& key : save.Keys())
    if (again.Get<std::string>(key, "-") != save.Get<std::string>(key, "-")) std::abort();
  return 0;
}
