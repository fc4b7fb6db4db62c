/*
 * Shortens a long text to its head and tail around a marker, moving both cuts off UTF-8
 * continuation bytes.
 */
#include "engine/core/ShownPath.h"

namespace engine {
namespace {

constexpr std::string_view kCut = "...";

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string ShownPath(std::string_view path) {
  if (path.size() <= kMaxShownPath) return std::string(path);
  // (240 - 3) / 2 is 118, so at most 118 + 3 + 118 = 239 bytes come out.
  const std::size_t keep = (kMaxShownPath - kCut.size()) / 2;
  std::size_t headEnd = keep;
  while (headEnd > 0 && Continuation(path[headEnd])) --headEnd;
  std::size_t tailStart = path.size() - keep;
  while (tailStart < path.size() && Continuation(path[tailStart])) ++tailStart;
  std::string out(path.substr(0, headEnd));
  out += kCut;
  out += path.substr(tailStart);
  return out;
}

}  // namespace engine
