/*
 * Turns the asset's raw fields into what the store needs: a file name, checked settings and key
 * names. The settings and the key map are built on first use inside const methods, hence the
 * mutable members, and callers get references into them that last as long as the asset.
 */
#include "game/services/save/SaveManagerConfig.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/data/Registry.h"

namespace game {

std::string SaveManagerConfig::FileName() const { return filename + std::string(FILE_EXTENTION); }

const SaveFileSettings& SaveManagerConfig::SaveSettings() const {
  if (!_saveSettings) {
    // Checked before the cast to unsigned, which would turn -1 into 4294967295 rounds.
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
