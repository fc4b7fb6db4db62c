// A rectangle of the interface (registered as "Image"; the C++ name leaves engine::Image to the
// render module's pixels): a sprite ("sheet/frame", stretched to the rect; a sprite with
// nine-slice borders keeps its edges at one texture pixel per canvas unit and stretches its
// middle) or, without a sprite, a plain colour. fillAmount (0..1, clamped when drawn) shows part
// of it: Horizontal from the left edge, Radial360 as a sweep from the top about the centre
// (clockwise unless fillClockwise is false; a nine-slice sprite sweeps as a plain stretched one).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { Horizontal, Radial360 };

// Every member with its name in data, in value order.
inline constexpr std::array<std::pair<FillMethod, std::string_view>, 2> kFillMethodNames{{
    {FillMethod::Horizontal, "Horizontal"},
    {FillMethod::Radial360, "Radial360"},
}};

class UiImage : public Graphic {
 public:
  std::string sprite;  // "sheet/frame"; empty draws `color` alone
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillClockwise = true;

  void Draw(const UiDrawContext& context, const UiElementState& state) override;
  void NotDrawn(RenderSystem& render, const UiElementState& state, ScreenSize screen) override;

 private:
  // The sprite `sprite` names, looked up once per name; a bad name is logged once.
  const Sprite* Resolve(RenderSystem& render);
  void DrawWhole(const UiDrawContext& context, const Sprite* s, const Rect& rect,
                 Vector2 pixelScale, Color color) const;

  std::string resolvedName_;
  const Sprite* current_ = nullptr;
};

}  // namespace engine
