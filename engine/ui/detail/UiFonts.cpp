/*
 * Opens each face at most once: Get stores either the font or a failure flag, and later calls
 * return the stored pointer without another attempt.
 */
#include "engine/ui/detail/UiFonts.h"

#include "engine/core/Log.h"

namespace engine {

Font* UiFonts::Get(SDL_Renderer* renderer, bool bold) {
  Face& face = bold ? bold_ : regular_;
  // The renderer matters only to the call that opens the face.
  if (face.font || face.failed) return face.font.get();
  try {
    face.font = std::make_unique<Font>(renderer, Font::Locate(bold ? Font::kBold : Font::kRegular));
  } catch (const std::exception& e) {
    face.failed = true;
    Log::Error("Interface labels in {} are not drawn: {}", bold ? "bold" : "regular", e.what());
  }
  return face.font.get();
}

}  // namespace engine
