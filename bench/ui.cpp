// One frame of a game's interface through the world at 1334x750: a HUD of labels (one of them a
// steady score), a health bar, round buttons and a window panel with a title and two buttons.
// Arg 0: headless and not drawn (the interface is still walked, to check what it would show);
// 1: drawn on every frame. Steady frames should allocate nothing (allocs_per_iter).
// Also laying out a label with many lines (Arg: lines) on a 1280x720 screen: one pass finds the
// lines that can be seen, and only those go to the font (whose texture of them is cached after the
// first frame), so the cost grows linearly with the text; and one line far wider than the screen
// (BM_WideLine), whose cost is bounded by the screen's width.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiImage.h"
#include "support/Counters.h"

namespace {

using engine::Vector2;

// One point serves as both anchors and as the pivot, so `at` is the offset from that point of the
// parent to the same point of the element: with {0, 1} and {24, -24} the Score's own corner sits
// 24 units in from the canvas corner on both axes.
engine::GameObject& Element(engine::World& world, engine::GameObject& parent, const char* name,
                            Vector2 anchor, Vector2 size, Vector2 at) {
  engine::GameObject& o = world.CreateGameObject(name, &parent.transform());
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
  rect.sizeDelta = size;
  rect.anchoredPosition = at;
  return o;
}

engine::Text& Label(engine::GameObject& o, const char* text, int size) {
  auto& label = o.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.bold = true;
  label.alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

// Parents are created before their children, because Element needs the parent's transform at
// creation. The sizes below are in units of the 1280x720 reference, not in pixels of the display.
void Build(engine::World& world) {
  engine::GameObject& camera = world.CreateGameObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>();
  engine::GameObject& canvas = world.CreateGameObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {1280, 720};
  // The display's two ratios to the reference nearly agree, 1334 / 1280 = 1.042 and 750 / 720 =
  // 1.042, so the weight between width and height hardly changes the scale here.
  scaler.matchWidthOrHeight = 0.5f;
  Label(Element(world, canvas, "Score", {0, 1}, {400, 60}, {24, -24}), "1250 MTS", 40);
  Label(Element(world, canvas, "Best", {1, 1}, {400, 40}, {-24, -24}), "MEJOR: 3400 MTS", 24);
  auto& back =
      Element(world, canvas, "Bar", {0.5f, 1}, {300, 36}, {0, -30}).AddComponent<engine::UiImage>();
  back.sprite = "ui/bar_back";
  // A sibling of the back image with the same anchor, size and offset, so the two rectangles
  // coincide; only the fill has its amount reduced.
  auto& fill = Element(world, canvas, "Fill", {0.5f, 1}, {300, 36}, {0, -30})
                   .AddComponent<engine::UiImage>();
  fill.sprite = "ui/bar_fill";
  fill.fillAmount = 0.6f;
  // The offsets are -32 and -162: a pitch of 130 for buttons 104 wide leaves 26 units between
  // them.
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& b =
        Element(world, canvas, "Round", {1, 0}, {104, 108}, {-32.0f - 130 * i, 32});
    b.AddComponent<engine::UiImage>().sprite = "ui/button_round";
    b.AddComponent<engine::Button>();
  }
  // From here on the parent is the window, so the title and buttons are anchored to its 520x400
  // rectangle and not to the canvas.
  engine::GameObject& window = Element(world, canvas, "Window", {0.5f, 0.5f}, {520, 400}, {});
  window.AddComponent<engine::CanvasGroup>();
  window.AddComponent<engine::UiImage>().sprite = "ui/panel";
  Label(Element(world, window, "Title", {0.5f, 1}, {480, 60}, {0, -20}), "PAUSA", 44);
  // The offsets are 40 and 140, which leaves 20 units between buttons 80 high; i = 0 gives the one
  // nearer the window's edge.
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& b =
        Element(world, window, "Button", {0.5f, 0}, {360, 80}, {0, 40.0f + 100 * i});
    b.AddComponent<engine::UiImage>().sprite = "ui/button";
    b.AddComponent<engine::Button>();
    Label(Element(world, b, "Label", {0.5f, 0.5f}, {340, 70}, {}), i ? "SEGUIR" : "MENÚ", 32);
  }
}

void BM_UiFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  auto& render = world.Service<engine::RenderSystem>();
  engine::DisplayOptions options;
  options.headless = true;
  options.width = 1334;
  options.height = 750;
  render.Open(options);
  // Arg 0 turns drawing on demand on, and since nothing here asks for a picture, its frames go
  // undrawn; Arg 1 turns it off.
  render.SetDrawOnDemand(state.range(0) == 0);
  Build(world);
  // These frames run before the counter is read, which keeps their one-time allocations out of the
  // reported figure.
  for (int i = 0; i < 10; ++i) world.Step();  // names resolved, labels rendered
  const auto before = engine_bench::AllocCount();
  for (auto _ : state) world.Step();
  engine_bench::ReportPerIteration(state, before);
}
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(1);

void BM_LongLabel(benchmark::State& state) {
  engine::DisplayOptions options;
  options.headless = true;
  options.width = 1280;
  options.height = 720;
  engine::Display display(options);
  engine::Font font(display.Renderer(), engine::Font::Locate(engine::Font::kRegular));
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += "línea " + std::to_string(i) + "\n";
  constexpr int kSize = 14;
  for (auto _ : state) {
    const engine::VisibleLines shown = engine::LayOutVisibleLines(
        text, engine::TextRow::Upper, {0, 0, 1280, 720}, font.LineHeight(kSize), 720);
    benchmark::DoNotOptimize(font.Render(shown.text, kSize));
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_LongLabel)->RangeMultiplier(10)->Range(2'000, 200'000)->Complexity();

// One line of Arg bytes, centred on a 1280x720 screen: cut to what the screen can show and laid
// out glyph by glyph, so the cost stays that of a screenful however long the line is.
void BM_WideLine(benchmark::State& state) {
  engine::DisplayOptions options;
  options.headless = true;
  options.width = 1280;
  options.height = 720;
  engine::Display display(options);
  engine::Font font(display.Renderer(), engine::Font::Locate(engine::Font::kRegular));
  const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  constexpr int kSize = 24;
  std::string cut;
  for (auto _ : state) {
    const engine::VisibleLines shown = engine::LayOutVisibleLines(
        text, engine::TextRow::Middle, {0, 0, 1280, 720}, font.LineHeight(kSize), 720);
    const std::string_view lines = engine::CutLongLines(shown.text, engine::TextAlign::Center,
                                                        engine::MaxLineBytes(1280), cut);
    benchmark::DoNotOptimize(font.Layout(lines, kSize, engine::TextAlign::Center));
  }
}
BENCHMARK(BM_WideLine)->Arg(2'000)->Arg(2'000'000);

}  // namespace
