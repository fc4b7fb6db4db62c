#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RunSummary.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Rgba8.h"
#include "engine/ui/UiFonts.h"

namespace engine {

void Text::Draw(const UiDrawContext& context, const UiElementState& state) {
  if (text.empty()) return;
  const Color c = DrawColor(state);
  if (Rgba8::Channel(c.a) == 0) return;
  const long pixels = std::lround(static_cast<float>(fontSize) * state.frame.PixelScale().y);
  if (pixels < 1) return;
  Font* font = context.fonts.Get(context.renderer.Handle(), bold);
  if (!font) return;
  const int size = static_cast<int>(std::min<long>(pixels, Font::kMaxSize));
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  const Texture* rendered = font->Render(text, size, align);
  if (!rendered) return;

  const Rect r = state.frame.ScreenRect();
  const float w = static_cast<float>(rendered->Width()), h = static_cast<float>(rendered->Height());
  const float x = column == 0 ? r.x : column == 1 ? r.x + r.width * 0.5f : r.xMax();
  const float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - h) * 0.5f : r.yMax() - h;
  const float left = x - (column == 0 ? 0.0f : column == 1 ? w * 0.5f : w);
  const bool onScreen = left < static_cast<float>(context.screen.width) && left + w > 0 &&
                        y < static_cast<float>(context.screen.height) && y + h > 0;
  if (!onScreen) return;
  context.renderer.DrawText(*font, text, size, {x, y}, c, align);
  if (text != reported_) {
    RunSummary::AddDistinct("ui_texts", text);
    reported_ = text;
  }
}

}  // namespace engine
