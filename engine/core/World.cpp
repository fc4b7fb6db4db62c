/*
 * Runs a game world: it holds the scene objects and their behaviours, drives them one fixed step
 * at a time, and schedules their routines and delayed calls. Step advances the clocks, then calls
 * stages, hooks and schedulers in a fixed order, with destruction near its end. Hooks can change
 * the world while its lists are being walked, so Destroy only queues, stopped routines and
 * cancelled calls are only flagged, and the lists are compacted later. Activation, building and
 * destruction share flags on objects and behaviours that decide which hooks are still due. Free
 * functions reach the world through g_current.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/data/Template.h"
#include "engine/core/scene/SceneManager.h"

namespace engine {
namespace {
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-7;  // seconds; absorbs the float sum of fixed steps
}  // namespace

World& World::Current() {
  if (!g_current) throw MissingReferenceError("no game world is running");
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

// Hands out 0, 1, 2 and so on from one counter shared by all worlds; being atomic, it gives two
// threads different numbers.
std::size_t World::NextServiceIndex() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void LogHandlerException(const char* what) { Log::Error("Exception in event handler: {}", what); }

// ---------------------------------------------------------------- time access

namespace Time {
float time() { return static_cast<float>(World::Current().time().time); }
float deltaTime() { return World::Current().time().deltaTime; }
float unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float timeScale() { return World::Current().time().timeScale; }
// A negative scale becomes 0, so game time can stand still but not run backwards.
void SetTimeScale(float scale) { World::Current().time().timeScale = std::max(0.0f, scale); }
std::int64_t frameCount() { return World::Current().time().frameCount; }
}  // namespace Time

// Stamps the frame and, for timed waits, the absolute end on the matching clock: 0.5 s asked at
// game time 10 gives until = 10.5. Lowering the time scale later leaves that mark alone; it just
// takes more steps to reach. The clock is the current world's, so that must be the world running
// the routine.
void RoutineSuspend(RoutineHandle h, WaitKind kind, double seconds) {
  auto& p = h.promise();
  p.wait = kind;
  World& w = World::Current();
  p.suspendFrame = w.frame();
  if (kind == WaitKind::GameTime) p.until = w.time().time + seconds;
  if (kind == WaitKind::UnscaledTime) p.until = w.time().unscaledTime + seconds;
}

// ---------------------------------------------------------------- construction

World::World() : scenes_(std::make_unique<SceneManager>(*this)) {
  // One event per stage in enum order, because OnStage and RunStage use the enum value as the
  // index.
  for (int i = 0; i < static_cast<int>(FrameStage::Count); ++i)
    stages_.push_back(std::make_unique<Event<>>());
  g_current = this;
}

// The world makes itself current for the teardown, since hooks may ask for World::Current(), then
// hands back whichever world was current before. Objects go first, then the remaining coroutine
// frames, then the scenes, whose root lists are still edited while objects are destroyed.
World::~World() {
  World* previous = g_current;
  g_current = this;
  // Destroy hooks still run, so subscribers of static events let go of them; nothing is quitting
  // into a next frame, so contacts end without exit hooks.
  hasQuit_ = true;
  DestroyEverything();
  for (auto& e : routines_)
    if (e.root) e.root.destroy();
  routines_.clear();
  scenes_.reset();
  g_current = previous == this ? nullptr : previous;
}

Subscription World::OnStage(FrameStage stage, std::function<void()> handler) {
  return stages_[static_cast<int>(stage)]->Subscribe(std::move(handler));
}

void World::RunStage(FrameStage stage) { stages_[static_cast<int>(stage)]->Raise(); }

void World::LogHookError(Behaviour& b, const char* hook, const char* what) {
  Log::Error("Exception in {} of '{}' ({}): {}", hook, b.gameObject().path(), b.typeName(), what);
}

// ---------------------------------------------------------------- the frame

void World::Step() {
  if (hasQuit_) return;
  // Makes Time and the routine waits read this world's clocks during the step, even if another
  // world was created since.
  g_current = this;
  time_.frameCount++;
  time_.unscaledDeltaTime = time_.fixedStep;
  time_.unscaledTime += time_.fixedStep;
  // At a time scale of 0.5 the game clock gains 1/120 s for a step of 1/60 s.
  time_.deltaTime = time_.fixedStep * time_.timeScale;
  time_.time += time_.deltaTime;

  RunStage(FrameStage::Input);
  if (time_.timeScale > 0) RunStage(FrameStage::Physics);
  // Starts come before the updates, because SyncFrameHooks lists a behaviour only once it has
  // started.
  RunStarts();
  RunFrameHooks(updates_, "Update", [](Behaviour* b) { b->Update(); });
  RunRoutines(false);
  RunDelayedCalls();
  RunStage(FrameStage::Tweens);
  RunFrameHooks(lateUpdates_, "LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
  scenes_->PollBackgroundLoads();
  RunStage(FrameStage::Render);
  RunStage(FrameStage::EndOfFrame);
  RunRoutines(true);
  // Destruction waits until drawing and the end-of-frame routines are over, so objects destroyed
  // earlier in the step still exist for them. Scene replacement and quitting follow, when no hook
  // pass of this step is under way.
  FlushDestroyed();
  scenes_->ApplyPendingReplace();
  if (quitRequested_) Quit();
}

// Walks a list that its own hooks may change. While the version is unchanged the next index is
// right; after a change the place is found again by order number. With orders 3, 5, 9, if the hook
// of 5 takes itself out, the list is 3, 9 and the first order above 5 is at index 1, so 9 is not
// skipped. This needs the list sorted by order_.
template <class Hook>
void World::RunFrameHooks(const std::vector<Behaviour*>& list, const char* name, Hook hook) {
  std::uint64_t version = frameListsVersion_;
  for (std::size_t i = 0; i < list.size();) {
    Behaviour* b = list[i];
    const std::uint64_t order = b->order_;  // b may be gone once its hook returns
    Guard(*b, name, [&] { hook(b); });
    if (version == frameListsVersion_) {
      ++i;
      continue;
    }
    // The hook changed a list: go on after this behaviour's place.
    version = frameListsVersion_;
    i = static_cast<std::size_t>(
        std::partition_point(list.begin(), list.end(),
                             [order](const Behaviour* x) { return x->order_ <= order; }) -
        list.begin());
  }
}

// Brings a behaviour's place in the update lists in line with its state, so it must be called
// after a change to started_, enabled_, its life or its object's activity. frameHooks_ says which
// hooks it wants and listed_ which lists hold it; only bits that differ cause an insert or an
// erase, and both keep the list sorted by order_.
void World::SyncFrameHooks(Behaviour& b) {
  const bool updating =
      b.started_ && b.enabled_ && b.IsAlive() && b.owner_ && b.owner_->activeInHierarchy_;
  const std::uint8_t want = updating ? b.frameHooks_ : std::uint8_t{0};
  if (want == b.listed_) return;
  const auto place = [&](std::vector<Behaviour*>& list, std::uint8_t bit) {
    if ((want & bit) == (b.listed_ & bit)) return;
    const auto at = std::partition_point(list.begin(), list.end(),
                                         [&](const Behaviour* x) { return x->order_ < b.order_; });
    if (want & bit) {
      list.insert(at, &b);
    } else if (ZANDREL_ASSERT(at != list.end() && *at == &b, "a behaviour missing from its list")) {
      list.erase(at);
    }
  };
  place(updates_, Behaviour::kUpdateHook);
  place(lateUpdates_, Behaviour::kLateUpdateHook);
  b.listed_ = want;
  // Tells a running RunFrameHooks that its index may no longer fit.
  ++frameListsVersion_;
}

// Works from the top down, because each child reads the flag its parent has just been given. A
// child that is itself switched off stays inactive, and the walk ends there.
void World::RefreshActivation(GameObject& object) {
  const Transform* parent = object.transform_.parent_;
  const bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (active == object.activeInHierarchy_) return;  // nor has any descendant's changed
  object.activeInHierarchy_ = active;
  for (auto& c : object.components_) SyncFrameHooks(*c);
  for (Transform* child : object.transform_.children_) RefreshActivation(child->gameObject());
}

void World::DestroyEverything() {
  // Destroy hooks may make new objects (a singleton read in OnDestroy); a few rounds take those
  // too, and whatever a last round still made goes without hooks so teardown always ends.
  constexpr int kRoundsWithHooks = 4;
  for (int round = 0; !objects_.empty(); ++round) {
    if (round == kRoundsWithHooks)
      for (Behaviour* b : behaviours_)
        if (b) b->awoken_ = b->enableNotified_ = false;
    // Only parentless objects are passed on, as DestroyTrees takes their descendants along.
    std::vector<GameObject*> roots;
    for (GameObject* o : objects_)
      if (!o->transform().parent()) roots.push_back(o);
    DestroyTrees(roots);
  }
}

void World::RunStarts() {
  // The count is taken first, so behaviours queued by a Start hook wait for the next step. Handled
  // slots are nulled instead of erased, which keeps the indices in place, and the nulls are swept
  // out at the end. The second bound covers a list that shrinks while hooks run.
  const std::size_t count = pendingStart_.size();
  for (std::size_t i = 0; i < count && i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || !b->IsAlive() || b->started_) {
      pendingStart_[i] = nullptr;
      continue;
    }
    // A behaviour enabled in frame 5 starts in frame 6 at the earliest. One that is disabled or
    // inactive keeps its slot and is tried again on later steps.
    if (b->enabledFrame_ >= time_.frameCount || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    pendingStart_[i] = nullptr;
    SyncFrameHooks(*b);
    Guard(*b, "Start", [b] { b->Start(); });
  }
  std::erase(pendingStart_, nullptr);
}

// ---------------------------------------------------------------- objects

GameObject& World::NewObject(std::string name, Scene* scene, Transform* parent) {
  auto* o = new GameObject(*this, std::move(name));
  objects_.push_back(o);
  // A child takes scene and activity from its parent and is listed there; a parentless object is
  // listed in its scene's roots instead. DestroyTrees relies on this split to find the one list
  // that holds an object.
  if (parent) {
    o->scene_ = parent->gameObject().scene_;
    o->transform_.parent_ = parent;
    o->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    parent->children_.push_back(&o->transform_);
  } else {
    o->scene_ = scene ? scene : &scenes_->activeSceneForNewObjects();
    o->scene_->roots.push_back(o);
  }
  return *o;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), nullptr, parent);
}

GameObject& World::Instantiate(const Template& tmpl, Transform* parent) {
  return tmpl.Build(*this, nullptr, parent, nullptr);
}

GameObject& World::Instantiate(const Template& tmpl, Vector3 position, float rotation,
                               Transform* parent) {
  struct Placement {
    Vector3 position;
    float rotation;
  } place{position, rotation};
  return tmpl.Build(*this, nullptr, parent, [&place](GameObject& root) {
    root.transform().SetPosition(place.position);
    root.transform().SetRotation(place.rotation);
  });
}

// Order numbers only grow, so the order of attaching is also the order of updating. During a build
// the hooks wait for EndBuild, and on an inactive object they wait for its activation. Awake may
// switch the object or the behaviour off, so both are read again before Enable.
void World::OnComponentAttached(Behaviour& b) {
  b.order_ = ++nextOrder_;
  behaviours_.push_back(&b);
  if (building_ > 0 || !b.owner_->activeInHierarchy()) return;
  Awaken(b);
  if (b.enabled_ && b.owner_->activeInHierarchy()) Enable(b);
}

// The flag is set before the hook, so a call that comes back here during Awake does not run it
// twice.
void World::Awaken(Behaviour& b) {
  if (b.awoken_ || !b.IsAlive()) return;
  b.awoken_ = true;
  Guard(b, "Awake", [&b] { b.Awake(); });
}

// enableNotified_ makes OnEnable and OnDisable alternate, and a behaviour that has not awoken gets
// neither.
void World::Enable(Behaviour& b) {
  if (b.enableNotified_ || !b.IsAlive() || !b.awoken_) return;
  b.enableNotified_ = true;
  b.enabledFrame_ = time_.frameCount;
  // Disabling and enabling again before the first Start must not queue the behaviour a second
  // time.
  if (!b.started_ &&
      std::find(pendingStart_.begin(), pendingStart_.end(), &b) == pendingStart_.end())
    pendingStart_.push_back(&b);
  Guard(b, "OnEnable", [&b] { b.OnEnable(); });
}

void World::Disable(Behaviour& b) {
  if (!b.enableNotified_) return;
  b.enableNotified_ = false;
  Guard(b, "OnDisable", [&b] { b.OnDisable(); });
}

// Lists parents before their children. With onlyActive, a switched-off object is left out with its
// whole subtree; the test reads activeSelf_, so the state of the ancestors plays no part.
void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out, bool onlyActive) const {
  if (onlyActive && !root.activeSelf_) return;
  out.push_back(&root);
  for (Transform* c : root.transform_.children_) CollectSubtree(c->gameObject(), out, onlyActive);
}

void World::ActivateTree(const std::vector<GameObject*>& nowActive) {
  // Every creation hook of the tree first, then the enable hooks (a tree is whole before it runs).
  for (GameObject* o : nowActive) {
    // Loops by index because a hook may add components to the object, and tests activity before
    // each hook because an earlier one may have switched the object off.
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (o->activeInHierarchy()) Awaken(*o->components_[i]);
  }
  for (GameObject* o : nowActive)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Behaviour& b = *o->components_[i];
      if (b.enabled_ && o->activeInHierarchy()) Enable(b);
    }
}

// Routines stop here even for behaviours that were already disabled, whereas SetEnabled leaves
// them running.
void World::DeactivateTree(const std::vector<GameObject*>& wasActive) {
  for (GameObject* o : wasActive)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Behaviour& b = *o->components_[i];
      Disable(b);
      StopRoutinesOf(b);
    }
}

// Lends a scratch list from a stack kept by the world, so repeated switching can reuse its memory.
// A hook that calls SetActive during the walk is one level deeper and gets the next list: the
// outer call uses list 0, the nested one list 1. Leases must end in reverse order, which scoped
// objects do.
World::ActivationList::ActivationList(World& world) : world_(world) {
  if (world.activationDepth_ == world.activationLists_.size())
    world.activationLists_.emplace_back();
  list = &world.activationLists_[world.activationDepth_++];
  list->clear();
}

World::ActivationList::~ActivationList() { --world_.activationDepth_; }

void World::SetActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  // During a build only the flags change; EndBuild runs the hooks for whatever is active by then.
  if (building_ > 0) {
    object.activeSelf_ = active;
    RefreshActivation(object);
    return;
  }
  ActivationList lease(*this);
  std::vector<GameObject*>& changed = *lease.list;
  if (active) {
    object.activeSelf_ = true;
    RefreshActivation(object);
    if (!object.activeInHierarchy()) return;
    CollectSubtree(object, changed, true);
    ActivateTree(changed);
  } else {
    // Collected while activeSelf_ is still true, since CollectSubtree would otherwise return at
    // the object itself and no disable hook would run.
    if (object.activeInHierarchy()) CollectSubtree(object, changed, true);
    object.activeSelf_ = false;
    RefreshActivation(object);
    DeactivateTree(changed);
  }
}

// Runs hooks only: on activation the cached flags must already be up to date, because ActivateTree
// skips objects that are not active in the hierarchy.
void World::OnHierarchyActivation(GameObject& object, bool nowActive) {
  if (building_ > 0) return;
  ActivationList lease(*this);
  std::vector<GameObject*>& changed = *lease.list;
  CollectSubtree(object, changed, true);
  if (nowActive)
    ActivateTree(changed);
  else
    DeactivateTree(changed);
}

void World::AbortBuild(const std::vector<GameObject*>& roots) {
  --building_;
  DiscardBuild(roots);
}

void World::SetEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  SyncFrameHooks(b);
  if (building_ > 0 || !b.owner_->activeInHierarchy()) return;
  if (enabled) {
    Awaken(b);
    Enable(b);
  } else {
    Disable(b);
  }
}

void World::EndBuild(const std::vector<GameObject*>& roots) {
  // Builds nest: with building_ at 2, the inner end lowers it to 1 and returns, leaving the hooks
  // to the outer end.
  if (--building_ > 0) return;
  std::vector<GameObject*> active;
  for (GameObject* r : roots)
    if (r->activeInHierarchy()) CollectSubtree(*r, active, true);
  ActivateTree(active);
}

void World::DiscardBuild(const std::vector<GameObject*>& roots) {
  // No hook has run for these objects, so destroying them now runs none either.
  DestroyTrees(roots);
}

void World::Destroy(GameObject& object) {
  // The pending flag keeps an object from being queued twice; the teardown itself happens in
  // FlushDestroyed.
  if (object.destroyPending_ || !object.IsAlive()) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(&object);
}

void World::Destroy(Behaviour& component) {
  if (!component.IsAlive()) return;
  if (std::find(destroyComponentQueue_.begin(), destroyComponentQueue_.end(), &component) ==
      destroyComponentQueue_.end())
    destroyComponentQueue_.push_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root()->gameObject();
  MoveToScene(root, &scenes_->dontDestroyOnLoadScene());
}

// Expects a parentless object, since it is entered among the scene's roots. Descendants get the
// new scene too, inactive ones included.
void World::MoveToScene(GameObject& root, Scene* scene) {
  if (root.scene_ == scene) return;
  if (root.scene_) std::erase(root.scene_->roots, &root);
  std::vector<GameObject*> all;
  CollectSubtree(root, all, false);
  for (GameObject* o : all) o->scene_ = scene;
  scene->roots.push_back(&root);
}

// Works in phases: run the hooks while the trees are intact, collect again and mark dead, unlink
// from the lists, and only then delete. Deleting sooner would leave freed addresses in lists that
// the later phases still read.
void World::DestroyTrees(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> hooked;
  for (GameObject* root : roots) {
    // When a parent comes before its own child in the list, the child is skipped here because the
    // parent's walk has already covered it.
    if (!root->IsAlive() || root->destroyHooksRan_) continue;
    const std::size_t first = hooked.size();
    CollectSubtree(*root, hooked, false);
    // A destroyed child may come before its destroyed parent: its hooks have run already.
    hooked.erase(std::remove_if(hooked.begin() + static_cast<long>(first), hooked.end(),
                                [](const GameObject* o) { return o->destroyHooksRan_; }),
                 hooked.end());
    // The disable hooks of the whole tree run before its first destroy hook, so OnDestroy finds
    // every behaviour of the tree already disabled.
    for (std::size_t i = first; i < hooked.size(); ++i) {
      GameObject* o = hooked[i];
      o->destroyHooksRan_ = true;
      for (std::size_t c = 0; c < o->components_.size(); ++c) Disable(*o->components_[c]);
    }
    for (std::size_t i = first; i < hooked.size(); ++i) {
      GameObject* o = hooked[i];
      for (std::size_t c = 0; c < o->components_.size(); ++c) {
        Behaviour& b = *o->components_[c];
        if (b.awoken_) Guard(b, "OnDestroy", [&b] { b.OnDestroy(); });
      }
    }
  }
  // A destroy hook may have reparented or destroyed something of these trees; collect again.
  std::vector<GameObject*> trees, dead;
  for (GameObject* root : roots)
    if (root->IsAlive()) CollectSubtree(*root, trees, false);
  for (GameObject* o : trees) {
    if (!o->IsAlive()) continue;  // in two of the trees
    o->MarkDead();
    for (auto& c : o->components_) {
      c->MarkDead();
      SyncFrameHooks(*c);
    }
    dead.push_back(o);
  }
  for (GameObject* o : hooked) o->destroyHooksRan_ = false;  // survivors (moved out) stay whole

  // Lists are compacted once for the whole teardown, not once per object.
  std::vector<Transform*> parents;
  std::vector<Scene*> scenes;
  // Only holders that outlive the teardown need cleaning, so a dead parent's child list is left
  // alone. Sorting and unique then keep each holder once: 100 dead children of one live parent
  // cost a single pass over its list.
  for (GameObject* o : dead) {
    if (Transform* p = o->transform_.parent_) {
      if (p->gameObject().IsAlive()) parents.push_back(p);
    } else if (o->scene_) {
      scenes.push_back(o->scene_);
    }
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  std::sort(scenes.begin(), scenes.end());
  scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
  for (Transform* p : parents)
    std::erase_if(p->children_, [](Transform* t) { return !t->gameObject().IsAlive(); });
  for (Scene* scene : scenes)
    std::erase_if(scene->roots, [](GameObject* o) { return !o->IsAlive(); });
  // Flagged and not erased, because a routine or delayed call may be running right now;
  // CompactRoutines and RunDelayedCalls remove the entries.
  for (auto& e : routines_)
    if (!e.life->alive) e.stopped = true;
  for (auto& d : delayed_)
    if (!d.life->alive) d.cancelled = true;
  // What died here is found in the long lists (every pooled object is in them) by its address
  // among those just marked, not by reading each entry: one read per entry costs a cache miss.
  std::vector<const void*> gone;
  for (GameObject* o : dead) {
    gone.push_back(o);
    for (auto& c : o->components_) gone.push_back(c.get());
  }
  std::sort(gone.begin(), gone.end());
  const auto isGone = [&gone](const void* p) {
    return std::binary_search(gone.begin(), gone.end(), p);
  };
  std::erase_if(behaviours_, [&](Behaviour* b) { return b && isGone(b); });
  std::erase_if(pendingStart_, [&](Behaviour* b) { return b && isGone(b); });
  std::erase_if(destroyComponentQueue_, isGone);
  std::erase_if(objects_, isGone);
  std::erase_if(destroyQueue_, isGone);
  for (GameObject* o : dead) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
    delete o;
  }
}

// Single components go before whole objects. Each queue is swapped out before it is walked, so
// hooks can add to the emptied one without disturbing the loop.
void World::FlushDestroyed() {
  while (!destroyComponentQueue_.empty()) {
    std::vector<Behaviour*> queue;
    queue.swap(destroyComponentQueue_);
    for (Behaviour* b : queue) {
      if (!b->IsAlive()) continue;
      Disable(*b);
      StopRoutinesOf(*b);
      CancelDelayedCalls(*b);
      if (b->awoken_) Guard(*b, "OnDestroy", [b] { b->OnDestroy(); });
      b->MarkDead();
      SyncFrameHooks(*b);
      std::erase(destroyComponentQueue_, b);  // a destroy hook may have queued it again
      std::erase(behaviours_, b);
      std::erase(pendingStart_, b);
      auto& comps = b->owner_->components_;
      // This erase destroys the behaviour, so it comes last, after the other lists have dropped
      // the pointer.
      std::erase_if(comps, [b](const std::unique_ptr<Behaviour>& c) { return c.get() == b; });
    }
  }
  // Destroy hooks may queue more; each round takes what the previous one queued.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> queue;
    queue.swap(destroyQueue_);
    DestroyTrees(queue);
  }
  CompactRoutines();
}

// Gives the first match in creation order; inactive objects are not found.
Ref<GameObject> World::FindWithTag(const std::string& tag) const {
  for (GameObject* o : objects_)
    if (o->IsAlive() && o->tag_ == tag && o->activeInHierarchy()) return o;
  return nullptr;
}

void World::FindGameObjectsWithTag(const std::string& tag,
                                   std::vector<Ref<GameObject>>& out) const {
  for (GameObject* o : objects_)
    if (o->IsAlive() && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o);
}

Ref<GameObject> World::FindByPath(const std::string& path) const {
  for (GameObject* o : objects_)
    if (o->IsAlive() && o->activeInHierarchy() && o->path() == path) return o;
  return nullptr;
}

// ---------------------------------------------------------------- routines and delayed calls

RoutineId World::StartRoutine(Behaviour& owner, Routine routine) {
  if (!routine.handle()) return {};
  if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("Routine not started: '{}' ({}) is inactive", owner.gameObject().path(),
                 owner.typeName());
    return {};
  }
  // Release hands the coroutine frame to the entry. On the early returns above it stays with
  // `routine`, whose destructor frees it.
  RoutineEntry e{++nextRoutineId_, &owner, owner.lifeToken(), routine.Release()};
  routines_.push_back(e);
  const std::size_t index = routines_.size() - 1;
  const std::uint64_t id = e.id;
  Advance(routines_[index]);
  return RoutineId{id};
}

void World::StopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e.id == id.value) e.stopped = true;
}

void World::StopRoutinesOf(const Behaviour& owner) {
  for (auto& e : routines_)
    if (e.owner == &owner) e.stopped = true;
}

// Resumes the innermost routine. When that one ends, its parent goes on in the same call, and so
// on upwards: if C, awaited by B, ends and B then ends too, the root that awaited B continues in
// this very step. Returns true once the root itself has ended.
bool World::Advance(RoutineEntry& entry) {
  // `entry` may move when a resumed routine starts another; keep its index.
  const std::size_t index = static_cast<std::size_t>(&entry - routines_.data());
  RoutineHandle leaf = routines_[index].root;
  while (leaf.promise().wait == WaitKind::Child && leaf.promise().child)
    leaf = leaf.promise().child;
  routines_[index].running = true;
  for (;;) {
    leaf.promise().wait = WaitKind::None;
    leaf.resume();
    if (!leaf.promise().done || leaf == routines_[index].root) break;
    RoutineHandle parent = leaf.promise().parent;
    parent.promise().child = {};
    leaf = parent;  // its await_resume rethrows the child's error, if any
  }
  RoutineEntry& e = routines_[index];
  e.running = false;
  auto& p = e.root.promise();
  if (p.done) {
    if (p.error) {
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& ex) {
        // The log text is built from the behaviour and its object, so the error is dropped when
        // the owner is gone.
        if (e.life->alive) LogHookError(*e.owner, "routine", ex.what());
      } catch (...) {
        if (e.life->alive) LogHookError(*e.owner, "routine", "unknown exception");
      }
    }
    e.stopped = true;
    return true;
  }
  return false;
}

// Frees finished and stopped routines (never one that is running: it is freed after it returns).
void World::CompactRoutines() {
  std::erase_if(routines_, [](RoutineEntry& e) {
    if (e.running) return false;
    if (e.stopped || !e.life->alive) {
      if (e.root) e.root.destroy();
      return true;
    }
    return false;
  });
}

void World::RunRoutines(bool endOfFrame) {
  // Routines started during the pass lie beyond this count; StartRoutine has already run them to
  // their first wait.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = routines_[i];
    if (e.stopped || e.running || !e.life->alive || !e.root) continue;
    RoutineHandle leaf = e.root;
    while (leaf.promise().wait == WaitKind::Child && leaf.promise().child)
      leaf = leaf.promise().child;
    const auto& p = leaf.promise();
    bool ready = false;
    // End-of-frame waits skip the frame test, so one begun in Update resumes in the same step. The
    // other waits need a later frame: WaitForSeconds(0) begun in frame 7 resumes in frame 8 at the
    // earliest.
    if (endOfFrame) {
      ready = p.wait == WaitKind::EndOfFrame;
    } else if (p.suspendFrame < time_.frameCount) {
      switch (p.wait) {
        case WaitKind::GameTime:
          // The allowance counts a target 0.00000005 s away as reached, where a rounding remainder
          // would otherwise cost a whole extra step.
          ready = time_.time + kTimeEpsilon >= p.until;
          break;
        case WaitKind::UnscaledTime:
          ready = time_.unscaledTime + kTimeEpsilon >= p.until;
          break;
        case WaitKind::NextFrame:
          ready = true;
          break;
        case WaitKind::Condition: {
          bool value = false;
          try {
            value = (*p.condition)() == p.conditionValue;
          } catch (const std::exception& ex) {
            LogHookError(*e.owner, "routine condition", ex.what());
            e.stopped = true;
          }
          ready = value;
          break;
        }
        default:
          break;
      }
    }
    if (ready) Advance(routines_[i]);
  }
  CompactRoutines();
}

void World::AddDelayedCall(Behaviour& owner, double delay, std::function<void()> call) {
  // The due time is on the game clock. A delay of 0 asked for in Update runs later in the same
  // step; asked for inside a delayed call, it runs in the next step.
  delayed_.push_back({&owner, owner.lifeToken(), time_.time + delay, std::move(call)});
}

void World::CancelDelayedCalls(const Behaviour& owner) {
  for (auto& d : delayed_)
    if (d.owner == &owner) d.cancelled = true;
}

bool World::HasDelayedCalls(const Behaviour& owner) const {
  for (const auto& d : delayed_)
    if (d.owner == &owner && !d.cancelled && d.life->alive) return true;
  return false;
}

void World::RunDelayedCalls() {
  const std::size_t count = delayed_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (delayed_[i].cancelled || !delayed_[i].life->alive) continue;
    if (time_.time + kTimeEpsilon < delayed_[i].due) continue;
    // Marked before the call, so HasDelayedCalls no longer counts it while it runs and the sweep
    // below drops it.
    delayed_[i].cancelled = true;
    auto call = std::move(delayed_[i].call);  // the vector may grow during the call
    Behaviour* owner = delayed_[i].owner;
    Guard(*owner, "delayed call", call);
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.cancelled || !d.life->alive; });
}

// ---------------------------------------------------------------- application

void World::SendApplicationPause(bool paused) {
  // The world's own callback comes before the components' hooks. Quit calls NotifyPause directly,
  // so quitting does not reach this callback.
  if (onApplicationPause) onApplicationPause(paused);
  NotifyPause(paused);
}

void World::NotifyPause(bool paused) {
  paused_ = paused;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->IsAlive() && b->awoken_ && b->gameObject().activeInHierarchy())
      Guard(*b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
  }
}

void World::Quit() {
  if (hasQuit_) return;
  g_current = this;
  onQuit.Raise();
  NotifyPause(true);
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->IsAlive() && b->awoken_ && b->gameObject().activeInHierarchy())
      Guard(*b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
  }
  // Set after the quit hooks, so they still run in a world that has not quit; from here on Step
  // and further Quit calls return at once.
  hasQuit_ = true;
  DestroyEverything();
  // Frees the routines that DestroyEverything only flagged as stopped.
  FlushDestroyed();
}

}  // namespace engine
