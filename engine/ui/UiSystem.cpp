/*
 * Walks the object trees of the enabled canvases and hands each enabled graphic to a visitor with
 * the frame, alpha, switches and tint it inherits. Drawing and the end-of-frame check are two
 * visitors over this one walk, so both follow the same order. They share drawnFrame_: Draw stores
 * the number of the frame it painted, and CheckUndrawn goes on only when the current frame has
 * another number. The canvas list holds plain pointers, so a canvas must be removed before it is
 * destroyed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiElementState.h"
#include "engine/ui/detail/UiFonts.h"

namespace engine {

UiSystem::UiSystem(World& world) : world_(world), render_(world.Service<RenderSystem>()) {
  // The fonts live in the drawer, which the render system owns, so their textures go before the
  // renderer whichever service the world destroys first.
  auto fonts = std::make_shared<UiFonts>();
  overlay_ = render_.AddOverlay(kOverlayOrder,
                                [this, fonts](Renderer2D& r, ScreenSize s) { Draw(r, s, *fonts); });
  endOfFrame_ = world.OnStage(FrameStage::EndOfFrame, [this] { CheckUndrawn(); });
}

ScreenSize UiSystem::Screen() const { return render_.ScreenSize(); }

void UiSystem::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  // Keeps the list sorted by serial even when an older canvas is enabled late: with serials 1 and
  // 3 present, 3 is the first above 2, so serial 2 goes in before it.
  auto at =
      std::upper_bound(canvases_.begin(), canvases_.end(), canvas.serial(),
                       [](std::uint64_t serial, const Canvas* c) { return serial < c->serial(); });
  canvases_.insert(at, &canvas);
}

void UiSystem::Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiSystem::VisitGraphics(ScreenSize screen, GraphicVisitor& visitor) {
  // A walk from inside a walk gets its own list rather than reordering the running one.
  std::vector<Canvas*> nested;
  std::vector<Canvas*>& roots = walking_ ? nested : roots_;
  roots.clear();
  for (Canvas* c : canvases_)
    if (c->isRootCanvas()) roots.push_back(c);
  // Equal orders keep creation order; std::sort, unlike stable_sort, takes no buffer each frame.
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->serial() < b->serial();
  });
  walking_++;
  for (Canvas* c : roots) {
    UiElementState top;
    top.frame = UiFrame::Screen(screen, c->scaleFactor(screen));
    Walk(c->gameObject(), top, true, visitor);
  }
  walking_--;
}

// An object's own graphics come before its children's, so children lie on top. The components are
// scanned twice because a group or button may stand after the graphic it affects.
void UiSystem::Walk(GameObject& object, const UiElementState& above, bool root,
                    GraphicVisitor& visitor) {
  const RectTransform* layout = nullptr;
  const CanvasGroup* group = nullptr;
  const Button* button = nullptr;
  for (const auto& c : object.components()) {
    Behaviour* b = c.get();
    // A disabled canvas ends the walk of this object and of everything below it, nested canvases
    // included.
    if (auto* canvas = dynamic_cast<Canvas*>(b); canvas && !canvas->enabled()) return;
    if (!layout) layout = dynamic_cast<const RectTransform*>(b);
    if (const auto* g = dynamic_cast<const CanvasGroup*>(b); g && g->enabled() && !group) group = g;
    if (const auto* k = dynamic_cast<const Button*>(b); k && k->enabled() && !button) button = k;
  }
  UiElementState state = above;
  // A root canvas covers the screen; its own layout is not used.
  state.frame = ChildFrame(object, root ? nullptr : layout, above.frame);
  if (group) {
    // Negative alpha counts as 0, but there is no upper limit: 0.5 from above times a group's 1.7
    // gives 0.85. The two switches can only be turned off on the way down, never back on.
    state.alpha *= std::max(0.0f, group->alpha);
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  // Must follow the group step, so that a group on the button's own object already counts in the
  // tint.
  state.tint = button ? button->CurrentTint(state.interactable) : Color::white();
  for (const auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) visitor.Visit(*g, state);
  state.tint = Color::white();  // a button tints its own object's graphics only
  for (const Transform* child : object.transform().children())
    if (child->gameObject().activeSelf()) Walk(child->gameObject(), state, false, visitor);
}

void UiSystem::Draw(Renderer2D& renderer, ScreenSize screen, UiFonts& fonts) {
  struct Painter final : GraphicVisitor {
    UiDrawContext context;
    explicit Painter(UiDrawContext c) : context(c) {}
    void Visit(Graphic& g, const UiElementState& state) override {
      // Caught per graphic, so one that fails does not keep the rest of the interface from being
      // drawn.
      try {
        g.Draw(context, state);
      } catch (const std::exception& e) {
        if (g.reportedFailure_) return;  // once, or every frame would repeat it
        g.reportedFailure_ = true;
        Log::Error("{} on '{}' not drawn: {}", g.typeName(), g.gameObject().path(), e.what());
      }
    }
  };
  Painter painter(UiDrawContext{renderer, render_, fonts, screen});
  VisitGraphics(screen, painter);
  // Set only after the whole walk; the initial -1 stands for no frame drawn yet.
  drawnFrame_ = world_.frame();
}

void UiSystem::CheckUndrawn() {
  if (drawnFrame_ == world_.frame() || !render_.GetDisplay() || !render_.DrawEnabled()) return;
  struct Checker final : GraphicVisitor {
    RenderSystem& render;
    ScreenSize screen;
    Checker(RenderSystem& r, ScreenSize s) : render(r), screen(s) {}
    void Visit(Graphic& g, const UiElementState& state) override {
      g.NotDrawn(render, state, screen);
    }
  };
  const ScreenSize screen = Screen();
  Checker checker(render_, screen);
  VisitGraphics(screen, checker);
}

}  // namespace engine
