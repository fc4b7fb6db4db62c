// Which lines of a label can be on the screen. Only those are rendered, so a label of any length
// costs one pass over its text and at most a screenful of lines to draw; a line too long for any
// screen is cut to the part its alignment shows (CutLongLines), so it costs at most a screen's
// width of glyphs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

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

// The most of one line a screen `screenWidth` pixels wide can show, with a pixel or more a glyph
// and four bytes at most a code point.
inline std::size_t MaxLineBytes(int screenWidth) {
  return 4 * static_cast<std::size_t>(screenWidth > 1 ? screenWidth : 1);
}

// `lines` with every line longer than `maxLineBytes` cut to the part that `align` keeps in view
// (its start, middle or end), at code point boundaries. Returns `lines` itself when no line is
// that long, else a view of `buffer`, which holds the cut text (reused from call to call).
std::string_view CutLongLines(std::string_view lines, TextAlign align, std::size_t maxLineBytes,
                              std::string& buffer);

}  // namespace engine
