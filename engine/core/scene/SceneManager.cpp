/*
 * Keeps the list of loaded scenes and carries out requests to load, replace or unload them.
 * Requests mostly just leave a note (pendingReplace_, pending_, unloads_), and PollBackgroundLoads
 * and ApplyPendingReplace act on it later, outside the caller's code. A load runs Parse, then
 * NewScene, then Build; a replacing one destroys the old scenes from Build's beforeHooks callback,
 * once the new tree stands. scenes_ owns the scenes and active_ points into it, so whatever erases
 * a scene must also settle active_.
 */
#include "engine/core/scene/SceneManager.h"

#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ShownPath.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Template.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world), dontDestroy_(std::make_unique<Scene>()) {
  dontDestroy_->name = "DontDestroyOnLoad";
  dontDestroy_->isLoaded = true;
  // Takes handle 1, so scenes made by NewScene count from 2. This scene stays out of scenes_,
  // which is why a replace leaves its objects alone.
  dontDestroy_->handle = nextHandle_++;
}

SceneManager::~SceneManager() {
  // A worker may still be parsing. valid() is false for loads that have no worker or whose result
  // was already taken, and waiting on such a future is undefined.
  for (auto& p : pending_)
    if (p->work.valid()) p->work.wait();
}

std::string SceneManager::PathOf(const std::string& name) const {
  return Assets::Get().PathOf("scenes", name + ".json").string();
}

void SceneManager::NotifyLoadStart(const std::string& name) const {
  if (!onLoadStart) return;
  try {
    onLoadStart(PathOf(name));
  } catch (const std::exception& e) {
    Log::Warning("Scene '{}': preparing its load failed: {}", name, e.what());  // it loads anyway
  }
}

// Refusing the empty name matters to LoadScene too, since an empty pendingReplace_ means that
// nothing was asked for.
bool SceneManager::Exists(const std::string& name) const {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && std::filesystem::exists(PathOf(name));
}

// Static and free of manager state, so that a worker thread can run it. Failures come back as text
// in `error`, with root left null; callers test `error` before they use root.
SceneManager::Parsed SceneManager::Parse(const std::string& file) {
  Parsed p;
  p.file = file;
  try {
    p.text = std::make_shared<const std::string>(ReadTextFile(file));
    auto root = std::make_shared<const nlohmann::json>(ParseJson(*p.text, file));
    if (!root->is_object() || !root->contains("objects"))
      throw LoadError(file + ": a scene is an object with an \"objects\" list");
    p.root = std::move(root);
  } catch (const std::exception& e) {
    p.error = e.what();
  }
  return p;
}

Scene& SceneManager::NewScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name = name;
  s->handle = nextHandle_++;
  s->isLoaded = true;
  try {
    s->buildIndex = ProjectSettings::Get().BuildIndex(name);
  } catch (const std::exception&) {
    s->buildIndex = -1;  // no settings file: tests that build scenes from code
  }
  // The vector holds pointers, so references to a Scene stay good when the list grows.
  scenes_.push_back(std::move(s));
  return *scenes_.back();
}

Scene& SceneManager::activeSceneForNewObjects() {
  if (!active_) {
    Scene& untitled = NewScene("");
    // Set directly and not through Activate, so the nameless scene does not enter the history.
    active_ = &untitled;
  }
  return *active_;
}

void SceneManager::Activate(Scene& scene) {
  active_ = &scene;
  history_.push_back(scene.name);
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded || scene == dontDestroy_.get()) return false;
  // Choosing the scene that is already active succeeds without a second history entry.
  if (active_ != scene) Activate(*scene);
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s->isLoaded && s->name == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_)
    if (s->isLoaded) out.push_back(s.get());
  return out;
}

void SceneManager::Build(Scene& scene, const Parsed& parsed,
                         const std::function<void()>& beforeHooks) {
  try {
    // The const operator[] needs the key to be there; Parse has checked that.
    BuildObjects(world_, &scene, parsed.file, parsed.text, (*parsed.root)["objects"], "/objects",
                 beforeHooks);
  } catch (...) {
    RemoveScene(&scene);
    throw;
  }
}

void SceneManager::Replace(const std::string& name, const Parsed& parsed) {
  Scene& s = NewScene(name);
  // The old scenes go only once the new one is built whole: bad data leaves them as they were.
  Build(s, parsed, [this, &s] {
    // This order is needed: DestroyLoadedScenes resets active_ to null, so activating first would
    // be undone.
    DestroyLoadedScenes(&s);
    Activate(s);
  });
}

void SceneManager::RemoveScene(Scene* scene) {
  if (active_ == scene) active_ = nullptr;
  std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
  // With the active scene gone, the first one left in the list takes over and is added to the
  // history.
  if (!active_ && !scenes_.empty()) Activate(*scenes_.front());
}

void SceneManager::DestroyRoots(Scene& scene) {
  // A destroy hook may make new objects in the dying scene; they go with it.
  // Destroy hooks may add roots to the scene; each round takes what is there.
  while (!scene.roots.empty()) {
    std::vector<GameObject*> roots;
    // Hooks that add roots then write to the emptied scene list, not to the one being destroyed.
    roots.swap(scene.roots);
    world_.DestroyTrees(roots);
  }
}

void SceneManager::DestroyLoadedScenes(Scene* keep) {
  // Every tree goes before any Scene is freed, so a destroy hook can still reach the other scenes.
  for (auto& s : scenes_)
    if (s.get() != keep) DestroyRoots(*s);
  std::erase_if(scenes_, [keep](const std::unique_ptr<Scene>& s) { return s.get() != keep; });
  active_ = nullptr;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!Exists(name))
    throw LoadError(
        fmt::format("scene '{}' not found ({})", ShownPath(name), ShownPath(PathOf(name))));
  // There is one slot: LoadScene("A") and then LoadScene("B") before the end of the frame loads
  // only B.
  pendingReplace_ = name;
  NotifyLoadStart(name);
}

void SceneManager::LoadSceneNow(const std::string& name) {
  if (!Exists(name))
    throw LoadError(
        fmt::format("scene '{}' not found ({})", ShownPath(name), ShownPath(PathOf(name))));
  NotifyLoadStart(name);
  Parsed parsed = Parse(PathOf(name));
  if (!parsed.error.empty()) throw LoadError(parsed.error);
  Replace(name, parsed);
}

void SceneManager::ApplyPendingReplace() {
  // Unloads come before the replace, which would free the scenes that these entries point to.
  for (auto& u : unloads_) {
    DestroyRoots(*u.scene);  // what was made in it since the unload was asked
    RemoveScene(u.scene);
    u.op->progress_ = 1;
    u.op->isDone_ = true;
  }
  unloads_.clear();
  if (pendingReplace_.empty()) return;
  const std::string name = std::move(pendingReplace_);
  // Emptied before the build, so that a LoadScene made by a hook during Replace is kept for the
  // next pass.
  pendingReplace_.clear();
  Parsed parsed = Parse(PathOf(name));
  if (!parsed.error.empty()) {
    Log::Error("Scene '{}' was not loaded: {}", name, parsed.error);
    return;  // the current scenes stay
  }
  try {
    Replace(name, parsed);
  } catch (const std::exception& e) {
    Log::Error("Scene '{}' was not loaded: {}", name, e.what());  // the current scenes stay
  }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             bool additive) {
  if (!Exists(name))
    throw LoadError(
        fmt::format("scene '{}' not found ({})", ShownPath(name), ShownPath(PathOf(name))));
  NotifyLoadStart(name);
  auto p = std::make_unique<Pending>();
  p->name = name;
  p->additive = additive;
  // Asked for in frame 10, the load is collected at the first poll in frame 11 or later, however
  // soon the worker finishes.
  p->collectFrame = world_.frame() + 1;
  p->op = std::make_shared<AsyncOperation>();
  if (!singleThreaded_)
    p->work = std::async(std::launch::async, &SceneManager::Parse, PathOf(name));
  auto op = p->op;
  pending_.push_back(std::move(p));
  return op;
}

void SceneManager::PollBackgroundLoads() {
  for (std::size_t i = 0; i < pending_.size();) {
    Pending& p = *pending_[i];
    if (!p.collected && world_.frame() >= p.collectFrame) {
      // get() blocks until the worker is done and leaves the future invalid, so `collected` guards
      // against a second take. Without a worker the file is parsed here.
      p.parsed = p.work.valid() ? p.work.get() : Parse(PathOf(p.name));
      p.collected = true;
      if (!p.parsed.error.empty()) {
        Log::Error("Scene '{}' was not loaded: {}", p.name, p.parsed.error);
        p.op->failed_ = true;
        p.op->isDone_ = true;
        // After an erase the next entry sits at index i, hence no increment.
        pending_.erase(pending_.begin() + static_cast<long>(i));
        continue;
      }
      p.op->progress_ = 0.9f;
    }
    // Checked again on each poll; the parsed data waits in the entry meanwhile. If activation is
    // already allowed, collecting and building happen in the same pass.
    if (p.collected && p.op->allowSceneActivation) {
      try {
        if (p.additive)
          Build(NewScene(p.name), p.parsed, {});
        else
          Replace(p.name, p.parsed);
      } catch (const std::exception& e) {
        Log::Error("Scene '{}' was not loaded: {}", p.name, e.what());
        p.op->failed_ = true;
      }
      // Also reached when the build failed, so a caller must ask failed() and not rely on
      // progress. A parse failure ends with progress still at 0.
      p.op->progress_ = 1;
      p.op->isDone_ = true;
      pending_.erase(pending_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Log::Warning("Scene '{}' cannot be unloaded: it is not loaded", name);
    op->failed_ = true;
    op->isDone_ = true;
    return op;
  }
  for (GameObject* r : scene->roots) world_.Destroy(*r);
  // From here GetSceneByName no longer finds it, so a second unload of it only warns. The Scene
  // itself lives on until ApplyPendingReplace removes it and completes the operation.
  scene->isLoaded = false;
  unloads_.push_back({scene, op});
  return op;
}

}  // namespace engine
