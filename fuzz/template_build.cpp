// A scene with the templates it uses, built into a fresh world with every component type, and
// stepped a few frames when it builds. The input is the scene's text, then one part per template:
// a line "--- <Name>" and the text of templates/<Name>.json. The game's other assets are linked
// in. Bad data, including templates that include each other, throws LoadError and leaves no
// object behind.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "SceneFuzz.h"

namespace {

constexpr std::string_view kPartStart = "\n--- ";
constexpr std::size_t kMaxName = 32;

std::filesystem::path g_templates;

bool PlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Writes each "--- Name" part as a template; returns the scene's text before the first part.
std::string_view WriteTemplates(std::string_view input) {
  std::filesystem::remove_all(g_templates);
  std::filesystem::create_directories(g_templates);
  std::size_t at = input.find(kPartStart);
  const std::string_view scene = input.substr(0, at);
  while (at != std::string_view::npos) {
    const std::size_t nameStart = at + kPartStart.size();
    const std::size_t lineEnd = input.find('\n', nameStart);
    const std::size_t next =
        lineEnd == std::string_view::npos ? lineEnd : input.find(kPartStart, lineEnd);
    if (lineEnd == std::string_view::npos) break;
    const std::string_view name = input.substr(nameStart, lineEnd - nameStart);
    const std::string_view text = input.substr(lineEnd + 1, next - (lineEnd + 1));
    if (PlainName(name))
      fuzz::WriteBytes(g_templates / (std::string(name) + ".json"),
                       reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    at = next;
  }
  return scene;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path root = fuzz::ScratchFolder("templates");
  for (const auto& entry : std::filesystem::directory_iterator(ZANDREL_ASSET_DIR))
    if (entry.path().filename() != "templates")
      std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename());
  g_templates = root / "templates";
  fuzz::SetUpScenes(root);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::BuildAndStep(std::make_shared<const std::string>(WriteTemplates(input)));
  return 0;
}
