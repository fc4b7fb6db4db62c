#include "game/services/save/SaveManagerConfig.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/data/Registry.h"

namespace game {

std::string SaveManagerConfig::FileName() const {
  // The name comes from data: it must not reach outside the data folder.
  if (filename.empty() || filename == "." || filename == ".." ||
      filename.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    throw std::invalid_argument(fmt::format(
        "save settings '{}': filename '{}' must be a plain file name in the data folder",
        assetName(), filename));
  }
  return filename + std::string(FILE_EXTENTION);
}

const SaveFileSettings& SaveManagerConfig::SaveSettings() const {
  if (!_saveSettings) {
    if (iterations < 1) {
      throw std::invalid_argument(fmt::format(
          "save settings '{}': iterations must be 1 or more, got {}", assetName(), iterations));
    }
    _saveSettings = SaveFileSettings{password, static_cast<std::uint32_t>(iterations)};
  }
  return *_saveSettings;
}

const std::string& SaveManagerConfig::GetKeyString(SaveKeys key) const {
  if (!_dictionarySaveKeys) {
    _dictionarySaveKeys.emplace();
    for (const auto& [member, name] : kSaveKeyNames) _dictionarySaveKeys->emplace(member, name);
  }
  auto it = _dictionarySaveKeys->find(key);
  if (it == _dictionarySaveKeys->end()) {
    throw engine::KeyError(
        fmt::format("no save key with value {}", static_cast<std::int32_t>(key)));
  }
  return it->second;
}

}  // namespace game
