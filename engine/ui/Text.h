// A label: UTF-8 text (a '\n' starts a line; lines do not wrap by themselves) at fontSize canvas
// units, placed in its rect by `alignment`. Every text shown (not transparent, its rect on the
// screen) is added once to the run summary's "ui_texts": on drawn frames as it is drawn, and on
// frames a headless run does not draw as it would have been. Only the lines that can be on the
// screen are laid out (TextLayout), and of a line too long for the screen only the part its
// alignment shows, glyph by glyph (one warning names the label), so a label of any length draws in
// bounded time.
// A text that
// keeps changing (changed twice within kSettleFrames, such as a running score) is drawn glyph by
// glyph, so that no value costs a texture; past a label's first kMaxReports texts, such a label
// reports only a text that has settled, so that a running score neither fills the summary nor
// allocates every frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Every member with its name in data, in value order.
inline constexpr std::array<std::pair<TextAnchor, std::string_view>, 9> kTextAnchorNames{{
    {TextAnchor::UpperLeft, "UpperLeft"},
    {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},
    {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"},
    {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},
    {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
}};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;  // canvas units; the drawn size follows the canvas scale
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  // An addition: a rim of this width (canvas units, scaled as fontSize is) drawn in outlineColor
  // around the glyphs, so the label reads over any background; 0 draws none.
  float outline = 0;
  Color outlineColor = Color::black();  // its alpha times the label's own

  void Draw(const UiDrawContext& context, const UiElementState& state) override;
  void NotDrawn(RenderSystem& render, const UiElementState& state, ScreenSize screen) override;

  static constexpr std::int64_t kSettleFrames = 30;
  static constexpr float kMaxOutlineOfSize = 0.25f;  // the widest rim, as a part of the size
  static constexpr int kMaxReports = 16;

 private:
  // Pixel size it shows at, or 0 when it shows nothing (empty, transparent, too small or its rect
  // off the screen).
  int ShownSize(const UiElementState& state, ScreenSize screen) const;
  // Pixels of outline at `size` pixels, 0 for none.
  int RimPixels(const UiElementState& state, int size) const;
  void Report(bool changing);
  // Notes a change of `text` since the last call; whether it is changing.
  bool Changing();

  std::string cut_;       // the shown lines with the too long ones cut, reused
  std::string reported_;  // the text last added to the run summary
  std::string seen_;      // the text at the last call of Changing
  // Frames of the last two changes; far in the past until there were such changes.
  std::int64_t lastChange_ = -kSettleFrames * 2, changeBefore_ = -kSettleFrames * 4;
  bool seenAny_ = false;
  bool warnedCut_ = false;
  int reports_ = 0;
};

}  // namespace engine
