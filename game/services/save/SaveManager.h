// The game's one persistent key-value store (best score, music and sound switches), addressed by
// SaveKeys. The whole save file is read once, when the store is made; saves and loads work on
// memory; only Sync() writes the file (encrypted) and refreshes its backup "<file>.bac" beside it.
// The file lies in engine::DataFolder(); its name and password come from the "SaveConfig" asset.
//
// A file that cannot be read, or a missing file beside a backup, is replaced by the backup; without
// a usable backup the store starts empty. An unreadable file is kept as "<file>.damaged" (or the
// first free "<file>.damaged.N": nothing kept aside is ever replaced) and a warning names it. When
// neither the file nor its backup reads, both are moved aside at once, so the empty store's next
// sync replaces neither, and one warning says where they went and why. Without its settings (or a
// data folder) the store logs an error, loads give their defaults and nothing is written in that
// run.
//
// The store syncs itself when the application is paused (sent to the background, and first thing
// on every way out) in whatever scene is loaded, and again at quit when values changed since; the
// summary's `best_score` is the one the file holds after the last load or sync that succeeded.
//
// A self-creating service: Instance() makes the store on an object that survives scene loads; a
// store placed in a scene registers itself when created instead. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/storage/SaveFile.h"
#include "game/services/save/SaveKeys.h"
#include "game/services/save/SaveManagerConfig.h"

namespace engine {
class Registry;
}

namespace game {

class SaveManager : public engine::Behaviour {
  friend void RegisterSaveTypes(engine::Registry& r);  // saveConfig is private

 public:
  // The store, made on first access.
  static SaveManager& Instance();
  static void SetInstance(SaveManager* value) { _instance = value; }

  // In memory only, replacing an earlier value under the key; the game uses int32 and bool.
  template <engine::SaveValueType T>
  void Save(SaveKeys saveKey, const T& value) {
    if (!myFile) return;
    myFile->Set(GetKeyString(saveKey), value);
    changedSinceSync_ = true;
  }
  // The value in memory, or `defaultValue` when the key is not there (or holds another type).
  template <engine::SaveValueType T>
  T Load(SaveKeys saveKey, const T& defaultValue) const {
    return myFile ? myFile->Get<T>(GetKeyString(saveKey), defaultValue) : defaultValue;
  }
  void DeleteKey(SaveKeys saveKey);
  // Writes the file, then copies it to the backup. A store without keys writes nothing. Throws
  // engine::SaveFileError naming the file when it cannot be written (the previous file stays
  // whole).
  void Sync();
  const std::string& GetKeyString(SaveKeys saveKey) const;
  // (Re)reads the file from disk, falling back to the backup.
  void LoadFile();

  void Awake() override;
  // The store survives scene loads, so it syncs itself: a pause or quit outside the game scene
  // keeps what was saved too (a store without keys still writes nothing).
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // Opens `myFile`; false (with the error logged) when there are no settings or no data folder.
  bool OpenFile();
  // Restores the backup of a file that did not read (`reason`); when that fails too, keeps every
  // unreadable copy aside. Each way ends in one warning.
  void FallBack(const std::string& reason, bool fileMissing);
  // The summary's `best_score` becomes what the file now holds (none when it holds none).
  void RecordBestScoreOnDisk() const;

  std::shared_ptr<SaveManagerConfig> saveConfig;
  std::optional<engine::SaveFile> myFile;
  bool changedSinceSync_ = false;  // a value was saved or deleted after the last Sync() began

  inline static engine::Ref<SaveManager> _instance;

 public:
  bool Initialized = false;  // the file is loaded; guards the creation hook
};

}  // namespace game
