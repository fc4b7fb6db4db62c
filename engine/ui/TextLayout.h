// Which lines of a label can be on the screen. Only those are rendered, so a label of any length
// costs one pass over its text and at most a screenful of lines to draw.
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class TextRow { Upper, Middle, Lower };

struct VisibleLines {
  std::string_view text;  // whole lines of the label, '\n' between them; empty when none shows
  float top = 0;          // screen y of the first of them
};

// The lines of `text` (a '\n' starts a line; one at the very end starts none) placed in `rect`
// by `row`, `lineHeight` pixels each, that overlap a screen `screenHeight` pixels tall.
VisibleLines LayOutVisibleLines(std::string_view text, TextRow row, const Rect& rect,
                                int lineHeight, int screenHeight);

}  // namespace engine
