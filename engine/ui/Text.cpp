#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RunSummary.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Rgba8.h"
#include "engine/ui/detail/UiFonts.h"

namespace engine {

int Text::ShownSize(const UiElementState& state, ScreenSize screen) const {
  if (text.empty() || Rgba8::Channel(DrawColor(state).a) == 0) return 0;
  const long pixels = std::lround(static_cast<float>(fontSize) * state.frame.PixelScale().y);
  if (pixels < 1) return 0;
  const Rect r = state.frame.ScreenRect();
  const bool onScreen = r.x <= static_cast<float>(screen.width) && r.xMax() >= 0 &&
                        r.y <= static_cast<float>(screen.height) && r.yMax() >= 0;
  return onScreen ? static_cast<int>(std::min<long>(pixels, Font::kMaxSize)) : 0;
}

void Text::Report() {
  if (text == reported_) return;
  RunSummary::AddDistinct("ui_texts", text);
  reported_ = text;
}

void Text::NotDrawn(RenderSystem&, const UiElementState& state, ScreenSize screen) {
  if (ShownSize(state, screen) > 0) Report();
}

void Text::Draw(const UiDrawContext& context, const UiElementState& state) {
  const int size = ShownSize(state, context.screen);
  if (size == 0) return;
  Font* font = context.fonts.Get(context.renderer.Handle(), bold);
  if (!font) return;
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const TextAlign align = column == 0   ? TextAlign::Left
                          : column == 1 ? TextAlign::Center
                                        : TextAlign::Right;
  const Texture* rendered = font->Render(text, size, align);
  if (!rendered) return;
  const Rect r = state.frame.ScreenRect();
  const float h = static_cast<float>(rendered->Height());
  const float x = column == 0 ? r.x : column == 1 ? r.x + r.width * 0.5f : r.xMax();
  const float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - h) * 0.5f : r.yMax() - h;
  context.renderer.DrawText(*font, text, size, {x, y}, DrawColor(state), align);
  Report();
}

}  // namespace engine
