// Drawing costs. Headless (software renderer, 1280x720): a frame of sprites, a steady label and a
// changing one, and a screen capture. Then a "Game"-like frame through the world at 1334x750,
// headless and in a window with the accelerated renderer, timed beside a plain-SDL program that
// draws the same sprites 1:1 (ratio_to_sdl), with the empty frame's floor. Steady frames should
// allocate nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Rgba8.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/render/View2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/Counters.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// --- A "Game"-like frame at 1334x750 beside a plain-SDL program drawing the same sprites 1:1 ---

constexpr int kGameWidth = 1334, kGameHeight = 750;
constexpr float kOrthographicSize = 4.5f;

// What the street shows at once: sky, two parallax layers, the street, 30 characters and props
// (some facing left), drawn in this order.
struct StreetSprite {
  const char* sprite;
  engine::Vector2 position;
  float scale;
  bool flipX;
};
std::vector<StreetSprite> StreetSprites() {
  std::vector<StreetSprite> out = {{"background/sky", {0, 0}, 1.1f, false},
                                   {"background/city_far", {0, -2.5f}, 1.1f, false},
                                   {"background/city_near", {0, -2.5f}, 1.0f, false}};
  for (int i = 0; i < 5; ++i) {
    const char* ground[] = {"street/ground_0", "street/ground_1", "street/ground_2"};
    out.push_back({ground[i % 3], {-8.0f + 4.0f * i, -2.5f}, 1.0f, false});
  }
  const char* characters[] = {
      "runner/run_0",   "bouncer/run_0",   "truck/drive_0", "helicopter/fly_0", "street/lamp",
      "street/hydrant", "effects/smoke_0", "energy/shot_0", "street/bin",       "bouncer/idle_0"};
  for (int i = 0; i < 30; ++i)
    out.push_back({characters[i % 10],
                   {-7.5f + 0.5f * static_cast<float>(i), (i % 3 == 0 ? 1.5f : -2.5f)},
                   1.0f,
                   i % 2 == 1});
  return out;
}

engine::DisplayOptions GameDisplay(bool window) {
  engine::DisplayOptions options;
  options.headless = !window;
  options.width = kGameWidth;
  options.height = kGameHeight;
  return options;
}

// Arg 0: headless, SDL's software renderer; 1: a window with the accelerated renderer (skipped
// when there is none, e.g. without a display: run under xvfb-run).
bool OpenScreen(benchmark::State& state, engine::RenderSystem& render) {
  const bool window = state.range(0) == 1;
  if (window) SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // the frame's cost, not the display's
  try {
    render.Open(GameDisplay(window));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return false;
  }
  const std::string name = render.GetDisplay()->RendererName();
  if (window && name == "software") {
    state.SkipWithError("no accelerated renderer (run under xvfb-run)");
    return false;
  }
  state.SetLabel(name);
  return true;
}

struct GameWorld {
  engine::World world;
  engine::RenderSystem& render = world.Service<engine::RenderSystem>();
  engine::Text* score = nullptr;
  std::vector<engine::ParticleSystem*> particles;

  void Build() {
    engine::GameObject& camera = world.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().orthographicSize = kOrthographicSize;
    int order = 0;
    for (const StreetSprite& p : StreetSprites()) {
      engine::GameObject& o = world.CreateGameObject(p.sprite);
      o.transform().SetPosition({p.position.x, p.position.y, 0});
      o.transform().SetLocalScale({p.scale, p.scale, 1});
      auto& r = o.AddComponent<engine::SpriteRenderer>();
      r.sprite = p.sprite;
      r.flipX = p.flipX;
      r.sortingOrder = order++;
    }
    // An explosion of sparks that starts again every second, and a truck's exhaust of squares.
    engine::GameObject& sparks = world.CreateGameObject("Explosion");
    sparks.transform().SetPosition({3.5f, -1.5f, 0});
    auto& explosion = sparks.AddComponent<engine::ParticleSystem>();
    explosion.emissionRate = 0;
    explosion.bursts = {{0, 40}};
    explosion.maxParticles = 60;
    explosion.lifetime = 0.9f;
    explosion.startSpeedMin = 2, explosion.startSpeedMax = 5;
    explosion.coneAngle = 70, explosion.gravity = -6;
    explosion.startColor = {1, 0.9f, 0.4f, 1}, explosion.endColor = {1, 0.2f, 0, 0};
    explosion.startSize = 0.35f, explosion.endSize = 0.1f;
    explosion.sprite = "effects/spark";
    explosion.sortingOrder = order++;
    engine::GameObject& smoke = world.CreateGameObject("Exhaust");
    smoke.transform().SetPosition({1.6f, -2.2f, 0});
    auto& exhaust = smoke.AddComponent<engine::ParticleSystem>();
    exhaust.emissionRate = 25, exhaust.maxParticles = 40, exhaust.lifetime = 1.2f;
    exhaust.direction = 150, exhaust.coneAngle = 20, exhaust.gravity = 0.6f;
    exhaust.startColor = {0.7f, 0.7f, 0.75f, 0.8f}, exhaust.endColor = {0.4f, 0.4f, 0.45f, 0};
    exhaust.startSize = 0.12f, exhaust.endSize = 0.4f;
    exhaust.sortingOrder = order++;
    particles = {&explosion, &exhaust};
    // The HUD: the score, a steady title and a button.
    engine::GameObject& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 0.5f;
    const auto child = [&](const char* name, engine::Vector2 anchor, engine::Vector2 size,
                           engine::Vector2 at) -> engine::GameObject& {
      engine::GameObject& o = world.CreateGameObject(name, &canvas.transform());
      auto& rect = o.AddComponent<engine::RectTransform>();
      rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
      rect.sizeDelta = size;
      rect.anchoredPosition = at;
      return o;
    };
    auto& label = child("Score", {0, 1}, {400, 60}, {24, -24}).AddComponent<engine::Text>();
    label.fontSize = 40, label.bold = true, label.text = "0 MTS";
    score = &label;
    auto& title = child("Best", {1, 1}, {400, 40}, {-24, -24}).AddComponent<engine::Text>();
    title.fontSize = 24, title.alignment = engine::TextAnchor::UpperRight;
    title.text = "MEJOR: 1250 MTS";
    child("Pause", {1, 0}, {300, 96}, {-32, 32}).AddComponent<engine::UiImage>().sprite =
        "ui/button";
  }

  // One frame of play: the camera runs on, the score changes.
  void Step(int frame) {
    const float x = 0.5f * std::sin(static_cast<float>(frame) * 0.05f);
    engine::Camera::main()->transform().SetPosition({x, 0, -10});
    score->text = fmt::format("{} MTS", frame / 2);
    if (frame % 60 == 0) particles[0]->Play();
    world.Step();
  }
};

// The same frame as a plain SDL2 program would draw it: every sprite scaled once at load to the
// size it is drawn at (and mirrored), copied 1:1; sparks pre-scaled to every whole-pixel size;
// the exhaust as filled rectangles; the score rendered with SDL_ttf each frame.
class PlainSdlFrame {
 public:
  PlainSdlFrame(SDL_Renderer* renderer, GameWorld& game) : renderer_(renderer), game_(game) {
    const engine::View2D view =
        engine::View2D::Orthographic({}, kOrthographicSize, {kGameWidth, kGameHeight});
    for (const StreetSprite& p : StreetSprites()) {
      const engine::Sprite& s = game.render.FindSprite(p.sprite);
      const float k = view.pixelsPerUnit / s.pixelsPerUnit * p.scale;
      const int w = static_cast<int>(std::lround(s.region.w * k));
      const int h = static_cast<int>(std::lround(s.region.h * k));
      const engine::Vector2 at = view.WorldToScreen(p.position);
      const float px = p.flipX ? 1 - s.pivot.x : s.pivot.x;
      sprites_.push_back({Scaled(s, w, h, p.flipX),
                          {static_cast<int>(std::lround(at.x - px * w)),
                           static_cast<int>(std::lround(at.y - (1 - s.pivot.y) * h)), w, h}});
    }
    spark_ = &game.render.FindSprite("effects/spark");
    for (int size = 1; size <= kMaxSpark; ++size)
      sparks_.push_back(Scaled(*spark_, size, size, false));
    // The HUD at the canvas scale of 1334x750 against 1280x720 (about 1.04).
    button_ = {Scaled(game.render.FindSprite("ui/button"), 312, 100, false),
               {kGameWidth - 345, kGameHeight - 133, 312, 100}};
    font_ = TTF_OpenFont(engine::Font::Locate(engine::Font::kBold).string().c_str(), 42);
    title_ = Text("MEJOR: 1250 MTS");
  }
  ~PlainSdlFrame() {
    for (const Drawn& s : sprites_) SDL_DestroyTexture(s.texture);
    for (SDL_Texture* t : sparks_) SDL_DestroyTexture(t);
    SDL_DestroyTexture(button_.texture);
    SDL_DestroyTexture(title_);
    TTF_CloseFont(font_);
  }

  void Draw(int frame) {
    const engine::View2D view =
        engine::View2D::Orthographic({}, kOrthographicSize, {kGameWidth, kGameHeight});
    SDL_SetRenderDrawColor(renderer_, 49, 77, 120, 255);
    SDL_RenderClear(renderer_);
    for (const Drawn& s : sprites_) SDL_RenderCopy(renderer_, s.texture, nullptr, &s.dest);
    for (const auto& p : game_.particles[0]->particles()) {
      const engine::Rgba8 c = engine::Rgba8::From(game_.particles[0]->ColorOf(p));
      const int size = std::clamp(
          static_cast<int>(std::lround(game_.particles[0]->SizeOf(p) * view.pixelsPerUnit)), 1,
          kMaxSpark);
      const engine::Vector2 at = view.WorldToScreen(p.position);
      SDL_Texture* t = sparks_[size - 1];
      SDL_SetTextureColorMod(t, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(t, c.a);
      const SDL_Rect dest{static_cast<int>(at.x) - size / 2, static_cast<int>(at.y) - size / 2,
                          size, size};
      SDL_RenderCopy(renderer_, t, nullptr, &dest);
    }
    for (const auto& p : game_.particles[1]->particles()) {
      const engine::Rgba8 c = engine::Rgba8::From(game_.particles[1]->ColorOf(p));
      const float size = game_.particles[1]->SizeOf(p) * view.pixelsPerUnit;
      const engine::Vector2 at = view.WorldToScreen(p.position);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      const SDL_FRect r{at.x - size / 2, at.y - size / 2, size, size};
      SDL_RenderFillRectF(renderer_, &r);
    }
    SDL_Texture* score = Text(fmt::format("{} MTS", frame / 2).c_str());
    Copy(score, 26, 26);
    Copy(title_, kGameWidth - 400, 26);
    SDL_RenderCopy(renderer_, button_.texture, nullptr, &button_.dest);
    SDL_RenderPresent(renderer_);
    SDL_DestroyTexture(score);
  }

 private:
  static constexpr int kMaxSpark = 40;
  struct Drawn {
    SDL_Texture* texture;
    SDL_Rect dest;
  };

  SDL_Texture* Scaled(const engine::Sprite& s, int w, int h, bool flipX) {
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect region = s.region;
    SDL_SoftStretchLinear(const_cast<SDL_Surface*>(s.texture->Pixels()), &region, to, nullptr);
    if (flipX)
      for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(to->pixels) +
                                                     y * to->pitch);
        std::reverse(row, row + w);
      }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, to);
    SDL_FreeSurface(to);
    return t;
  }
  SDL_Texture* Text(const char* text) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font_, text, SDL_Color{255, 255, 255, 255});
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    return t;
  }
  void Copy(SDL_Texture* t, int x, int y) {
    SDL_Rect r{x, y, 0, 0};
    SDL_QueryTexture(t, nullptr, nullptr, &r.w, &r.h);
    SDL_RenderCopy(renderer_, t, nullptr, &r);
  }

  SDL_Renderer* renderer_;
  GameWorld& game_;
  std::vector<Drawn> sprites_;
  const engine::Sprite* spark_ = nullptr;
  std::vector<SDL_Texture*> sparks_;
  Drawn button_{};
  TTF_Font* font_ = nullptr;
  SDL_Texture* title_ = nullptr;
};

// Ours and the plain program take turns on the same renderer, so both see the same machine.
void BM_GameFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  GameWorld game;
  if (!OpenScreen(state, game.render)) return;
  game.Build();
  PlainSdlFrame plain(game.render.GetDisplay()->Renderer(), game);
  int frame = 0;
  for (; frame < 260; ++frame) {  // two laps of the camera's sway: every scaled copy made
    game.Step(frame);
    plain.Draw(frame);
  }
  double oursNs = 0, plainNs = 0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const auto before = engine_bench::AllocCount();
    const auto t0 = Clock::now();
    game.Step(frame);
    const auto t1 = Clock::now();
    allocs += engine_bench::AllocCount() - before;
    plain.Draw(frame++);
    const auto t2 = Clock::now();
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ns_per_frame"] = oursNs / n;
  state.counters["ns_per_frame_sdl"] = plainNs / n;
  state.counters["ratio_to_sdl"] = oursNs / plainNs;
  state.counters["allocs_per_iter"] = static_cast<double>(allocs) / n;
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor under it: a frame with nothing but the clear, on the same screens.
void BM_EmptyGameFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  auto& render = world.Service<engine::RenderSystem>();
  if (!OpenScreen(state, render)) return;
  world.Step();
  const auto allocs = engine_bench::AllocCount();
  for (auto _ : state) world.Step();
  engine_bench::ReportPerIteration(state, allocs);
}
BENCHMARK(BM_EmptyGameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
