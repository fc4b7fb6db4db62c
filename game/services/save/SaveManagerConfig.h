// The save store's settings asset, loaded from the resources as "SaveConfig": the save file's base
// name and the password of its encryption. The shipped asset holds the designers' values; no
// password is built into the code.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/data/Asset.h"
#include "engine/storage/SaveFile.h"
#include "game/services/save/SaveFileSettings.h"
#include "game/services/save/SaveKeys.h"

namespace engine {
class Registry;
}

namespace game {

class SaveManagerConfig : public engine::DataAsset {
  friend void RegisterSaveTypes(engine::Registry& r);  // the designer fields are private

 public:
  static constexpr std::string_view AssetName = "SaveConfig";
  static constexpr std::string_view FILE_EXTENTION = ".sav";

  // `filename` followed by FILE_EXTENTION.
  std::string FileName() const;
  // Made on the first read and kept, so a later change of `password` has no effect. Throws
  // std::invalid_argument naming the asset when `iterations` is below 1.
  const SaveFileSettings& SaveSettings() const;
  // The name a key is stored under; engine::KeyError for a value that is not a member.
  const std::string& GetKeyString(SaveKeys key) const;

 private:
  std::string password;  // set in the asset; empty means the file cannot be opened
  std::string filename = "MyFileName";
  // PBKDF2 rounds for files this game creates (existing files keep their own count).
  int iterations = static_cast<int>(engine::SaveFile::kDefaultIterations);
  mutable std::optional<SaveFileSettings> _saveSettings;
  mutable std::optional<std::map<SaveKeys, std::string>> _dictionarySaveKeys;
};

}  // namespace game
