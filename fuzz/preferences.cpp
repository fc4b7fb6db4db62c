// Preferences text: any file opens (bad ones start empty with a warning), and what Save() writes
// opens again without a warning and with the same values.
#include "engine/storage/Preferences.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "FuzzFiles.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = fuzz::ScratchFolder("prefs");
  engine::Log::SetConsole(false);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "preferences.txt";
  fuzz::WriteBytes(file, data, size);

  engine::Preferences prefs(file);
  prefs.Save();
  const std::filesystem::path saved = dir / "saved.txt";
  std::filesystem::copy_file(file, saved);
  engine::Log::ResetCounts();
  engine::Preferences again(saved);
  if (engine::Log::Count(engine::LogLevel::Warning) != 0) std::abort();
  again.Save();
  // A second write of the same values gives the same bytes.
  std::ifstream a(file, std::ios::binary), b(saved, std::ios::binary);
  const std::string first((std::istreambuf_iterator<char>(a)), {}),
      second((std::istreambuf_iterator<char>(b)), {});
  if (first != second) std::abort();
  return 0;
}
