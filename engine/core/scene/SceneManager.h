// Scene loading. A replace load happens at the end of the frame (surviving objects stay); a
// background load reads and parses on a worker thread, is collected by the main thread at the
// first frame boundary after it started (waiting for the worker there if needed, so that a seeded
// run is the same every time), then holds at progress 0.9 until activation is allowed.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/scene/Scene.h"

namespace engine {

class World;

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return isDone_; }
  bool allowSceneActivation = true;
  // Set when the load failed (the reason was logged as an error).
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool isDone_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  // Replaces every loaded scene at the end of this frame. Throws LoadError for an unknown scene.
  void LoadScene(const std::string& name);
  // Builds the scene now, replacing every loaded scene (startup and tests).
  void LoadSceneNow(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, bool additive = true);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(const std::string& name) const;
  std::vector<Scene*> loadedScenes() const;
  // Names of the scenes that became active, in order.
  const std::vector<std::string>& activationHistory() const { return history_; }
  // Loading work on the main thread only (the web build); set before loads start.
  void SetSingleThreaded(bool on) { singleThreaded_ = on; }
  bool singleThreaded() const { return singleThreaded_; }
  // Told the scene file of each load as it is asked for, before any of its work: modules start
  // preparing what the scene will need (the render system decodes its sprite sheets).
  std::function<void(const std::string& file)> onLoadStart;
  bool Exists(const std::string& name) const;

  Scene& activeSceneForNewObjects();
  Scene& dontDestroyOnLoadScene() { return *dontDestroy_; }

 private:
  // The frame loop's steps (8) and (11).
  friend class World;
  void PollBackgroundLoads();
  void ApplyPendingReplace();

  struct Parsed {
    std::string file;
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const nlohmann::json> root;  // null when `error` says why
    std::string error;
  };
  struct Pending {
    std::string name;
    bool additive;
    std::int64_t collectFrame;
    std::shared_ptr<AsyncOperation> op;
    std::future<Parsed> work;
    bool collected = false;
    Parsed parsed;
  };
  struct PendingUnload {
    Scene* scene;
    std::shared_ptr<AsyncOperation> op;
  };

  std::string PathOf(const std::string& name) const;
  void NotifyLoadStart(const std::string& name) const;
  static Parsed Parse(const std::string& file);
  Scene& NewScene(const std::string& name);
  void Activate(Scene& scene);
  void DestroyRoots(Scene& scene);
  void DestroyLoadedScenes(Scene* keep = nullptr);
  // Removes the scene again when its data is bad, and rethrows.
  void Build(Scene& scene, const Parsed& parsed, const std::function<void()>& beforeHooks);
  void Replace(const std::string& name, const Parsed& parsed);
  void RemoveScene(Scene* scene);

  World& world_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroy_;
  Scene* active_ = nullptr;
  std::vector<std::string> history_;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<PendingUnload> unloads_;
  std::string pendingReplace_;
  int nextHandle_ = 1;
  bool singleThreaded_ = false;
};

}  // namespace engine
