/*
 * Opens each face on first request and keeps a small cache of outline fonts made from the same
 * font file. A failure is remembered, so later calls neither retry nor log again.
 */
#include "engine/ui/detail/UiFonts.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Font* UiFonts::Get(SDL_Renderer* renderer, bool bold, int outline) {
  Face& face = bold ? bold_ : regular_;
  if (!face.font && !face.failed) {
    try {
      face.font =
          std::make_unique<Font>(renderer, Font::Locate(bold ? Font::kBold : Font::kRegular));
    } catch (const std::exception& e) {
      face.failed = true;
      Log::Error("Interface labels in {} are not drawn: {}", bold ? "bold" : "regular", e.what());
    }
  }
  if (!face.font || outline <= 0) return face.font.get();
  auto it = std::find_if(outlines_.begin(), outlines_.end(), [&](const OutlineFont& o) {
    return o.bold == bold && o.outline == outline;
  });
  if (it == outlines_.end()) {
    // One flag covers both faces and every width: after a failure no new outline font is tried,
    // though cached ones are still returned.
    if (outlinesFailed_) return nullptr;
    std::unique_ptr<Font> made;
    try {
      made = std::make_unique<Font>(renderer, face.font->File(), outline);
    } catch (const std::exception& e) {
      outlinesFailed_ = true;  // the labels themselves still draw
      Log::Error("Outlines of interface labels are not drawn: {}", e.what());
      return nullptr;
    }
    if (outlines_.size() < kMaxOutlineFonts) {
      it = outlines_.insert(outlines_.end(), OutlineFont{bold, outline, nullptr, 0});
    } else {
      // The cache is full, so the entry with the smallest lastUse is replaced and its font
      // destroyed, which ends pointers handed out for it.
      it = std::min_element(outlines_.begin(), outlines_.end(),
                            [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
      *it = OutlineFont{bold, outline, nullptr, 0};
    }
    it->font = std::move(made);
  }
  it->lastUse = ++uses_;
  return it->font.get();
}

}  // namespace engine
