/*
 * Decides whether a label shows, at what size and by which drawing path, and reports the texts
 * shown. ShownSize gates both Draw and NotDrawn. Draw then narrows the text to its visible lines,
 * cuts the overlong ones and draws the rim before the fill. Changing tracks when the text last
 * changed; its answer picks between DrawGlyphs and DrawText and holds back Report.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/World.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Rgba8.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/detail/UiElementState.h"
#include "engine/ui/detail/UiFonts.h"

namespace engine {

int Text::ShownSize(const UiElementState& state, ScreenSize screen) const {
  if (text.empty() || Rgba8::Channel(DrawColor(state).a) == 0) return 0;
  // A fontSize of 14 at a vertical scale of 1.5 gives 21 pixels.
  const long pixels = std::lround(static_cast<float>(fontSize) * state.frame.PixelScale().y);
  if (pixels < 1) return 0;
  const Rect r = state.frame.ScreenRect();
  const bool onScreen = r.x <= static_cast<float>(screen.width) && r.xMax() >= 0 &&
                        r.y <= static_cast<float>(screen.height) && r.yMax() >= 0;
  return onScreen ? static_cast<int>(std::min<long>(pixels, Font::kMaxSize)) : 0;
}

int Text::RimPixels(const UiElementState& state, int size) const {
  if (!(outline > 0)) return 0;  // NaN too
  // At 20 pixels the rim is at most 5, however large outline is. The clamp below then gives any
  // positive outline at least one pixel.
  const float pixels = std::min(outline * state.frame.PixelScale().y, size * kMaxOutlineOfSize);
  return std::clamp(static_cast<int>(std::lround(pixels)), 1, Font::kMaxOutline);
}

void Text::Report(bool changing) {
  // A text held back here leaves reported_ unchanged, so it is still reported on a later call once
  // it has settled.
  if (text == reported_ || (changing && reports_ >= kMaxReports)) return;
  RunSummary::AddDistinct("ui_texts", text);
  reported_ = text;
  ++reports_;
}

bool Text::Changing() {
  const std::int64_t frame = world().frame();
  if (!seenAny_ || text != seen_) {
    // Both assignments belong to the if, and the old frame must be shifted before it is
    // overwritten.
    if (seenAny_) changeBefore_ = lastChange_, lastChange_ = frame;  // the first text is no change
    seen_ = text;
    seenAny_ = true;
  }
  // Changes at frames 100 and 110 are 10 apart, so the text counts as changing through frame 139
  // and as settled from 140. A single change never counts.
  return lastChange_ - changeBefore_ < kSettleFrames && frame - lastChange_ < kSettleFrames;
}

void Text::NotDrawn(RenderSystem&, const UiElementState& state, ScreenSize screen) {
  if (ShownSize(state, screen) > 0) Report(Changing());
}

void Text::Draw(const UiDrawContext& context, const UiElementState& state) {
  const int size = ShownSize(state, context.screen);
  if (size == 0) return;
  Font* font = context.fonts.Get(context.renderer.Handle(), bold);
  if (!font) return;
  // Relies on TextAnchor running in rows of three and on TextRow's order: MiddleRight is 5, so
  // column 2, row 1.
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const TextAlign align = column == 0   ? TextAlign::Left
                          : column == 1 ? TextAlign::Center
                                        : TextAlign::Right;
  const Rect r = state.frame.ScreenRect();
  const VisibleLines shown = LayOutVisibleLines(text, static_cast<TextRow>(row), r,
                                                font->LineHeight(size), context.screen.height);
  const float x = column == 0 ? r.x : column == 1 ? r.x + r.width * 0.5f : r.xMax();
  const bool changing = Changing();
  const std::size_t maxLineBytes = MaxLineBytes(context.screen.width);
  const std::string_view lines = CutLongLines(shown.text, align, maxLineBytes, cut_);
  // CutLongLines returns its input view when nothing was cut, so comparing pointers is enough.
  const bool cut = lines.data() != shown.text.data();
  if (cut && !warnedCut_) {
    warnedCut_ = true;
    Log::Warning("Text on '{}': a line longer than {} bytes is drawn cut to what fits the screen",
                 gameObject().path(), maxLineBytes);
  }
  if (!lines.empty()) {
    const Color fill = DrawColor(state);
    const auto draw = [&](Font& face, Color tint) {
      // A cut line may still be far wider than a texture can be: glyph by glyph it needs none.
      if (changing || cut)
        context.renderer.DrawGlyphs(face, lines, size, {x, shown.top}, tint, align);
      else
        context.renderer.DrawText(face, lines, size, {x, shown.top}, tint, align);
    };
    // The rim goes first so that the fill covers its inside; without a rim font the label is still
    // drawn.
    if (const int rim = RimPixels(state, size); rim > 0) {
      Color tint = outlineColor;
      tint.a *= fill.a;
      if (Font* rimFont = context.fonts.Get(context.renderer.Handle(), bold, rim))
        draw(*rimFont, tint);
    }
    draw(*font, fill);
  }
  // Comes last, so a text whose drawing throws is not reported as shown.
  Report(changing);
}

}  // namespace engine
