// A label: UTF-8 text (a '\n' starts a line; lines do not wrap by themselves) at fontSize canvas
// units, placed in its rect by `alignment`. Every text shown (not transparent, its rect on the
// screen) is added once to the run summary's "ui_texts": on drawn frames as it is drawn, and on
// frames a headless run does not draw as it would have been. Only the lines that can be on the
// screen are rendered (TextLayout), so a label of any length draws in bounded time.
#pragma once

#include <string>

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

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;  // canvas units; the drawn size follows the canvas scale
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;

  void Draw(const UiDrawContext& context, const UiElementState& state) override;
  void NotDrawn(RenderSystem& render, const UiElementState& state, ScreenSize screen) override;

 private:
  // Pixel size it shows at, or 0 when it shows nothing (empty, transparent, too small or its rect
  // off the screen).
  int ShownSize(const UiElementState& state, ScreenSize screen) const;
  void Report();

  std::string reported_;  // the text last added to the run summary
};

}  // namespace engine
