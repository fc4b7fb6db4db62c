// What the interface puts on the screen: fills, nine-slice sprites, canvas and hierarchy order,
// the overlay hook it draws through, labels with Spanish letters, and the texts it reports.
#include <algorithm>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/core/RunSummary.h"
#include "engine/core/data/LoadContext.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

// Loads small JSON scenes, renders them on a 320x180 screen and checks the result by sampling
// pixels at places worked out from the layout, or by comparing whole frames made in two ways. The
// usual path is LoadScene or LoadImage, then DrawFrame, then the image it returns; a change to a
// component shows up in the next DrawFrame. Texts are checked through the `ui_texts` list of
// RunSummary, and errors and warnings through the log, so most of those checks come after a frame
// has run.
class DrawTest : public UiTest {
 protected:
  // One 100x100 image in the middle of the screen (110..210, 40..140) with extra `fields`.
  void LoadImage(const std::string& fields) {
    // `fields` is pasted right after the colour, so it must be empty or start with a comma. A key
    // given twice, like the `color` of the nine-slice test, has to count with its later value:
    // under the green tint that sprite's red and blue would come out black.
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Image", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
        {"type": "Image", "color": [0, 1, 0, 1])" +
              fields + R"(}]}]}]})");
  }
  // Alpha is ignored and the limit for the sum is 120: pure green (255) is lit, while a faint edge
  // pixel such as (30, 30, 30), with a sum of 90, is not.
  static bool Lit(engine::Rgba8 c) { return c.r + c.g + c.b > 3 * 40; }
};

// The image spans x 110..210, so a horizontal fill of 0.5 ends at x = 160 and the probes at 155
// and 165 sit 5 px either side of that edge. The radial probes lie 25 px from the centre (160, 90)
// on both axes, in the middle of a quadrant: 0.25 clockwise lights just (185, 65), and 0.75 leaves
// just (135, 65) dark.
TEST_F(DrawTest, FillsShowTheirPartOfTheImage) {
  struct Probe {
    int x, y;
    bool lit;
  };
  struct Case {
    const char* name;
    std::string fields;
    std::vector<Probe> probes;
  };
  // Quadrant probes: top-left, top-right, bottom-right, bottom-left.
  const Case cases[] = {
      {"horizontal half",
       R"(, "fillAmount": 0.5)",
       {{120, 60, true}, {155, 120, true}, {165, 60, false}, {200, 120, false}}},
      {"radial quarter, clockwise from the top",
       R"(, "fillAmount": 0.25, "fillMethod": "Radial360")",
       {{135, 65, false}, {185, 65, true}, {185, 115, false}, {135, 115, false}}},
      {"radial quarter, counter-clockwise",
       R"(, "fillAmount": 0.25, "fillMethod": "Radial360", "fillClockwise": false)",
       {{135, 65, true}, {185, 65, false}, {185, 115, false}, {135, 115, false}}},
      {"radial three quarters of a tinted sprite",
       R"(, "fillAmount": 0.75, "fillMethod": "Radial360", "sprite": "ui_test/white")",
       {{135, 65, false}, {185, 65, true}, {185, 115, true}, {135, 115, true}}},
      {"empty", R"(, "fillAmount": 0)", {{120, 60, false}, {200, 120, false}}},
      {"above 1 is full",
       R"(, "fillAmount": 3, "fillMethod": "Radial360")",
       {{112, 42, true}, {208, 138, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadImage(c.fields);
    const engine::Image frame = DrawFrame();
    for (const auto& p : c.probes) {
      SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
      EXPECT_EQ(Lit(frame.At(p.x, p.y)), p.lit);
      if (p.lit) {
        EXPECT_TRUE(Near(frame.At(p.x, p.y), kGreen));  // the tint, not the sprite's white
      }
    }
  }
}

TEST_F(DrawTest, NineSliceSpritesKeepTheirBordersWhenStretched) {
  // "framed" is 12x12 with a 4-pixel red border; stretched to 100x100 the border stays 4 wide.
  LoadImage(R"(, "sprite": "ui_test/framed", "color": [1, 1, 1, 1])");
  // With the image at x 110..210 and y 40..140, (111, 41) is 1 px inside the top-left corner,
  // (112, 90) is 2 px into the left border, (208, 138) is 2 px from the bottom-right corner and
  // (108, 90) is 2 px outside.
  const engine::Image frame = DrawFrame();
  EXPECT_TRUE(Near(frame.At(111, 41), kRed));
  EXPECT_TRUE(Near(frame.At(112, 90), kRed));
  // This point is 8 px in from the left edge. An even stretch would widen the border to 4 * 100 /
  // 12, about 33 px, so the probe tells the two ways of drawing apart.
  EXPECT_TRUE(Near(frame.At(118, 90), kBlue));  // a plain stretch would still be red here
  EXPECT_TRUE(Near(frame.At(160, 90), kBlue));
  EXPECT_TRUE(Near(frame.At(208, 138), kRed));
  EXPECT_TRUE(Near(frame.At(108, 90), kBlack));
}

TEST_F(DrawTest, CanvasesDrawBySortingOrderAndChildrenOverTheirParents) {
  LoadScene(R"({"objects": [
    {"name": "High", "components": [{"type": "Canvas", "sortingOrder": 3}], "children": [
      {"name": "Red", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]}, {"type": "Image", "color": "#ff0000"}]}]},
    {"name": "Low", "components": [{"type": "Canvas", "sortingOrder": -2}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [200, 120]}, {"type": "Image", "color": "#0000ff"}],
       "children": [{"name": "Child", "components": [{"type": "RectTransform", "anchoredPosition": [-70, 0], "sizeDelta": [40, 40]},
                                                  {"type": "Image", "color": "#00ff00"}]}]}]}]})");
  // Red covers x 130..190, the panel x 60..260 and the child x 70..110. `High` comes first in the
  // scene, so drawing in file order would put the blue panel over red at (160, 90); drawing
  // parents last would hide green at (90, 90).
  engine::Image frame = DrawFrame();
  EXPECT_TRUE(Near(frame.At(160, 90), kRed));
  EXPECT_TRUE(Near(frame.At(90, 90), kGreen));
  EXPECT_TRUE(Near(frame.At(240, 90), kBlue));
  Object("High").GetComponent<engine::Canvas>()->SetEnabled(false);
  frame = DrawFrame();
  EXPECT_TRUE(Near(frame.At(160, 90), kBlue));
}

TEST_F(DrawTest, OverlaysDrawInTheirOrderUntilTheirSubscriptionEnds) {
  auto fill = [](engine::Color c) {
    // The colour is captured by value because the drawer runs later, during DrawFrame, when `fill`
    // has returned and its parameter is gone.
    return [c](engine::Renderer2D& r, engine::ScreenSize s) {
      r.FillRect({0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}, c);
    };
  };
  // Order 5 is added before order -1, so drawing in the order of adding would leave blue on top;
  // red shows that the number decides.
  engine::Subscription top = render().AddOverlay(5, fill({1, 0, 0, 1}));
  engine::Subscription below = render().AddOverlay(-1, fill({0, 0, 1, 1}));
  EXPECT_TRUE(Near(DrawFrame().At(10, 10), kRed));
  top.Reset();
  EXPECT_TRUE(Near(DrawFrame().At(10, 10), kBlue));
  // A drawer that takes itself away while drawing, and one that throws: the others still draw.
  engine::Subscription once;
  // `once` is declared before this line so that the drawer can refer to the subscription it is
  // stored in. Its Reset runs while the overlays are being drawn, which must not disturb the rest
  // of that pass.
  once = render().AddOverlay(7, [&once](engine::Renderer2D&, engine::ScreenSize) { once.Reset(); });
  engine::Subscription broken =
      render().AddOverlay(6, [](engine::Renderer2D&, engine::ScreenSize) -> void {
        throw std::runtime_error("overlay broke");
      });
  // The blue drawer at -1 is still subscribed and the other two paint nothing, so blue must
  // remain, and the exception must not leave DrawFrame.
  EXPECT_TRUE(Near(DrawFrame().At(10, 10), kBlue));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "overlay broke"));
}

TEST_F(DrawTest, ASpanishLabelDrawsItsLettersAndIsReported) {
  LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [260, 80]}, {"type": "Image", "color": "#203050"}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "¡Año niño!", "fontSize": 32, "alignment": "MiddleCenter", "bold": true,
        "color": [1, 0.9, 0.2, 1]}]}]}]}]})");
  const engine::Image frame = DrawFrame();
  frame.SavePng(OutputFolder() / "ui_spanish_label.png");
  // Glyph pixels (yellow) inside the panel, spread across its middle, none above or below it.
  int inside = 0, left = 1000, right = 0;
  // The loops cover exactly the 260x80 panel. With plain blending of (255, 230, 51) over (32, 48,
  // 80), red passes 200 once a glyph covers about three quarters of a pixel, so softer edges are
  // not counted.
  for (int y = 50; y < 130; ++y)
    for (int x = 30; x < 290; ++x)
      if (const engine::Rgba8 c = frame.At(x, y); c.r > 200 && c.g > 150 && c.b < 120) {
        inside++;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(inside, 300);
  // Without a matching pixel `left` stays 1000 and `right` stays 0, so both spread checks fail as
  // well.
  EXPECT_LT(left, 110);
  EXPECT_GT(right, 210);
  EXPECT_LT(std::abs((left + right) / 2 - 160), 8);  // centred
  EXPECT_TRUE(Near(frame.At(40, 60), {0x20, 0x30, 0x50, 255}));
  const auto& texts = engine::RunSummary::Data()["ui_texts"];
  EXPECT_NE(std::find(texts.begin(), texts.end(), "¡Año niño!"), texts.end());
}

// A label far longer than the screen draws exactly what its on-screen lines draw: only those are
// rendered, wherever the alignment puts the block of lines.
TEST_F(DrawTest, ALongLabelDrawsLikeItsLinesOnTheScreen) {
  // About 13 lines fill 180 px, so with 40 the cut end of the shorter text falls well outside the
  // screen.
  constexpr int kLines = 3000, kShown = 40;  // 40 lines of 14 px cover the 320x180 screen
  std::string all, first, last;
  for (int i = 0; i < kLines; ++i) {
    // The doubled backslash puts the JSON escape \n into the scene, since a raw line break inside
    // a JSON string is a parse error. The last line gets none: an empty line after it could shift
    // a block aligned to the bottom.
    const std::string line = "línea " + std::to_string(i) + (i + 1 < kLines ? "\\n" : "");
    all += line;
    if (i < kShown) first += line;
    if (i >= kLines - kShown) last += line;
  }
  auto frameOf = [this](const std::string& text, const char* alignment) {
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "fontSize": 12, "text": ")" +
              text + R"(", "alignment": ")" + alignment + R"("}]}]}]})");
    return DrawFrame();
  };
  for (const auto& [alignment, shown] : {std::pair{"UpperLeft", first}, {"LowerRight", last}}) {
    SCOPED_TRACE(alignment);
    const engine::Image full = frameOf(all, alignment), part = frameOf(shown, alignment);
    EXPECT_EQ(full.pixels, part.pixels);
    // Two black frames would be equal too; the count rules out that nothing was drawn.
    int lit = 0;
    for (int y = 0; y < full.height; ++y)
      for (int x = 0; x < full.width; ++x) lit += Lit(full.At(x, y));
    EXPECT_GT(lit, 500);
  }
}

// One line far wider than any screen costs what a screenful of it costs: it draws exactly as a
// shorter line cut to the same part, and one warning names the label.
TEST_F(DrawTest, ALineFarWiderThanTheScreenDrawsTheScreenfulItsAlignmentShows) {
  auto frameOf = [this](std::size_t length, const char* alignment) {
    std::string text;
    // One digit is added per turn, so the text ends up exactly `length` bytes long.
    for (std::size_t i = 0; text.size() < length; ++i) text += std::to_string(i % 10);
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "fontSize": 12, "text": ")" +
              text + R"(", "alignment": ")" + alignment + R"("}]}]}]})");
    return DrawFrame();
  };
  for (const char* alignment : {"MiddleLeft", "MiddleCenter", "MiddleRight"}) {
    SCOPED_TRACE(alignment);
    log.Clear();
    // 2,000,000 and 2,000 bytes of "0123456789..." keep the same screenful at each alignment.
    const engine::Image huge = frameOf(2'000'000, alignment);
    // Counted after the Clear and before the shorter label is loaded, so the single warning
    // belongs to the huge one.
    EXPECT_EQ(log.CountOf(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "'Canvas/Label'"));
    const engine::Image shorter = frameOf(2'000, alignment);
    EXPECT_EQ(huge.pixels, shorter.pixels);
    int lit = 0;
    for (int x = 0; x < huge.width; ++x) lit += Lit(huge.At(x, huge.height / 2));
    EXPECT_GT(lit, huge.width / 10) << "the line crosses the screen";
  }
}

TEST_F(DrawTest, OnlyLabelsThatAreSeenAreReported) {
  LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Shown", "components": [{"type": "Text", "text": "visto en pantalla"}]},
    {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "Text", "text": "transparente"}]},
    {"name": "Away", "components": [{"type": "RectTransform", "anchoredPosition": [0, -800]},
                                    {"type": "Text", "text": "fuera de la pantalla"}]},
    {"name": "Shrunk", "scale": [0, 0, 1], "components": [{"type": "Text", "text": "sin escala"}]},
    {"name": "Off", "active": false, "components": [{"type": "Text", "text": "inactivo"}]}]}]})");
  DrawFrame();
  const auto& texts = engine::RunSummary::Data()["ui_texts"];
  // The lambda searches through the reference anew at each call, so the last check sees what the
  // second frame reported. `texts` must therefore stay valid from one frame to the next.
  auto has = [&](const char* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("visto en pantalla"));
  for (const char* hidden : {"transparente", "fuera de la pantalla", "sin escala", "inactivo"})
    EXPECT_FALSE(has(hidden)) << hidden;
  Object("Canvas/Shown").GetComponent<engine::Text>()->text = "cambiado";
  DrawFrame();
  EXPECT_TRUE(has("cambiado"));
}

// A running score is drawn on every frame it changes, where its settled look will be; the run
// summary gets its first values and, once it settles, its last, not every value in between.
TEST_F(DrawTest, ALabelThatKeepsChangingIsDrawnAndReportedOnceSettled) {
  LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Score", "components": [{"type": "Text", "text": "0 MTS", "fontSize": 24}]}]}]})");
  engine::Text& score = *Object("Canvas/Score").GetComponent<engine::Text>();
  // Returns the first and last column holding a pixel with red above 128. A frame without ink
  // gives {width, -1}, whose negative spread fails the check for more than 40 columns.
  const auto inkColumns = [](const engine::Image& frame) {
    int left = frame.width, right = -1;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (frame.At(x, y).r > 128) left = std::min(left, x), right = std::max(right, x);
    return std::pair{left, right};
  };
  const auto value = [](int i) { return std::to_string(i * 111) + " MTS"; };
  DrawFrame();
  engine::Image frame;
  const int last = engine::Text::kMaxReports + 4;
  for (int i = 1; i <= last; ++i) {
    score.text = value(i);
    frame = DrawFrame();
  }
  const auto running = inkColumns(frame);  // drawn glyph by glyph
  const auto& texts = engine::RunSummary::Data()["ui_texts"];
  auto has = [&](const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  EXPECT_TRUE(has("0 MTS"));
  // "0 MTS" from the first frame uses one of the kMaxReports reports, and values 1 to kMaxReports
  // - 1 use the rest. So value(kMaxReports) is the first one left out.
  EXPECT_TRUE(has(value(engine::Text::kMaxReports - 1)));
  EXPECT_FALSE(has(value(engine::Text::kMaxReports)));
  EXPECT_FALSE(has(value(last)));
  // The text stays the same from here on; after kSettleFrames such frames the last value must be
  // reported even though the limit was reached.
  for (int i = 0; i < engine::Text::kSettleFrames; ++i) frame = DrawFrame();
  EXPECT_TRUE(has(value(last)));
  const auto settled = inkColumns(frame);
  EXPECT_GT(running.second - running.first, 40);
  EXPECT_LE(std::abs(running.first - settled.first), 1);
  EXPECT_LE(std::abs(running.second - settled.second), 1);
}

// An outline rings the glyphs by its width on every side, at every alignment, whether the label
// is drawn whole or (while it keeps changing) glyph by glyph, and leaves the glyphs' own pixels to
// the fill; at 0 nothing of it is drawn.
TEST_F(DrawTest, AnOutlineRingsTheGlyphsByItsWidthAndIsNotDrawnWhenOff) {
  struct Box {
    int left = 1000, top = 1000, right = -1, bottom = -1, count = 0;
    void Add(int x, int y) {
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
      ++count;
    }
  };
  struct Ink {
    Box white, red;
  };
  const auto inkOf = [](const engine::Image& frame) {
    Ink ink;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const engine::Rgba8 c = frame.At(x, y);
        if (c.r > 200 && c.g > 200 && c.b > 200) ink.white.Add(x, y);
        // Grey edge pixels of white text, such as (100, 100, 100), fail the half-of-red test, and
        // pink ones such as (255, 180, 180) match neither kind. Plain white text therefore counts
        // no red at all.
        if (c.r > 60 && c.g < c.r / 2 && c.b < c.r / 2) ink.red.Add(x, y);
      }
    return ink;
  };
  // "H1" at 40 px, white, red rim of `outline` (the second text too, when `changing`).
  const auto draw = [&](const char* alignment, const std::string& rim, bool changing) {
    // The label's rect leaves 20 px free on each side of the screen, so a 3 px rim is not cut off
    // at the corner alignments. `rim` follows the closing quote of the alignment and must be empty
    // or start with a comma.
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
        {"type": "Text", "text": "H0", "fontSize": 40, "bold": true, "alignment": ")" +
              std::string(alignment) + "\"" + rim + "}]}]}]}");
    engine::Text& label = *Object("Canvas/Label").GetComponent<engine::Text>();
    engine::Image frame = DrawFrame();
    // When `changing`, the label goes H0, H1, H2, H1 and differs at each frame; otherwise it stays
    // H1 for the last three. Both end on H1, so the frames compared show the same glyphs.
    for (const char* next : {"H1", changing ? "H2" : "H1", "H1"}) {
      label.text = next;
      frame = DrawFrame();
    }
    return frame;
  };
  // Must equal the 3 written in the `outline` field below, because the box checks are worked out
  // from it.
  constexpr int kRim = 3;
  const std::string red = R"(, "outlineColor": [1, 0, 0, 1])";
  for (const char* alignment : {"UpperLeft", "MiddleCenter", "LowerRight"}) {
    for (const bool changing : {false, true}) {
      SCOPED_TRACE(testing::Message() << alignment << (changing ? ", changing" : ", settled"));
      const engine::Image plain = draw(alignment, "", changing);
      const engine::Image off = draw(alignment, R"(, "outline": 0)" + red, changing);
      EXPECT_EQ(off.pixels, plain.pixels);
      EXPECT_EQ(inkOf(off).red.count, 0);
      const engine::Image ringed = draw(alignment, R"(, "outline": 3)" + red, changing);
      ringed.SavePng(OutputFolder() / (std::string("ui_outline_") + alignment + ".png"));
      const Ink without = inkOf(plain), with = inkOf(ringed);
      // Ends the test if the label was not drawn, because the checks below would then work with
      // the 1000 and -1 that an empty box starts with.
      ASSERT_GT(without.white.count, 200);
      EXPECT_NEAR(with.white.count, without.white.count, without.white.count / 20);
      // If the plain glyphs start at x = 100, the red must start at 97, give or take 1.
      EXPECT_NEAR(with.red.left, without.white.left - kRim, 1);
      EXPECT_NEAR(with.red.right, without.white.right + kRim, 1);
      EXPECT_NEAR(with.red.top, without.white.top - kRim, 1);
      EXPECT_NEAR(with.red.bottom, without.white.bottom + kRim, 1);
      // A rim all round: more red than a thin line around the two glyphs' boxes would hold.
      EXPECT_GT(with.red.count, 2 * kRim * (without.white.bottom - without.white.top));
    }
  }
}

TEST_F(DrawTest, FramesAHeadlessRunDoesNotDrawStillReportTextsAndBadSprites) {
  render().SetDrawOnDemand(true);
  LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [{"type": "Text", "text": "sin dibujar"}]},
    {"name": "Hidden", "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "Text", "text": "sin dibujar ni ver"}]},
    {"name": "Icon", "components": [{"type": "Image", "sprite": "ui_test/nothing"}]}]}]})");
  // Step asks for no picture, unlike DrawFrame, so the reports below have to come from running the
  // frame.
  Step(3);
  const auto& texts = engine::RunSummary::Data()["ui_texts"];
  EXPECT_NE(std::find(texts.begin(), texts.end(), "sin dibujar"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "sin dibujar ni ver"), texts.end());
  // Three frames meet the same missing sprite, yet one error is expected: the message must not
  // repeat per frame.
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Image on 'Canvas/Icon'"));
}

TEST_F(DrawTest, BadInterfaceDataNamesTheFileTheObjectAndTheField) {
  try {
    LoadImage(R"(, "fillMethod": "Diagonal")");
    // Reached when loading did not throw. FAIL records the failure and returns, and an exception
    // other than LoadError would pass the catch and fail the test too.
    FAIL() << "the scene loaded";
  } catch (const engine::LoadError& e) {
    const std::string what = e.what();
    for (const char* part : {"UiTestScene", "Canvas/Image", "fillMethod", "Diagonal"})
      EXPECT_NE(what.find(part), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace ui_test
