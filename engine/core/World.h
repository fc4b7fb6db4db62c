// The running game: scene objects, the frame loop, time, routines, delayed calls, scenes and the
// application notifications. The app owns the loop and calls Step() once per fixed step.
//
// One frame, in this order:
//   (1) input and script actions (stage Input)
//   (2) physics, only while timeScale > 0 (stage Physics)
//   (3) Start of behaviours enabled before this frame
//   (4) Update, in creation order
//   (5) routines due and delayed calls
//   (6) tweens (stage Tweens)
//   (7) LateUpdate
//   (8) background scene loads collected
//   (9) drawing (stage Render)
//   (10) end-of-frame waits (stage EndOfFrame runs first)
//   (11) deferred destruction, then a pending scene replace, then a requested quit
// An object created or enabled during a frame gets Start at (3) of the next frame.
// The game's own flow across scenes (splash, menu, run, game over) is in HOWTO.md.
#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/scene/Scene.h"

namespace engine {

class Template;
class SceneManager;
namespace detail {
class Builder;
}

enum class FrameStage { Input, Physics, Tweens, Render, EndOfFrame, Count };

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that is stepping, or the most recently created one.
  static World& Current();
  static World* CurrentOrNull();

  // --- frame loop ---
  void Step();
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  std::int64_t frame() const { return time_.frameCount; }
  // Handlers that engine modules install for their stage of the frame.
  Subscription OnStage(FrameStage stage, std::function<void()> handler);

  // --- objects ---
  // A new empty object, active, in the active scene (or under `parent`).
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // Builds a fresh tree from a template; hooks run once the whole tree is built (for an active
  // tree; under an inactive parent they wait for activation). Throws LoadError on bad data.
  GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& tmpl, Vector3 position, float rotation,
                          Transform* parent = nullptr);
  // Deferred to the end of the frame; children go with their parent.
  void Destroy(GameObject& object);
  void Destroy(Behaviour& component);
  void DontDestroyOnLoad(GameObject& object);

  // Active objects only, in creation order.
  template <class T>
  Ref<T> FindObjectOfType() const {
    for (Behaviour* b : behaviours_)
      if (b && b->gameObject().activeInHierarchy())
        if (auto* t = dynamic_cast<T*>(b)) return Ref<T>(t, b->lifeToken());
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<Ref<T>>& out) const {
    for (Behaviour* b : behaviours_)
      if (b && b->gameObject().activeInHierarchy())
        if (auto* t = dynamic_cast<T*>(b)) out.push_back(Ref<T>(t, b->lifeToken()));
  }
  Ref<GameObject> FindWithTag(const std::string& tag) const;
  void FindGameObjectsWithTag(const std::string& tag, std::vector<Ref<GameObject>>& out) const;
  // First active object whose hierarchy path ("Canvas/Menu/Play") matches.
  Ref<GameObject> FindByPath(const std::string& path) const;
  const std::vector<GameObject*>& objects() const { return objects_; }

  // --- scenes ---
  SceneManager& scenes() { return *scenes_; }

  // --- application ---
  void SendApplicationPause(bool paused);
  // Told of each pause and resume sent from outside (focus, a script), not of the quit path's.
  std::function<void(bool paused)> onApplicationPause;
  // Asks to quit at the end of this frame through the quit path (pause, quit, destroy all).
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool hasQuit() const { return hasQuit_; }
  // The quit path right now: pause notification, quit notification, every object destroyed.
  void Quit();
  // Raised when the quit path starts, while the world is still as the last frame left it.
  Event<> onQuit;
  bool paused() const { return paused_; }

  // Per-world state of an engine module, made on first use with T(World&). Found by a per-type
  // index, without hashing or reference counting: queries such as ray casts go through here.
  template <class T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    return MakeService<T>();
  }
  template <class T>
  T* FindService() {
    const std::size_t index = ServiceIndex<T>();
    return index < services_.size() ? static_cast<T*>(services_[index]) : nullptr;
  }
  // Told when a transform changes (colliders follow their objects through this).
  std::function<void(GameObject&)> onObjectMoved;

  // The hook boundary of engine modules that call behaviours themselves: an exception from `f` is
  // logged naming the object and the hook, and the caller goes on.
  template <class F>
  void Guard(Behaviour& b, const char* hook, F&& f);

 private:
  // The pause notification itself; the quit path's goes to no onApplicationPause.
  void NotifyPause(bool paused);

  // Wiring only the engine calls, so that game code cannot skip the hook order or the
  // end-of-frame destruction.
  friend class Behaviour;
  friend class GameObject;
  friend class SceneManager;
  friend class Template;
  friend class detail::Builder;
  friend std::vector<GameObject*> BuildObjects(World& world, Scene* scene, const std::string& file,
                                               std::shared_ptr<const std::string> text,
                                               const nlohmann::json& objects,
                                               const std::string& pointer,
                                               const std::function<void()>& beforeHooks);

  // For Behaviour.
  RoutineId StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Behaviour& owner);
  void AddDelayedCall(Behaviour& owner, double delay, std::function<void()> call);
  void CancelDelayedCalls(const Behaviour& owner);
  bool HasDelayedCalls(const Behaviour& owner) const;
  void SetEnabled(Behaviour& b, bool enabled);
  // For GameObject.
  void OnComponentAttached(Behaviour& b);
  void SetActive(GameObject& object, bool active);
  // Brings the cached activeInHierarchy of the object and its descendants up to date (and with it
  // the per-frame lists), after its own flag or its parent changed.
  void RefreshActivation(GameObject& object);
  // Puts the behaviour on, or takes it off, the per-frame lists of Update and LateUpdate: those
  // hold the started, living, enabled behaviours of active objects that have the hook.
  void SyncFrameHooks(Behaviour& b);
  void OnHierarchyActivation(GameObject& object, bool nowActive);
  // For the loaders. While a build is open, hooks are held back; closing it runs them for the new
  // roots; aborting it removes what it made, without hooks.
  void BeginBuild() { building_++; }
  void SuspendBuild() { building_--; }
  void EndBuild(const std::vector<GameObject*>& roots);
  void AbortBuild(const std::vector<GameObject*>& roots);
  GameObject& NewObject(std::string name, Scene* scene, Transform* parent);
  void DiscardBuild(const std::vector<GameObject*>& roots);
  // Destroys whole trees now (scene replace, quit, a failed build, the end of a frame): each tree's
  // disable and destroy hooks in turn, then all of their objects at once, in time linear in the
  // number of objects.
  void DestroyTrees(const std::vector<GameObject*>& roots);
  void LogHookError(Behaviour& b, const char* hook, const char* what);
  void MoveToScene(GameObject& root, Scene* scene);

  struct RoutineEntry {
    std::uint64_t id;
    Behaviour* owner;
    std::shared_ptr<LifeToken> life;
    RoutineHandle root;
    bool stopped = false;
    bool running = false;
  };
  struct DelayedCall {
    Behaviour* owner;
    std::shared_ptr<LifeToken> life;
    double due;
    std::function<void()> call;
    bool cancelled = false;
  };

  void RunStage(FrameStage stage);
  void RunStarts();
  // Calls `hook` on each behaviour of `list` in creation order; hooks may change the list as it
  // runs, and each behaviour is visited if it is on the list when the walk comes to its place.
  template <class Hook>
  void RunFrameHooks(const std::vector<Behaviour*>& list, const char* name, Hook hook);
  void RunRoutines(bool endOfFrame);
  void CompactRoutines();
  bool Advance(RoutineEntry& e);  // returns true when the routine has finished
  void RunDelayedCalls();
  void FlushDestroyed();
  void DestroyEverything();
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out, bool onlyActive) const;
  void ActivateTree(const std::vector<GameObject*>& nowActive);
  void DeactivateTree(const std::vector<GameObject*>& wasActive);
  void Awaken(Behaviour& b);
  void Enable(Behaviour& b);
  void Disable(Behaviour& b);

  // The objects whose activation changes, in lists kept for reuse so that spawning from a pool
  // allocates nothing; hooks that run meanwhile may change activations again, so each nesting
  // level leases its own (a deque keeps the outer levels' lists in place as it grows).
  struct ActivationList {
    explicit ActivationList(World& world);
    ~ActivationList();
    ActivationList(const ActivationList&) = delete;
    ActivationList& operator=(const ActivationList&) = delete;
    World& world_;
    std::vector<GameObject*>* list;
  };
  std::deque<std::vector<GameObject*>> activationLists_;
  std::size_t activationDepth_ = 0;

  TimeState time_;
  std::vector<GameObject*> objects_;    // creation order; owned (deleted in DestroyTrees)
  std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
  std::uint64_t nextOrder_ = 0;
  // Only what can update is visited: the behaviours that Update and LateUpdate reach this frame,
  // in creation order, kept on enable, disable, activation, start and destruction.
  std::vector<Behaviour*> updates_;
  std::vector<Behaviour*> lateUpdates_;
  std::uint64_t frameListsVersion_ = 0;  // bumped by every change to either list
  std::vector<Behaviour*> pendingStart_;
  std::vector<RoutineEntry> routines_;
  std::vector<DelayedCall> delayed_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Behaviour*> destroyComponentQueue_;
  std::uint64_t nextRoutineId_ = 0;
  int building_ = 0;
  bool quitRequested_ = false;
  bool hasQuit_ = false;
  bool paused_ = false;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<Event<>>> stages_;
  template <class T>
  [[gnu::noinline]] T& MakeService() {
    auto made = std::make_shared<T>(*this);
    T& ref = *made;
    const std::size_t index = ServiceIndex<T>();
    if (services_.size() <= index) services_.resize(index + 1, nullptr);
    services_[index] = made.get();
    serviceOrder_.push_back(std::move(made));
    return ref;
  }
  template <class T>
  static std::size_t ServiceIndex() {
    static const std::size_t index = NextServiceIndex();
    return index;
  }
  static std::size_t NextServiceIndex();
  std::vector<void*> services_;  // by ServiceIndex; null where not made yet
  std::vector<std::shared_ptr<void>> serviceOrder_;
};

template <class F>
void World::Guard(Behaviour& b, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHookError(b, hook, e.what());
  } catch (...) {
    LogHookError(b, hook, "unknown exception");
  }
}

}  // namespace engine
