// A headless display with a renderer, a scratch folder and a small two-colour test sheet: what
// every drawing test here starts from.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Errors.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer2D.h"

namespace render_test {

inline constexpr engine::Rgba8 kRed{255, 0, 0, 255};
inline constexpr engine::Rgba8 kBlue{0, 0, 255, 255};
inline constexpr engine::Color kBackground{0.125f, 0.125f, 0.125f, 1};
inline constexpr engine::Rgba8 kBackground8{32, 32, 32, 255};

// Where tests leave the PNGs they draw, for a person to look at.
inline std::filesystem::path OutputFolder() {
  std::filesystem::path folder = std::filesystem::path(ZANDREL_BINARY_DIR) / "render-output";
  std::filesystem::create_directories(folder);
  return folder;
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The message of the `E` that `f` throws (empty when it throws nothing; any other exception
// escapes and fails the test).
template <class E = std::exception, class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

// The message of the LoadError `f` throws, as a loader reports bad data.
template <class F>
std::string LoadErrorOf(F&& f) {
  return ErrorOf<engine::LoadError>(std::forward<F>(f));
}

// A white opaque square PNG of `side` pixels.
inline void WriteWhitePng(const std::filesystem::path& file, int side) {
  engine::Image image;
  image.width = image.height = side;
  image.pixels.assign(static_cast<std::size_t>(side) * side * 4, 255);
  image.SavePng(file);
}

// Channels within `tolerance` of each other (filtering and blending round a little).
inline bool Near(engine::Rgba8 a, engine::Rgba8 b, int tolerance = 6) {
  auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;

  RenderTest() : display_(Options()), renderer_(display_.Renderer()) {
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / "zandrel-render-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot create a temporary folder " + pattern);
    folder_ = pattern;
  }
  ~RenderTest() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  static engine::DisplayOptions Options() {
    engine::DisplayOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    return options;
  }

  // test.png: 32x32, left half red, right half blue; test.json: "pair" (all of it, pivot at the
  // bottom middle), "red" (the left half, pivot in the middle, a border) and "corner" (all of it,
  // pivot at the bottom-left corner).
  std::filesystem::path WriteTestSheet() {
    engine::Image image;
    image.width = image.height = 32;
    image.pixels.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const engine::Rgba8 c = x < 16 ? kRed : kBlue;
        std::uint8_t* p = &image.pixels[(y * 32 + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    image.SavePng(folder_ / "test.png");
    WriteText(folder_ / "test.json",
              R"({"image": "test.png", "pixelsPerUnit": 32, "pivot": [0.5, 0],
      "frames": [{"name": "pair", "rect": [0, 0, 32, 32]},
                 {"name": "red", "rect": [0, 0, 16, 32], "pivot": [0.5, 0.5], "border": [2, 3, 4, 5]},
                 {"name": "corner", "rect": [0, 0, 32, 32], "pivot": [0, 0]}]})");
    return folder_ / "test.json";
  }

  engine::Display display_;
  engine::Renderer2D renderer_;
  std::filesystem::path folder_;
};

}  // namespace render_test

namespace render_test {

// Sets (or, with null, removes) an environment variable for one test and restores it after.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (had_)
      ::setenv(name_.c_str(), old_.c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

}  // namespace render_test
