// Headless drawing costs (software renderer, 1280x720): a frame of sprites, a steady label and a
// changing one, and a screen capture. Steady frames should allocate nothing.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/render/Display.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteSheetCache.h"
#include "support/Counters.h"

namespace {

struct Scene {
  static engine::DisplayOptions Options(int width, int height) {
    engine::DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    return options;
  }
  explicit Scene(int width = 1280, int height = 720) : display(Options(width, height)) {}
  engine::Display display;
  engine::Renderer2D renderer{display.Renderer()};
  engine::SpriteSheetCache sheets{display.Renderer(), std::string(ZANDREL_ASSET_DIR) + "/sprites"};
  engine::Font font{display.Renderer(), engine::Font::Locate(engine::Font::kBold)};
};

// Arg: sprites per frame (characters at the game's scale, a few turned), over a full-screen sky.
void BM_SpriteFrame(benchmark::State& state) {
  Scene scene;
  const engine::Sprite& sky = scene.sheets.FindSprite("background/sky");
  const engine::Sprite& runner = scene.sheets.FindSprite("runner/run_0");
  const auto count = static_cast<int>(state.range(0));
  const auto allocs = engine_bench::AllocCount();
  for (auto _ : state) {
    scene.renderer.BeginFrame(engine::Color::black());
    engine::SpriteDraw back;
    back.position = {640, 360};
    back.scale = {1.25f, 1.41f};
    scene.renderer.DrawSprite(sky, back);
    for (int i = 0; i < count; ++i) {
      engine::SpriteDraw draw;
      draw.position = {static_cast<float>(40 + (i * 97) % 1200),
                       static_cast<float>(120 + (i * 53) % 560)};
      draw.scale = {1.125f, 1.125f};
      draw.rotation = i % 8 == 0 ? 15.0f : 0.0f;
      draw.flipX = i % 2 == 1;
      scene.renderer.DrawSprite(runner, draw);
    }
    scene.renderer.EndFrame();
  }
  engine_bench::ReportPerIteration(state, allocs);
}
BENCHMARK(BM_SpriteFrame)->Arg(0)->Arg(50)->Arg(200);

// Text frames on a small screen, so that clearing it costs little next to the label. SDL queues
// draws until the frame is shown, so each iteration is a whole frame.
void BM_TextSteadyLabel(benchmark::State& state) {
  Scene scene(480, 64);
  const std::string label = "¡NUEVO HIGHSCORE! 1250 MTS";
  const auto allocs = engine_bench::AllocCount();
  for (auto _ : state) {
    scene.renderer.BeginFrame(engine::Color::black());
    scene.renderer.DrawText(scene.font, label, 32, {240, 10}, engine::Color::white(),
                            engine::TextAlign::Center);
    scene.renderer.EndFrame();
  }
  engine_bench::ReportPerIteration(state, allocs);
}
BENCHMARK(BM_TextSteadyLabel);

// A score that changes every frame: each string is rendered once (and old ones evicted).
void BM_TextChangingScore(benchmark::State& state) {
  Scene scene(480, 64);
  int score = 0;
  std::string text;
  const auto allocs = engine_bench::AllocCount();
  for (auto _ : state) {
    text = std::to_string(++score) + " MTS";
    scene.renderer.BeginFrame(engine::Color::black());
    scene.renderer.DrawText(scene.font, text, 32, {20, 10}, engine::Color::white());
    scene.renderer.EndFrame();
  }
  engine_bench::ReportPerIteration(state, allocs);
}
BENCHMARK(BM_TextChangingScore);

// The floor under both: a frame with nothing but the clear.
void BM_TextEmptyFrame(benchmark::State& state) {
  Scene scene(480, 64);
  const auto allocs = engine_bench::AllocCount();
  for (auto _ : state) {
    scene.renderer.BeginFrame(engine::Color::black());
    scene.renderer.EndFrame();
  }
  engine_bench::ReportPerIteration(state, allocs);
}
BENCHMARK(BM_TextEmptyFrame);

void BM_ScreenCaptureRead(benchmark::State& state) {
  Scene scene;
  engine::ScreenCapture capture;
  scene.renderer.BeginFrame(engine::Color::black());
  capture.Read(scene.display.Renderer());
  const auto allocs = engine_bench::AllocCount();
  for (auto _ : state)
    benchmark::DoNotOptimize(capture.Read(scene.display.Renderer()).pixels.data());
  engine_bench::ReportPerIteration(state, allocs, "ns_per_capture");
}
BENCHMARK(BM_ScreenCaptureRead);

}  // namespace
