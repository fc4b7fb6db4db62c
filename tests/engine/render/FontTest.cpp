/*
 * Renders text with real fonts and judges it by texture widths, by pixels read back from a
 * headless screen, and by the identity of cached textures. The drawing tests put white text on
 * black, so one colour channel is enough to tell ink from background. Pixels are captured before
 * the frame ends. The file tests cover how a font is found and how a bad one is reported, and they
 * expect the DejaVu fonts in the system folder.
 */
#include <string>

#include <SDL_ttf.h>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenCapture.h"

namespace {

using engine::Font;
using render_test::EnvVar;

class FontTest : public render_test::RenderTest {
 protected:
  // The ink of one drawing: how many pixels are lit and their average row. Rows count downwards,
  // so a smaller `meanY` is higher on the screen; it stays 0 when nothing was drawn.
  struct Ink {
    int count = 0;
    double meanY = 0;
  };
  // Draws `text` alone and measures its white pixels.
  Ink Measure(Font& font, const std::string& text, int size) {
    renderer_.BeginFrame(engine::Color::black());
    renderer_.DrawText(font, text, size, {20, 20}, engine::Color::white());
    const engine::Image& frame = capture_.Read(display_.Renderer());
    renderer_.EndFrame();
    Ink ink;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (frame.At(x, y).r > 128) ink.count++, ink.meanY += y;
    // Dividing only when there is ink keeps a blank drawing from giving a NaN, which would fail
    // comparisons without saying why.
    if (ink.count) ink.meanY /= ink.count;
    return ink;
  }
  engine::ScreenCapture capture_;
};

// Decoded as UTF-8, each Spanish letter is one glyph of about its plain letter's width (decoded
// byte by byte, "ñ" would be two glyphs) with ink of its own.
TEST_F(FontTest, SpanishLettersRenderAsTheirOwnGlyphs) {
  Font font(display_.Renderer(), Font::Locate(Font::kRegular));
  struct Case {
    const char* spanish;
    const char* plain;
  } cases[] = {{"ñ", "n"}, {"Ñ", "N"}, {"á", "a"}, {"é", "e"},
               {"ó", "o"}, {"¡", "!"}, {"¿", "?"}, {"¡Año niño!", "!Ano nino!"}};
  for (const Case& c : cases) {
    const int spanish = font.Render(c.spanish, 40)->Width();
    const int plain = font.Render(c.plain, 40)->Width();
    EXPECT_NEAR(spanish, plain, 3) << c.spanish << " against " << c.plain;
  }
  const Ink n = Measure(font, "n", 40), enye = Measure(font, "ñ", 40);
  EXPECT_GT(enye.count, n.count + 20) << "the tilde";
  // The tilde adds ink above the "n", which pulls the average row up, to a smaller number.
  EXPECT_LT(enye.meanY, n.meanY) << "sits above the letter";
  const Ink bang = Measure(font, "!", 40), inverted = Measure(font, "¡", 40);
  EXPECT_GT(inverted.meanY, bang.meanY + 3) << "the inverted mark hangs below the line";
}

TEST_F(FontTest, AlignmentPlacesTheTextAboutItsAnchor) {
  Font font(display_.Renderer(), Font::Locate(Font::kRegular));
  // The expected left edges come from the rendered width, with the same whole-number halving for
  // the centred case. A width of 81, for example, would start at 160 - 40 = 120.
  const int width = font.Render("Zandrel", 24)->Width();
  struct Case {
    engine::TextAlign align;
    int left;
  } cases[] = {{engine::TextAlign::Left, 160},
               {engine::TextAlign::Center, 160 - width / 2},
               {engine::TextAlign::Right, 160 - width}};
  for (const Case& c : cases) {
    renderer_.BeginFrame(engine::Color::black());
    renderer_.DrawText(font, "Zandrel", 24, {160, 50}, engine::Color::white(), c.align);
    const engine::Image& frame = capture_.Read(display_.Renderer());
    renderer_.EndFrame();
    // Starting from impossible edges makes a blank drawing fail: `minX` would stay at the frame's
    // width, far beyond the 3 pixels allowed for the blank margin before the first glyph.
    int minX = frame.width, maxX = -1;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (frame.At(x, y).r > 100) minX = std::min(minX, x), maxX = std::max(maxX, x);
    EXPECT_GE(minX, c.left) << static_cast<int>(c.align);
    EXPECT_LE(minX, c.left + 3) << static_cast<int>(c.align);
    EXPECT_LE(maxX, c.left + width) << static_cast<int>(c.align);
  }
}

// A label drawn every frame is rendered once; the cache stays bounded however many strings pass.
TEST_F(FontTest, SteadyLabelsAreNotRenderedAgainAndTheCacheIsBounded) {
  Font font(display_.Renderer(), Font::Locate(Font::kRegular));
  const engine::Texture* score = font.Render("SCORE", 20);
  // Going 40 strings past the limit forces evictions. "SCORE" is asked for again after each new
  // string, so it stays recently used and must keep its texture while older strings make room.
  for (std::size_t i = 0; i < Font::kMaxCachedStrings + 40; ++i) {
    font.Render(std::to_string(i), 20);
    ASSERT_EQ(font.Render("SCORE", 20), score) << "after " << i << " other strings";
  }
  EXPECT_EQ(font.CachedStrings(), Font::kMaxCachedStrings);
  EXPECT_NE(font.Render("SCORE", 21), score) << "another size is another texture";
  // Empty text gives null rather than an empty texture, so a caller must check before using the
  // result.
  EXPECT_EQ(font.Render("", 20), nullptr);
  // Sizes just outside 1 to kMaxSize are refused with an exception, whereas damaged text is still
  // drawn.
  EXPECT_THROW(font.Render("x", 0), std::invalid_argument);
  EXPECT_THROW(font.Render("x", Font::kMaxSize + 1), std::invalid_argument);
  EXPECT_NE(font.Render("bad \xC3 utf-8 \xFF", 20), nullptr) << "damaged UTF-8 still draws";
}

// Glyph by glyph (a label that changes every frame) a text looks as its whole texture does: the
// same place and size, and the same pixels but for the smoothing where glyphs touch.
TEST_F(FontTest, GlyphByGlyphLooksAsTheWholeText) {
  Font font(display_.Renderer(), Font::Locate(Font::kBold));
  struct Case {
    const char* text;
    engine::TextAlign align;
    float x;
  } cases[] = {
      {"1250 MTS", engine::TextAlign::Left, 10},
      {"¡Año niño! 0.75", engine::TextAlign::Center, 160},
      {"MEJOR\n1250 MTS", engine::TextAlign::Right, 300},
      {"bad \xff\xc3 bytes", engine::TextAlign::Left, 10},
  };
  // Draws one case either glyph by glyph or as a whole, with the same size, anchor and alignment,
  // so that any difference comes from the method alone.
  const auto draw = [&](const Case& c, bool glyphs) {
    renderer_.BeginFrame(engine::Color::black());
    if (glyphs)
      renderer_.DrawGlyphs(font, c.text, 24, {c.x, 20}, engine::Color::white(), c.align);
    else
      renderer_.DrawText(font, c.text, 24, {c.x, 20}, engine::Color::white(), c.align);
    // Taken as a copy, because two pictures from the same `capture_` are compared and the second
    // read must not replace the first.
    engine::Image image = capture_.Read(display_.Renderer());
    renderer_.EndFrame();
    return image;
  };
  for (const Case& c : cases) {
    const engine::Image whole = draw(c, false), glyphs = draw(c, true);
    int ink = 0, differ = 0;
    for (int y = 0; y < whole.height; ++y)
      for (int x = 0; x < whole.width; ++x) {
        const int a = whole.At(x, y).r, b = glyphs.At(x, y).r;
        ink += a > 128;
        differ += std::abs(a - b) > 48;
      }
    // Without a minimum of ink, two blank pictures would count as equal.
    EXPECT_GT(ink, 200) << c.text;
    // One pixel in a hundred may differ, rounded down: 1250 pixels of ink allow 12. A shift of the
    // whole text would change far more along the edges of the letters.
    EXPECT_LE(differ, ink / 100) << c.text << ": " << differ << " of " << ink;
  }
}

TEST(FontFileTest, LocateTriesTheOverrideFolderFirstAndNamesEveryPathTried) {
  {
    // The inner block ends this override before the next one is set, so each part starts from the
    // original environment.
    EnvVar dir("ZANDREL_FONT_DIR", "/nonexistent-fonts");
    try {
      Font::Locate("NoSuchFace.ttf");
      FAIL() << "found a font that does not exist";
    } catch (const engine::LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("/nonexistent-fonts/NoSuchFace.ttf"), std::string::npos) << what;
      EXPECT_NE(what.find("/usr/share/fonts/truetype/dejavu/NoSuchFace.ttf"), std::string::npos)
          << what;
      EXPECT_NE(what.find("fonts-dejavu-core"), std::string::npos) << what;
    }
    EXPECT_EQ(Font::Locate(Font::kRegular), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
        << "falls back";
  }
  // This spelling leads to the same folder as the system path but reads differently, so the
  // returned string shows that the override was used and not the fallback.
  EnvVar dir("ZANDREL_FONT_DIR", "/usr/share/fonts/truetype/dejavu/../dejavu");
  EXPECT_EQ(Font::Locate(Font::kBold),
            "/usr/share/fonts/truetype/dejavu/../dejavu/DejaVuSans-Bold.ttf");
}

class FontErrorTest : public render_test::RenderTest {};

TEST_F(FontErrorTest, MissingOrDamagedFontFilesAreNamed) {
  render_test::WriteText(folder_ / "broken.ttf", "not a font at all");
  struct Case {
    std::filesystem::path file;
    const char* words;
  } cases[] = {{folder_ / "missing.ttf", "not found"},
               {folder_ / "broken.ttf", "cannot open font"}};
  for (const Case& c : cases) {
    try {
      Font font(display_.Renderer(), c.file);
      ADD_FAILURE() << "opened " << c.file;
    } catch (const engine::LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.words), std::string::npos) << what;
    }
  }
  // SDL_ttf counts its starts, so 0 means that both failed constructors undid their own. This
  // holds only while no other Font is open.
  EXPECT_EQ(TTF_WasInit(), 0) << "a failed open gives SDL_ttf back";
}

}  // namespace
