// A typeface file drawn at any pixel size, UTF-8 text. Rendered strings are kept as white textures
// keyed by (text, size, alignment) and tinted when drawn, so a label that does not change costs
// no rendering and no allocation per frame; the least recently used strings are dropped past
// kMaxCachedStrings. Belongs to the renderer that made it. Main thread only.
//
// An addition: a font made with an outline of N pixels draws every glyph's rim, N pixels wide,
// instead of the glyph: drawn at the same position and alignment under the plain font's text, it
// rings it (its textures are 2N pixels wider and taller and start N pixels up and left).
//
// The game's faces come from Debian's fonts-dejavu-core, found at run time (Locate).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/SdlTypes.h"
#include "engine/render/Texture.h"

namespace engine {

// Horizontal placement of a text about its anchor, also between the lines of a multi-line text.
enum class TextAlign { Left, Center, Right };

class Font {
 public:
  static constexpr const char* kRegular = "DejaVuSans.ttf";
  static constexpr const char* kBold = "DejaVuSans-Bold.ttf";
  static constexpr std::size_t kMaxCachedStrings = 256;
  static constexpr int kMaxSize = 1024;   // pixels
  static constexpr int kMaxOutline = 64;  // pixels

  // Folders searched, in order: $ZANDREL_FONT_DIR when set, then the system's font folders.
  static std::vector<std::filesystem::path> SearchFolders();
  // The first folder holding `fileName`. Throws LoadError listing every path tried.
  static std::filesystem::path Locate(std::string_view fileName);

  // Opens the file. Throws LoadError naming it when it is missing or not a font, and
  // std::invalid_argument for an outline outside 0..kMaxOutline.
  Font(SDL_Renderer* renderer, std::filesystem::path file, int outline = 0);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The texture of `text` at `size` pixels (white on transparent; '\n' starts a line), rendered on
  // first use. Null for an empty text. Throws std::invalid_argument for a size outside
  // 1..kMaxSize and std::runtime_error naming the font when rendering fails. The pointer stays
  // valid until kMaxCachedStrings other strings have been rendered.
  const Texture* Render(std::string_view text, int size, TextAlign align = TextAlign::Left);
  // Height of one line at `size`, in pixels.
  int LineHeight(int size);

  // Where each glyph of a text goes, for drawing it glyph by glyph (a label that changes every
  // frame, such as a running score): each glyph is rendered once per size, so a new text renders
  // nothing and allocates nothing. Laid out as Render lays out its texture (no kerning, lines at
  // the line skip, aligned within the widest line), so the two look alike but for the smoothing
  // where glyphs touch. Valid until the next Layout; throws as Render does.
  struct PlacedGlyph {
    const Texture* texture;
    int x, y;  // pixels from the text's top-left
  };
  struct GlyphRun {
    int width = 0, height = 0;  // pixels, as Render's texture would be
    const std::vector<PlacedGlyph>* glyphs = nullptr;
  };
  GlyphRun Layout(std::string_view text, int size, TextAlign align = TextAlign::Left);

  const std::filesystem::path& File() const { return file_; }
  int Outline() const { return outline_; }  // pixels
  std::size_t CachedStrings() const { return cache_.size(); }

 private:
  struct Key {
    int size;
    TextAlign align;
    std::string text;
  };
  struct KeyView {
    int size;
    TextAlign align;
    std::string_view text;
  };
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.size != b.size) return a.size < b.size;
      if (a.align != b.align) return a.align < b.align;
      return std::string_view(a.text) < std::string_view(b.text);
    }
  };
  struct Entry {
    Texture texture;
    std::uint64_t lastUse = 0;
  };

  struct Glyph {
    Texture texture;  // empty for a glyph with nothing to draw (a space)
    int left = 0;     // where its texture starts against the pen, pixels
    int advance = 0;
  };

  TTF_Font* Face(int size);
  void EvictOldest();
  const Glyph& GlyphOf(TTF_Font* face, int size, std::uint32_t codepoint);

  static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;  // fonts take a few MB

  SDL_Renderer* renderer_;
  std::filesystem::path file_;
  int outline_;
  std::vector<std::uint8_t> bytes_;  // the file, which every face reads from while it is open
  std::map<int, TTF_Font*> faces_;
  std::map<Key, Entry, KeyLess> cache_;
  std::uint64_t uses_ = 0;
  std::map<std::pair<int, std::uint32_t>, Glyph> glyphs_;  // by size and code point
  std::vector<PlacedGlyph> layout_;                        // the last Layout, reused
  std::vector<std::pair<std::size_t, int>> lines_;         // per line: first glyph, width
};

}  // namespace engine
