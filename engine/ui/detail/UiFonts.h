// The interface's two faces (regular and bold DejaVu Sans), opened on first use for the renderer
// that draws them, and (an addition) their outline fonts, one per outline width in use: the few
// most recently used are kept. A face that cannot be opened is reported once and its labels are
// skipped. Must not outlive that renderer (the interface's drawer, which the render system owns,
// holds it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/SdlTypes.h"

namespace engine {

class UiFonts {
 public:
  // Outline widths kept at once; a resized window brings new ones and drops the oldest.
  static constexpr std::size_t kMaxOutlineFonts = 4;

  // Null when the face is unavailable (logged at the first failure). With `outline` pixels above
  // 0, the face's outline font; the pointer is valid until the next Get with another outline.
  Font* Get(SDL_Renderer* renderer, bool bold, int outline = 0);

 private:
  struct Face {
    std::unique_ptr<Font> font;
    bool failed = false;
  };
  struct OutlineFont {
    bool bold;
    int outline;
    std::unique_ptr<Font> font;
    std::uint64_t lastUse;
  };
  Face regular_, bold_;
  std::vector<OutlineFont> outlines_;
  std::uint64_t uses_ = 0;
  bool outlinesFailed_ = false;
};

}  // namespace engine
