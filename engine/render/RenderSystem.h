// Draws a world once per drawn frame: the main camera's background, then every enabled camera
// (lowest depth first) with the sprite renderers on its culling layers, sorted by sorting layer,
// then sorting order, then creation; then the debug lines through the main camera; then the
// screen overlays (the interface) in their order; then the screen captures asked for; then the
// frame is shown.
//
// A per-world service (World::Service<RenderSystem>()). Until Open() it draws nothing, so worlds
// in tests without a screen still load scenes with cameras and sprites. Owns the display, its
// renderer and the sprite sheets, which therefore live exactly as long as the world.
// Depends on core. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

class Camera;
class GameObject;
class SheetNames;
class SpriteRenderer;
class World;

class RenderSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Opens the screen (once); sprite sheets then load from <assets>/sprites. Throws
  // std::runtime_error as Display does, and std::logic_error when already open.
  void Open(const DisplayOptions& options);
  // Null until Open.
  Display* GetDisplay() const { return display_.get(); }
  // The screen in pixels; without a display, the headless default (1280x720), so that camera
  // maths works the same in tests that do not draw.
  engine::ScreenSize ScreenSize() const;

  // Whether the coming frames draw. A display frame that runs several fixed steps draws only on
  // its last one; captures asked for wait for the next frame that draws.
  void SetDrawEnabled(bool on) { drawEnabled_ = on; }
  bool DrawEnabled() const { return drawEnabled_; }
  // Where nobody watches the screen (headless runs): frames are drawn only when a capture waits
  // for them, which keeps such runs fast; sprite names are still checked every frame.
  void SetDrawOnDemand(bool on) { drawOnDemand_ = on; }
  // Frames drawn since Open.
  std::int64_t DrawnFrames() const { return drawnFrames_; }

  DebugDraw& Debug() { return debug_; }

  // Draws in screen pixels over the world and the debug lines on every drawn frame, before the
  // captures. Lower orders draw first; equal orders in the order they were added. The drawer goes
  // away with the returned subscription (safe after this system is gone, and during a draw). An
  // exception from a drawer is logged and the other drawers still run.
  using OverlayDrawer = std::function<void(Renderer2D&, engine::ScreenSize)>;
  [[nodiscard]] Subscription AddOverlay(int order, OverlayDrawer draw);

  // "sheet/frame". Throws std::logic_error before Open, else as SpriteSheetCache::FindSprite.
  const Sprite& FindSprite(std::string_view reference);
  // FindSprite for drawing: null when the sprite cannot be had, the reason logged as an error
  // "<component> on '<owner's path>': <reason>[; <fallback>]" once per sheet that fails to load
  // and once per bad reference, however often it is asked for (an animator asks at every frame of
  // its clip).
  const Sprite* ResolveSprite(std::string_view reference, std::string_view component,
                              const GameObject& owner, std::string_view fallback = {});

  // Hands the next drawn frame, as it will be shown, to `done` (before it is presented). An
  // exception from `done` is logged and stops only that capture.
  void CaptureEndOfFrame(std::function<void(const Image&)> done);

  // The enabled camera on an object tagged "MainCamera", else the first enabled camera; null
  // when there is none.
  Ref<Camera> MainCamera() const;
  // The sprite renderers `camera` draws, in drawing order (replaces `out`).
  void CollectDrawList(const Camera& camera, std::vector<SpriteRenderer*>& out);

  // Used by Camera and SpriteRenderer as they are enabled and disabled.
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(SpriteRenderer& renderer);
  void Remove(SpriteRenderer& renderer);
  // Other world-space drawing (WorldDrawable.h), registered while enabled.
  void Add(WorldDrawable& drawable);
  void Remove(WorldDrawable& drawable);
  // Creation serial, the last sorting key.
  std::uint64_t NextSerial() { return ++serial_; }

 private:
  void DrawFrame();
  // Starts decoding the sprite sheets the scene file names (SheetNames.h).
  void PreloadSheetsOf(const std::string& sceneFile);
  // Resolves every enabled renderer's sprite and sorting layer, so bad names are reported.
  void CheckNames();
  const Texture& Silhouette(const Texture& texture);
  void DrawSprite(SpriteRenderer& renderer, const View2D& view);
  // Draws the camera's sprite list with the drawables it sees merged in by sorting keys.
  void DrawCameraList(const Camera& camera, const View2D& view);
  void RunCaptures();
  void DrawOverlays(engine::ScreenSize size);
  // The sprite a renderer names, resolved once per name; a bad name is logged once.
  const Sprite* Resolve(SpriteRenderer& renderer);

  World& world_;
  Subscription stage_, frameStart_;
  std::unique_ptr<Display> display_;
  std::optional<Renderer2D> renderer_;
  std::optional<SpriteSheetCache> sheets_;                  // after display_: its textures go first
  std::unique_ptr<SheetNames> sheetNames_;                  // made at the first scene load
  std::unordered_map<std::uint64_t, Texture> silhouettes_;  // hit-flash shapes by Texture::Id
  std::set<std::string, std::less<>> reported_;  // failed sheets and bad references, logged once
  ScreenCapture capture_;
  DebugDraw debug_;
  bool drawEnabled_ = true;
  bool drawOnDemand_ = false;
  std::int64_t drawnFrames_ = 0;
  std::uint64_t serial_ = 0;
  std::vector<Camera*> cameras_;  // enabled, in creation order
  // The drawn frame at which each enabled camera first drew; for kYoungFrames after it, frames
  // spread their new scaled copies.
  static constexpr std::int64_t kYoungFrames = 60;
  std::unordered_map<const Camera*, std::int64_t> cameraSince_;
  std::vector<SpriteRenderer*> renderers_;    // enabled
  std::vector<Camera*> cameraOrder_;          // per frame, reused
  std::vector<SpriteRenderer*> drawList_;     // per camera, reused
  std::vector<WorldDrawable*> drawables_;     // enabled, in registration order
  std::vector<WorldDrawable*> drawableList_;  // per camera, reused
  std::vector<std::function<void(const Image&)>> captures_, capturing_;
  struct Overlay {
    int order;
    std::uint64_t id;
    OverlayDrawer draw;
    bool removed = false;  // set by its subscription; dropped after the draw under way
  };
  struct Overlays {
    std::vector<Overlay> list;     // by order, then by id
    std::vector<Overlay> pending;  // added during a draw
    std::uint64_t nextId = 0;
    bool drawing = false;
  };
  static void Insert(Overlays& overlays, Overlay overlay);
  std::shared_ptr<Overlays> overlays_ = std::make_shared<Overlays>();
};

}  // namespace engine
