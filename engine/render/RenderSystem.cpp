#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/SheetNames.h"

namespace engine {
namespace {

// Inserts keeping creation order, so "the first enabled camera" is the oldest one.
template <class T>
void InsertBySerial(std::vector<T*>& list, T& item) {
  // Registering an item twice leaves one entry, so it is not drawn twice.
  if (std::find(list.begin(), list.end(), &item) != list.end()) return;
  // The list is already sorted by serial, so an item removed and added again returns to its old
  // rank instead of going last.
  auto at = std::upper_bound(
      list.begin(), list.end(), item.serial(),
      [](std::uint64_t serial, const T* other) { return serial < other->serial(); });
  list.insert(at, &item);
}

// Whether a sprite placed at `p`, reaching at most `reach` units from it, can touch the view.
bool InView(const View2D& view, Vector2 p, float reach) {
  // The view is widened by `reach` on each side. At 1280 pixels and 64 pixels per unit the half
  // width is 10 units, so a sprite reaching 2 units is kept up to 12 from the centre.
  const float halfW = view.screenSize.x * 0.5f / view.pixelsPerUnit + reach;
  const float halfH = view.screenSize.y * 0.5f / view.pixelsPerUnit + reach;
  return std::abs(p.x - view.center.x) <= halfW && std::abs(p.y - view.center.y) <= halfH;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {
  stage_ = world_.OnStage(FrameStage::Render, [this] { DrawFrame(); });
  // Sheets still waiting as the first frame begins (the start scene's) are made ready before its
  // hooks rather than after them, where DrawFrame would: that bulk of uploads then leaves the
  // caches warm for the first step of play, not cold.
  frameStart_ = world_.OnStage(FrameStage::Input, [this] {
    if (display_ && drawnFrames_ == 0 && !world_.scenes().singleThreaded()) sheets_->PrepareAll();
  });
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Open(const DisplayOptions& options) {
  if (display_) throw std::logic_error("the render system's display is already open");
  auto display = std::make_unique<Display>(options);
  renderer_.emplace(display->Renderer());
  sheets_.emplace(display->Renderer(), Assets::Get().root() / "sprites");
  display_ = std::move(display);
  world_.scenes().onLoadStart = [this](const std::string& file) { PreloadSheetsOf(file); };
}

void RenderSystem::PreloadSheetsOf(const std::string& sceneFile) {
  if (!sheetNames_) sheetNames_ = std::make_unique<SheetNames>(Assets::Get().root());
  sheets_->SetThreaded(!world_.scenes().singleThreaded());
  for (const std::string& name : sheetNames_->Of(sceneFile)) sheets_->Preload(name);
}

// With no display open this answers the default DisplayOptions size, 1280 x 720, instead of
// failing.
engine::ScreenSize RenderSystem::ScreenSize() const {
  if (display_) return display_->Size();
  const DisplayOptions headless;
  return {headless.width, headless.height};
}

const Sprite& RenderSystem::FindSprite(std::string_view reference) {
  if (!sheets_)
    throw std::logic_error("cannot load sprite '" + std::string(reference) +
                           "': no display is open");
  return sheets_->FindSprite(reference);
}

Subscription RenderSystem::AddOverlay(int order, OverlayDrawer draw) {
  Overlays& o = *overlays_;
  const std::uint64_t id = ++o.nextId;
  // Added during a draw: joins after it, so the list does not move under the running drawer.
  if (o.drawing)
    o.pending.push_back(Overlay{order, id, std::move(draw)});
  else
    Insert(o, Overlay{order, id, std::move(draw)});
  // The weak pointer lets a subscription outlive the render system; ending it then does nothing.
  std::weak_ptr<Overlays> weak = overlays_;
  return Subscription([weak, id] {
    auto state = weak.lock();
    if (!state) return;
    // An overlay may be cancelled in the same draw that added it, while it still waits in
    // `pending`, so both lists are searched. During a draw it is only marked, and DrawOverlays
    // drops it afterwards.
    for (auto* list : {&state->list, &state->pending})
      for (auto& e : *list)
        if (e.id == id) e.removed = true;
    if (!state->drawing) std::erase_if(state->list, [](const Overlay& e) { return e.removed; });
  });
}

void RenderSystem::Insert(Overlays& o, Overlay overlay) {
  // upper_bound puts equal orders in the sequence they were added: a new 5 in 0, 5, 5, 9 lands
  // just before the 9.
  auto at = std::upper_bound(o.list.begin(), o.list.end(), overlay.order,
                             [](int value, const Overlay& e) { return value < e.order; });
  o.list.insert(at, std::move(overlay));
}

void RenderSystem::DrawOverlays(engine::ScreenSize size) {
  // This second owner keeps the list alive for the whole loop, even if a drawer causes overlays_
  // to be released.
  auto keep = overlays_;
  Overlays& o = *keep;
  o.drawing = true;
  // Drawers added meanwhile wait in `pending` and removed ones are only marked, so the list and
  // the running drawer stay where they are.
  for (const Overlay& e : o.list) {
    if (e.removed) continue;
    // A drawer that throws a std::exception is logged and the ones after it still draw.
    try {
      e.draw(*renderer_, size);
    } catch (const std::exception& ex) {
      Log::Error("Screen overlay drawing failed: {}", ex.what());
    }
  }
  o.drawing = false;
  std::erase_if(o.list, [](const Overlay& e) { return e.removed; });
  for (Overlay& e : o.pending)
    if (!e.removed) Insert(o, std::move(e));
  o.pending.clear();
}

// The callback waits for the end of the next drawn frame. A waiting capture also makes DrawFrame
// draw when drawing is on demand.
void RenderSystem::CaptureEndOfFrame(std::function<void(const Image&)> done) {
  captures_.push_back(std::move(done));
}

// The oldest camera tagged MainCamera wins, otherwise the oldest of all; null when there is none.
// This relies on cameras_ being in serial order.
Ref<Camera> RenderSystem::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return cameras_.empty() ? nullptr : Ref<Camera>(cameras_.front());
}

void RenderSystem::Add(Camera& camera) { InsertBySerial(cameras_, camera); }
void RenderSystem::Remove(Camera& camera) {
  std::erase(cameras_, &camera);
  cameraSince_.erase(&camera);
}
void RenderSystem::Add(SpriteRenderer& renderer) { InsertBySerial(renderers_, renderer); }
void RenderSystem::Remove(SpriteRenderer& renderer) { std::erase(renderers_, &renderer); }
void RenderSystem::Add(WorldDrawable& drawable) {
  if (std::find(drawables_.begin(), drawables_.end(), &drawable) == drawables_.end())
    drawables_.push_back(&drawable);
}
void RenderSystem::Remove(WorldDrawable& drawable) { std::erase(drawables_, &drawable); }

const Sprite* RenderSystem::Resolve(SpriteRenderer& r) {
  if (!sheets_ || r.resolvedName_ == r.sprite) return r.current_;
  r.resolvedName_ = r.sprite;
  r.current_ = nullptr;
  if (r.sprite.empty()) return nullptr;
  r.current_ = ResolveSprite(r.sprite, "SpriteRenderer", r.gameObject());
  return r.current_;
}

const Sprite* RenderSystem::ResolveSprite(std::string_view reference, std::string_view component,
                                          const GameObject& owner, std::string_view fallback) {
  const auto report = [&](const std::string& key, const char* what) {
    if (!reported_.insert(key).second) return;
    Log::Error("{} on '{}': {}{}{}", component, owner.path(), what, fallback.empty() ? "" : "; ",
               fallback);
  };
  try {
    return &FindSprite(reference);
  } catch (const SheetLoadError& e) {
    report("sheet " + e.sheet(), e.what());
  } catch (const std::exception& e) {
    report(std::string(reference), e.what());
  }
  return nullptr;
}

void RenderSystem::CollectDrawList(const Camera& camera, std::vector<SpriteRenderer*>& out) {
  out.clear();
  const View2D view = camera.View();
  for (SpriteRenderer* r : renderers_) {
    if (!camera.cullingMask.Contains(r->gameObject().layer())) continue;
    const Sprite* s = Resolve(*r);
    if (!s) continue;
    const Vector3 scale = r->transform().lossyScale();
    // The full diagonal covers any rotation about a pivot inside the sprite. A 3 x 4 unit sprite
    // at scale 2 reaches 5 * 2 = 10 units.
    const float reach = s->WorldSize().Magnitude() * std::max(std::abs(scale.x), std::abs(scale.y));
    if (!InView(view, static_cast<Vector2>(r->transform().position()), reach)) continue;
    r->SortingLayerIndex();  // resolved (and a bad name reported) before sorting
    out.push_back(r);
  }
  // The serial as last tie-break keeps creation order among equals, which std::sort alone does not
  // promise.
  std::sort(out.begin(), out.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
    const int la = a->SortingLayerIndex(), lb = b->SortingLayerIndex();
    if (la != lb) return la < lb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->serial() < b->serial();
  });
}

// Built the first time a texture flashes and then kept under its id, so later flashes reuse it.
const Texture& RenderSystem::Silhouette(const Texture& texture) {
  auto it = silhouettes_.find(texture.Id());
  if (it == silhouettes_.end())
    it =
        silhouettes_.emplace(texture.Id(), Texture::Silhouette(renderer_->Handle(), texture)).first;
  return it->second;
}

void RenderSystem::DrawSprite(SpriteRenderer& r, const View2D& view) {
  // current_ must not be null; CollectDrawList guarantees it by leaving out sprites that Resolve
  // could not find.
  const Sprite& s = *r.current_;
  const Transform& t = r.transform();
  const Vector3 p = t.position();
  const Vector3 scale = t.lossyScale();
  // Converts sprite pixels to screen pixels. With 64 screen pixels and 32 sprite pixels per unit k
  // is 2, so a sprite 16 pixels wide covers 32 on screen, half a unit.
  const float k = view.pixelsPerUnit / s.pixelsPerUnit;
  SpriteDraw draw;
  draw.position = view.WorldToScreen({p.x, p.y});
  draw.scale = {scale.x * k, scale.y * k};
  draw.rotation = t.rotation();
  draw.tint = r.color;
  draw.flipX = r.flipX;
  draw.flipY = r.flipY;
  renderer_->DrawSprite(s, draw);
  if (r.material && r.material->look == MaterialLook::Flash) {
    // The flash colour over the sprite's own shape, as much as flashAmount says.
    Sprite flash = s;
    flash.texture = &Silhouette(*s.texture);
    const Color f = r.material->flashColor;
    // The sprite's own alpha takes part, so a faded sprite flashes more faintly: 0.5 * 1 * 0.6
    // gives 0.3.
    draw.tint = {f.r, f.g, f.b, r.color.a * f.a * Mathf::Clamp01(r.material->flashAmount)};
    renderer_->DrawSprite(flash, draw);
  }
}

// Stands in for drawing when a frame is skipped on demand, so bad sprite and layer names are still
// reported.
void RenderSystem::CheckNames() {
  for (SpriteRenderer* r : renderers_) {
    Resolve(*r);
    r->SortingLayerIndex();
  }
}

void RenderSystem::DrawCameraList(const Camera& camera, const View2D& view) {
  CollectDrawList(camera, drawList_);
  drawableList_.clear();
  for (WorldDrawable* d : drawables_)
    if (camera.cullingMask.Contains(d->CullingLayer())) drawableList_.push_back(d);
  // Insertion sort: stable without the temporary buffer std::stable_sort takes each frame; the list
  // is short.
  for (std::size_t i = 1; i < drawableList_.size(); ++i)
    for (std::size_t j = i; j > 0; --j) {
      WorldDrawable* a = drawableList_[j - 1];
      WorldDrawable* b = drawableList_[j];
      const int la = a->SortingLayerIndex(), lb = b->SortingLayerIndex();
      // Stopping at equality leaves ties in registration order.
      if (la < lb || (la == lb && a->SortingOrder() <= b->SortingOrder())) break;
      std::swap(drawableList_[j - 1], drawableList_[j]);
    }
  // Merges two sorted lists; `next` only moves forward, so each drawable is drawn once per camera.
  std::size_t next = 0;
  for (SpriteRenderer* r : drawList_) {
    for (; next < drawableList_.size(); ++next) {
      WorldDrawable& d = *drawableList_[next];
      const int layer = d.SortingLayerIndex(), spriteLayer = r->SortingLayerIndex();
      // On a tie the sprite goes first. With sprites at orders 0 and 5 and a drawable at 0 in one
      // layer, the result is sprite 0, drawable, sprite 5.
      if (layer > spriteLayer || (layer == spriteLayer && d.SortingOrder() >= r->sortingOrder))
        break;
      d.Draw(*renderer_, view);
    }
    DrawSprite(*r, view);
  }
  for (; next < drawableList_.size(); ++next) drawableList_[next]->Draw(*renderer_, view);
}

void RenderSystem::DrawFrame() {
  if (!display_) return;
  // Preloaded sheets become ready one a frame, ahead of the frame that first draws them. Until a
  // frame has been drawn nothing on screen can stutter, so with workers decoding they are all made
  // ready at once there rather than costing the first steps of play; without threads (the web)
  // decoding them all would hold the page, so they stay spread.
  if (drawnFrames_ == 0 && !world_.scenes().singleThreaded())
    sheets_->PrepareAll();
  else
    sheets_->PrepareOne();
  if (!drawEnabled_) return;
  if (drawOnDemand_ && captures_.empty()) {
    CheckNames();
    return;
  }
  const Ref<Camera> main = MainCamera();
  renderer_->BeginFrame(main ? main->backgroundColor : Color::black());

  cameraOrder_.assign(cameras_.begin(), cameras_.end());
  // Equal depths keep creation order; std::sort, unlike stable_sort, takes no buffer each frame.
  std::sort(cameraOrder_.begin(), cameraOrder_.end(), [](Camera* a, Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->serial() < b->serial();
  });
  // In a camera's first frames (a scene coming in, usually under a fade) sprites whose scaled
  // copies are over the frame's share wait for a later frame, so that no one frame makes them all.
  // Other frames, and captured ones, draw whole: a zoom mid-game never leaves a hole.
  bool young = false;
  for (Camera* camera : cameraOrder_)
    young |=
        drawnFrames_ - cameraSince_.try_emplace(camera, drawnFrames_).first->second < kYoungFrames;
  renderer_->SetSpreadCopies(young && captures_.empty());
  for (Camera* camera : cameraOrder_) DrawCameraList(*camera, camera->View());
  const engine::ScreenSize size = ScreenSize();
  const Vector2 screen{static_cast<float>(size.width), static_cast<float>(size.height)};
  debug_.Flush(
      *renderer_,
      main ? main->View() : View2D::Orthographic({}, Camera::kDefaultOrthographicSize, screen));
  DrawOverlays(size);

  RunCaptures();
  renderer_->EndFrame();
  ++drawnFrames_;
}

void RenderSystem::RunCaptures() {
  if (captures_.empty()) return;
  // A capture callback may ask for another one; that one waits for the next drawn frame.
  capturing_.swap(captures_);
  try {
    // One read serves all waiting callbacks. The image is lent for the call, so a callback that
    // wants the pixels later must copy them.
    const Image& image = capture_.Read(renderer_->Handle());
    for (auto& done : capturing_) {
      try {
        done(image);
      } catch (const std::exception& e) {
        Log::Error("Screen capture: {}", e.what());
      }
    }
  } catch (const std::exception& e) {
    Log::Error("Screen capture failed: {}", e.what());
  }
  // Also reached when the read failed: those callbacks are dropped without being called, not
  // retried.
  capturing_.clear();
}

}  // namespace engine
