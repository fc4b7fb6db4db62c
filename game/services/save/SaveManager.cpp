#include "game/services/save/SaveManager.h"

#include <exception>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/World.h"
#include "engine/core/data/Resources.h"
#include "engine/storage/DataFolder.h"

namespace game {
namespace {

// The settings asset, or null (with the reason logged) when it is missing or of another type.
std::shared_ptr<SaveManagerConfig> LoadConfig() {
  const std::string name(SaveManagerConfig::AssetName);
  try {
    auto asset = engine::Resources::Load(name);
    if (auto config = std::dynamic_pointer_cast<SaveManagerConfig>(asset)) return config;
    engine::Log::Error("SaveManager: resource '{}' is not a SaveManagerConfig", name);
  } catch (const std::exception& e) {
    engine::Log::Error("SaveManager: cannot load resource '{}': {}", name, e.what());
  }
  return nullptr;
}

}  // namespace

SaveManager& SaveManager::Instance() {
  if (!_instance) {
    engine::World& world = engine::World::Current();
    engine::GameObject& object = world.CreateGameObject("SaveManager");
    object.SetActive(false);  // holds Awake back until the file is loaded
    // The object is still inactive here, so the component can be given its settings and its file
    // before its creation hook runs.
    SaveManager& store = object.AddComponent<SaveManager>();
    _instance = &store;
    store.saveConfig = LoadConfig();
    store.LoadFile();
    // Must be set before SetActive(true): activation runs Awake(), which would otherwise load the
    // file a second time.
    store.Initialized = true;
    object.SetActive(true);
    world.DontDestroyOnLoad(object);
  }
  return *_instance;
}

void SaveManager::Awake() {
  // A store made by Instance() has already been loaded and registered there; the rest is for a
  // store placed in a scene.
  if (Initialized) return;
  _instance = this;
  LoadFile();
  Initialized = true;
  world().DontDestroyOnLoad(gameObject());
}

const std::string& SaveManager::GetKeyString(SaveKeys saveKey) const {
  if (!saveConfig)
    throw engine::MissingReferenceError("SaveManager on '" + gameObject().path() +
                                        "' has no save settings");
  return saveConfig->GetKeyString(saveKey);
}

void SaveManager::DeleteKey(SaveKeys saveKey) {
  if (!myFile) return;
  myFile->DeleteKey(GetKeyString(saveKey));
  changedSinceSync_ = true;
}

void SaveManager::Sync() {
  if (!myFile) return;
  changedSinceSync_ = false;  // a failed write is reported once, not retried at once
  myFile->Sync();
  RecordBestScoreOnDisk();
  myFile->MakeBackup();
}

void SaveManager::OnApplicationPause(bool paused) {
  if (paused) Sync();
}

void SaveManager::OnApplicationQuit() {
  // The quit path pauses first; only what changed since then is left to write.
  if (changedSinceSync_) Sync();
}

void SaveManager::RecordBestScoreOnDisk() const {
  nlohmann::json& summary = engine::RunSummary::Data();
  if (myFile && myFile->HasKey(GetKeyString(SaveKeys::MaxScore)))
    summary["best_score"] = myFile->Get<std::int32_t>(GetKeyString(SaveKeys::MaxScore), 0);
  else
    summary.erase("best_score");
}

bool SaveManager::OpenFile() {
  // Emptied first, so that a failed reopening leaves no file from an earlier load in use.
  myFile.reset();
  if (!saveConfig) {
    engine::Log::Error("SaveManager on '{}': no save settings; nothing will be saved in this run",
                       gameObject().path());
    return false;
  }
  try {
    // Inside the try because SaveSettings() throws when the asset's iterations are below 1; that
    // too ends as a logged error and a run without saving.
    const SaveFileSettings& settings = saveConfig->SaveSettings();
    myFile.emplace(engine::DataFolder() / saveConfig->FileName(), settings.password,
                   settings.iterations);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(
        "SaveManager: cannot open the save file: {}; nothing will be saved in this run", e.what());
    return false;
  }
}

void SaveManager::LoadFile() {
  if (!OpenFile()) return;
  // A missing file beside a backup is restored like an unreadable one: the backup holds the
  // values of the last sync, and the next sync would otherwise back up an empty store over it.
  try {
    if (!myFile->Load() && myFile->BackupExists())
      FallBack("the save file " + myFile->file().string() + " is missing", true);
  } catch (const std::exception& e) {
    FallBack(e.what(), false);
  }
  RecordBestScoreOnDisk();
}

void SaveManager::FallBack(const std::string& reason, bool fileMissing) {
  const std::string kept =
      fileMissing ? "" : " and the unreadable file is kept as " + myFile->damagedFile().string();
  std::string backupReason;
  try {
    if (myFile->RestoreBackup()) {
      engine::Log::Warning("SaveManager: {}; restored the backup {}{}", reason,
                           myFile->backupFile().string(), kept);
      return;
    }
    engine::Log::Warning("SaveManager: {}; there is no backup, so the save starts empty{}", reason,
                         kept);
    return;
  } catch (const std::exception& e) {
    backupReason = e.what();
  }
  // Neither copy reads: both go aside now under names of their own, so that the empty store's
  // next sync, with a lower score, replaces neither of them.
  std::string where;
  try {
    const std::vector<std::filesystem::path> aside = myFile->KeepUnreadableCopiesAside();
    for (const auto& path : aside) where += (where.empty() ? "" : " and ") + path.string();
    where = "; kept aside as " + where;
  } catch (const std::exception& e) {
    where =
        fmt::format("; they cannot be moved aside ({}), so nothing is saved over them", e.what());
  }
  engine::Log::Warning(
      "SaveManager: neither the save file nor its backup can be read, so the save starts empty{}. "
      "The file: {}. The backup: {}",
      where, reason, backupReason);
}

}  // namespace game
