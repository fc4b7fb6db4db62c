// Laying out a label with many lines (Arg: lines) on a 1280x720 screen: one pass finds the lines
// that can be seen, and only those go to the font (whose texture of them is cached after the
// first frame), so the cost grows linearly with the text.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/render/Display.h"
#include "engine/render/Font.h"
#include "engine/ui/TextLayout.h"

namespace {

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

}  // namespace

BENCHMARK(BM_LongLabel)->RangeMultiplier(10)->Range(2'000, 200'000)->Complexity();
