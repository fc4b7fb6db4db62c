/*
 * Reduces a label to what the screen can show, first by height in LayOutVisibleLines, then by
 * width in CutLongLines. Both return views, and text is copied only when a line is cut, so the
 * label and the buffer must outlive the result.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

VisibleLines LayOutVisibleLines(std::string_view text, TextRow row, const Rect& rect,
                                int lineHeight, int screenHeight) {
  if (text.empty() || lineHeight < 1) return {};
  const std::string_view body = text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
  const auto lines = static_cast<double>(std::count(body.begin(), body.end(), '\n') + 1);
  const double h = lineHeight;
  const auto blockHeight = static_cast<float>(lines * h);
  const float blockTop = row == TextRow::Upper    ? rect.y
                         : row == TextRow::Middle ? rect.y + (rect.height - blockHeight) * 0.5f
                                                  : rect.yMax() - blockHeight;
  // Line numbers in doubles, so that a far-off rect cannot overflow them.
  const double first = std::clamp(std::floor(-blockTop / h), 0.0, lines);
  const double last = std::clamp(std::ceil((screenHeight - blockTop) / h), first, lines);
  // Written as a negation so that a NaN from the rect also stops here, before the casts to size_t.
  if (!(last > first)) return {};
  // One pass: find where the first visible line starts and where the last one ends.
  std::size_t begin = 0, line = 0;
  const auto firstLine = static_cast<std::size_t>(first), endLine = static_cast<std::size_t>(last);
  // first is below the line count, so every skipped line has a '\n' after it and find cannot fail.
  for (; line < firstLine; ++line) begin = body.find('\n', begin) + 1;
  std::size_t end = begin;
  for (; line < endLine; ++line) {
    end = body.find('\n', end);
    if (end == std::string_view::npos) {
      end = body.size();
      break;
    }
    // Steps over the '\n' only between visible lines, so the result does not end with the last
    // line's break.
    if (line + 1 < endLine) ++end;
  }
  return {body.substr(begin, end - begin), blockTop + static_cast<float>(first * h)};
}

namespace {

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view CutLongLines(std::string_view lines, TextAlign align, std::size_t maxLineBytes,
                              std::string& buffer) {
  bool cut = false;
  buffer.clear();
  // The <= lets an empty last line through, and begin = end + 1 then ends the loop.
  for (std::size_t begin = 0; begin <= lines.size();) {
    std::size_t end = lines.find('\n', begin);
    if (end == std::string_view::npos) end = lines.size();
    std::string_view line = lines.substr(begin, end - begin);
    if (line.size() > maxLineBytes) {
      if (!cut) buffer.assign(lines.substr(0, begin));  // the lines before were whole
      cut = true;
      // Ten bytes with a limit of 4, centred: excess 6, from 3, to 7.
      const std::size_t excess = line.size() - maxLineBytes;
      std::size_t from = align == TextAlign::Left     ? 0
                         : align == TextAlign::Center ? excess / 2
                                                      : excess;
      // Both ends then move inwards off continuation bytes, so the part never exceeds the limit or
      // splits a code point.
      std::size_t to = from + maxLineBytes;
      while (from > 0 && from < line.size() && ContinuationByte(line[from])) ++from;
      while (to < line.size() && to > from && ContinuationByte(line[to])) --to;
      line = line.substr(from, to - from);
    }
    if (cut) {
      buffer.append(line);
      if (end < lines.size()) buffer.push_back('\n');
    }
    begin = end + 1;
  }
  return cut ? std::string_view(buffer) : lines;
}

}  // namespace engine
