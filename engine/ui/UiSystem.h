// The interface of a world (World::Service<UiSystem>()): the enabled canvases, drawn through the
// render system's screen overlay after the world (root canvases by sortingOrder, each in
// hierarchy order), and walked in that same order for pointer hits. On a frame the open screen
// does not draw while drawing is enabled (headless runs draw on demand) the graphics still check
// what drawing would report (Graphic::NotDrawn), at FrameStage::EndOfFrame. Made by the first
// Canvas. Main thread only; a walk allocates nothing once its storage has grown.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Display.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RenderSystem;
class Renderer2D;
class UiFonts;
class World;
struct UiElementState;

class UiSystem {
 public:
  // Where the interface draws among the render system's overlays.
  static constexpr int kOverlayOrder = 0;

  explicit UiSystem(World& world);
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  class GraphicVisitor {
   public:
    virtual void Visit(Graphic& graphic, const UiElementState& state) = 0;

   protected:
    ~GraphicVisitor() = default;
  };
  // Every enabled graphic of an active object on enabled canvases, in drawing order (the one
  // drawn last, the topmost, comes last).
  void VisitGraphics(ScreenSize screen, GraphicVisitor& visitor);
  ScreenSize Screen() const;

 private:
  // A canvas joins as it is enabled and leaves as it is disabled.
  friend class Canvas;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  std::uint64_t NextSerial() { return ++serial_; }

  void Draw(Renderer2D& renderer, ScreenSize screen, UiFonts& fonts);
  void CheckUndrawn();
  void Walk(GameObject& object, const UiElementState& above, bool root, GraphicVisitor& visitor);

  World& world_;
  RenderSystem& render_;
  Subscription overlay_;
  Subscription endOfFrame_;
  std::int64_t drawnFrame_ = -1;
  std::uint64_t serial_ = 0;
  std::vector<Canvas*> canvases_;  // enabled, in creation order
  std::vector<Canvas*> roots_;     // per walk, reused
  int walking_ = 0;                // roots_ is in use (a visitor may start another walk)
};

}  // namespace engine
