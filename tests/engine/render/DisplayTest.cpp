/*
 * Opens displays without a real screen and checks which video driver they use, how resizing and
 * the fullscreen keys behave, and how bad sizes are reported. The resize and key tests use the
 * fixture's open display; those about starting video build their own, since the driver is chosen
 * when video starts. Environment changes go through EnvVar, which puts the old values back at the
 * end of its scope. Size text is parsed with no display at all.
 */
#include <string>

#include <SDL.h>

#include "RenderFixture.h"
#include "engine/render/ScreenCapture.h"

namespace {

using engine::Display;
using engine::DisplayOptions;
using render_test::EnvVar;
using render_test::RenderTest;

class DisplayTest : public RenderTest {};

// No fixture: video must not be started already, or the driver would not be chosen again.
TEST(DisplayHeadlessTest, UsesTheDummyDriverWhateverTheEnvironmentSays) {
  // Both variables are set before the display exists and, being declared first, are restored only
  // after it is destroyed.
  EnvVar driver("SDL_VIDEODRIVER", "x11");
  EnvVar x("DISPLAY", nullptr);
  DisplayOptions options;
  options.headless = true;
  options.width = 300;
  options.height = 200;
  Display display(options);  // x11 without an X server would fail
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
  EXPECT_STREQ(display.RendererName(), "software");
  EXPECT_EQ(display.Size(), (engine::ScreenSize{300, 200}));
  EXPECT_FLOAT_EQ(display.PixelDensity(), 1.0f);
}

TEST_F(DisplayTest, AResizeIsSeenAtOnceAndDrawnInto) {
  display_.Resize(200, 120);
  EXPECT_EQ(display_.Size(), (engine::ScreenSize{200, 120}));
  renderer_.BeginFrame(render_test::kBackground);
  // The square fills the last 10 columns and rows of the new 200x120 screen, so the pixel at (195,
  // 115) shows that drawing reaches the new corner.
  renderer_.FillRect({190, 110, 10, 10}, engine::Color(1, 0, 0));
  engine::ScreenCapture capture;
  const engine::Image& frame = capture.Read(display_.Renderer());
  EXPECT_EQ(frame.width, 200);
  EXPECT_EQ(frame.height, 120);
  EXPECT_EQ(frame.At(195, 115), render_test::kRed);
  EXPECT_EQ(frame.At(5, 5), render_test::kBackground8);
  // Resizing reports a bad size as invalid_argument, while opening a display with one gives a
  // runtime_error, as SizeMustBePositive expects.
  EXPECT_THROW(display_.Resize(0, 100), std::invalid_argument);
}

// A nonzero `repeat` marks a press that comes from holding the key down, as SDL reports it.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

// Headless, the toggle keys are taken but the screen keeps its size, so runs stay reproducible.
TEST_F(DisplayTest, FullscreenKeysAreTakenAndHeadlessKeepsItsSize) {
  struct Case {
    const char* name;
    SDL_Event event;
    bool taken;
  } cases[] = {
      {"F11", Key(SDLK_F11), true},
      {"Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), true},
      {"Alt+keypad Enter", Key(SDLK_KP_ENTER, KMOD_RALT), true},
      {"Enter", Key(SDLK_RETURN), false},
      {"held F11", Key(SDLK_F11, KMOD_NONE, 1), false},
      {"F3", Key(SDLK_F3), false},
  };
  for (const Case& c : cases) {
    // A held F11 is not taken, so keeping the key down does not flip the mode over and over. The
    // cases share one display, so a size changed by one would show in the next as well.
    EXPECT_EQ(display_.HandleEvent(c.event), c.taken) << c.name;
    EXPECT_FALSE(display_.Fullscreen()) << c.name;
    EXPECT_EQ(display_.Size(), (engine::ScreenSize{kWidth, kHeight})) << c.name;
  }
}

TEST(DisplayErrorTest, VideoThatCannotStartNamesTheDriverAndSdlsReason) {
  // `headless` is left alone here, so the driver named in the environment is the one asked for.
  EnvVar driver("SDL_VIDEODRIVER", "nosuchdriver");
  DisplayOptions options;
  options.width = 64;
  options.height = 64;
  try {
    Display display(options);
    FAIL() << "a display opened on a driver that does not exist";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("cannot start video (video driver 'nosuchdriver')"), std::string::npos)
        << what;
    EXPECT_NE(what.find("not available"), std::string::npos) << what;  // SDL's own words
  }
}

TEST(DisplayErrorTest, SizeMustBePositive) {
  DisplayOptions options;
  options.headless = true;
  options.width = 0;
  EXPECT_THROW(Display display(options), std::runtime_error);
}

}  // namespace

namespace {

// Two refusals are told apart: text that does not read as numbers, and numbers out of range.
// 99999999999 does not fit a 32-bit int and -4 has a sign, so both count as unreadable, while 0
// and 8193 are read and then fall just outside 1 to 8192.
TEST(ScreenSizeTextTest, WidthByHeightInPixelsWithinTheDisplayLimit) {
  const struct {
    const char* text;
    engine::ScreenSize size;  // {0, 0}: rejected
    const char* message;
  } cases[] = {
      {"1334x750", {1334, 750}, ""},
      {"1x8192", {1, 8192}, ""},
      {"750x1334", {750, 1334}, ""},
      {"1334", {}, "'1334' is not a size: write width x height"},
      {"x750", {}, "must be whole numbers"},
      {"1334x", {}, "must be whole numbers"},
      {"13.5x750", {}, "must be whole numbers"},
      {"-4x750", {}, "must be whole numbers"},
      {"1334x750x2", {}, "must be whole numbers"},
      {"0x750", {}, "'0x750': width and height must be from 1 to 8192 pixels"},
      {"8193x100", {}, "from 1 to 8192 pixels"},
      {"99999999999x1", {}, "must be whole numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A positive width marks a row that must parse; the others must throw with `message` somewhere
    // in the text.
    if (c.size.width > 0) {
      EXPECT_EQ(engine::ParseScreenSize(c.text), c.size);
      continue;
    }
    try {
      engine::ParseScreenSize(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
