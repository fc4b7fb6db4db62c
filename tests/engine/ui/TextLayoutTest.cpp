// Which lines of a label are laid out: those that overlap the screen, in one pass over the text.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/TextLayout.h"

namespace {

using engine::CutLongLines;
using engine::LayOutVisibleLines;
using engine::Rect;
using engine::TextAlign;
using engine::TextRow;

// A line counts as shown when part of it lies between 0 and 20, and `top` is where the first shown
// line starts. In the middle case five lines make 50 px centred on 10, so the block starts at -15:
// the first line ends at -5 and is dropped, and the second starts there, which gives the expected
// -5.
TEST(TextLayout, KeepsTheLinesThatOverlapTheScreen) {
  // Lines of 10 px on a screen 20 px tall.
  const struct {
    const char* what;
    const char* text;
    TextRow row;
    Rect rect;
    const char* shown;
    float top;
  } cases[] = {
      {"all fit", "a\nb", TextRow::Upper, {0, 0, 50, 20}, "a\nb", 0},
      {"top lines", "a\nb\nc\nd", TextRow::Upper, {0, 0, 50, 20}, "a\nb", 0},
      {"one line partly above", "a\nb\nc\nd", TextRow::Upper, {0, -15, 50, 40}, "b\nc\nd", -5},
      {"bottom lines", "a\nb\nc\nd", TextRow::Lower, {0, 0, 50, 20}, "c\nd", 0},
      {"middle lines", "a\nb\nc\nd\ne", TextRow::Middle, {0, 0, 50, 20}, "b\nc\nd", -5},
      {"a final line break starts no line", "a\nb\n", TextRow::Lower, {0, 0, 50, 20}, "a\nb", 0},
      {"empty lines count", "\n\nc", TextRow::Upper, {0, 0, 50, 20}, "\n", 0},
      {"all below the screen", "a\nb", TextRow::Upper, {0, 25, 50, 20}, "", 0},
      {"all above the screen", "a\nb", TextRow::Lower, {0, -100, 50, 20}, "", 0},
      {"far off", "a\nb", TextRow::Upper, {0, -3e38f, 50, 20}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shown = LayOutVisibleLines(c.text, c.row, c.rect, 10, 20);
    EXPECT_EQ(shown.text, c.shown);
    // With nothing shown there is no first line to place, so the 0 in those rows is not compared.
    if (!shown.text.empty()) {
      EXPECT_FLOAT_EQ(shown.top, c.top);
    }
  }
}

// The break after 199999 starts no line, so there are 200,000 lines and the last 43 begin at
// 199957. They are 731 px tall against 720, which puts the top at -11.
TEST(TextLayout, AHugeLabelGivesAScreenfulAtItsEnd) {
  std::string text;
  for (int i = 0; i < 200'000; ++i) text += std::to_string(i) + "\n";
  const auto shown = LayOutVisibleLines(text, TextRow::Lower, {0, 0, 100, 720}, 17, 720);
  EXPECT_EQ(shown.text.substr(0, 7), "199957\n");  // ceil(720 / 17) = 43 lines
  EXPECT_EQ(shown.text.substr(shown.text.size() - 7), "\n199999");
  EXPECT_FLOAT_EQ(shown.top, 720.0f - 43 * 17);
}

// A centred line loses the same at both ends: 8 bytes cut to 4 drop 2 on each side. "abcñdef" is
// also 8 bytes; its last 4 would begin with the second byte of "ñ", so that byte goes too and 3
// remain.
TEST(TextLayout, ALineLongerThanTheScreenCanShowIsCutToWhatItsAlignmentKeepsInView) {
  // At most 4 bytes a line; "ñ" is two bytes, and a cut never splits one.
  const struct {
    const char* what;
    const char* lines;
    TextAlign align;
    const char* kept;
  } cases[] = {
      {"short lines stay", "abcd\nab", TextAlign::Left, "abcd\nab"},
      {"the start of a left line", "abcdefgh", TextAlign::Left, "abcd"},
      {"the middle of a centred line", "abcdefgh", TextAlign::Center, "cdef"},
      {"the end of a right line", "abcdefgh", TextAlign::Right, "efgh"},
      {"only the long line", "ab\nabcdefgh\n\nxy", TextAlign::Right, "ab\nefgh\n\nxy"},
      {"every long line", "abcdef\nghijkl", TextAlign::Left, "abcd\nghij"},
      {"no code point split at the start", "abcñdef", TextAlign::Right, "def"},
      {"no code point split at the end", "abcñdef", TextAlign::Left, "abc"},
  };
  std::string buffer;
  // The cases share one buffer, so what an earlier cut left in it must not show up in a later
  // result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string_view lines = c.lines;
    const std::string_view kept = CutLongLines(lines, c.align, 4, buffer);
    EXPECT_EQ(kept, c.kept);
    // Checked both ways: the result points into the input exactly when its text is unchanged.
    EXPECT_EQ(kept.data() == lines.data(), lines == c.kept) << "uncut text is not copied";
  }
}

}  // namespace
