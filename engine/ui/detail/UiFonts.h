// The interface's two faces (regular and bold DejaVu Sans), opened on first use for the renderer
// that draws them. A face that cannot be opened is reported once and its labels are skipped.
// Must not outlive that renderer (the interface's drawer, which the render system owns, holds it).
#pragma once

#include <memory>

#include "engine/render/Font.h"
#include "engine/render/SdlTypes.h"

namespace engine {

class UiFonts {
 public:
  // Null when the face is unavailable (logged at the first failure).
  Font* Get(SDL_Renderer* renderer, bool bold);

 private:
  struct Face {
    std::unique_ptr<Font> font;
    bool failed = false;
  };
  Face regular_, bold_;
};

}  // namespace engine
