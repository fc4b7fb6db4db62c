/*
 * Checks a queue of debug lines on its own, then its flush onto a headless screen, then the view
 * that maps world points to pixels. Adding a shape only stores line segments, and only while the
 * queue is enabled, so the queue tests need no display. Flush turns the segments into pixels
 * through a View2D, between the start of a frame and the reading back. World y grows upwards,
 * screen y downwards.
 */
#include <SDL.h>

#include "RenderFixture.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/ScreenCapture.h"

namespace {

using engine::Color;
using engine::DebugDraw;
using engine::Vector2;

SDL_Event F3() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_F3;
  return event;
}

TEST(DebugDrawQueueTest, F3TogglesAndNothingIsQueuedWhileOff) {
  DebugDraw debug;
  debug.AddLine({0, 0}, {1, 1}, Color::white());
  EXPECT_TRUE(debug.Queued().empty()) << "off by default";
  EXPECT_TRUE(debug.HandleEvent(F3()));
  EXPECT_TRUE(debug.Enabled());
  debug.AddLine({0, 0}, {1, 1}, Color::white());
  EXPECT_EQ(debug.Queued().size(), 1u);
  EXPECT_TRUE(debug.HandleEvent(F3()));
  EXPECT_FALSE(debug.Enabled());
  EXPECT_TRUE(debug.Queued().empty()) << "switching off drops the queue";
}

TEST(DebugDrawQueueTest, TurnedBoxHasItsCornersTurned) {
  DebugDraw debug;
  debug.SetEnabled(true);
  // Half sizes are 2 and 1, so the first corner starts at (-2, -1) from the centre. A quarter turn
  // counter-clockwise makes that (1, -2), and adding the centre (1, 1) gives (2, -1). The order of
  // the corners is checked too.
  debug.AddBox({1, 1}, {4, 2}, 90, Color::white());
  ASSERT_EQ(debug.Queued().size(), 4u);
  const Vector2 expected[4] = {{2, -1}, {2, 3}, {0, 3}, {0, -1}};  // 4 wide along y once turned
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(debug.Queued()[i].from.x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(debug.Queued()[i].from.y, expected[i].y, 1e-5f) << i;
    EXPECT_EQ(debug.Queued()[i].to, debug.Queued()[(i + 1) % 4].from) << "closed outline";
  }
}

class DebugDrawTest : public render_test::RenderTest {};

TEST_F(DebugDrawTest, FlushDrawsThroughTheViewAndEmptiesTheQueue) {
  DebugDraw debug;
  debug.SetEnabled(true);
  const engine::View2D view{{10, 0}, 32, {kWidth, kHeight}};
  debug.AddLine({10, 0}, {11, 0}, Color(0, 1, 0));  // screen (160, 90) to (192, 90)
  debug.AddBox(engine::Bounds{{8, 1}, {0.5f, 0.5f}}, Color(1, 0, 0));  // screen x 80..112, y 42..74
  renderer_.BeginFrame(render_test::kBackground);
  debug.Flush(renderer_, view);
  EXPECT_TRUE(debug.Queued().empty());
  engine::ScreenCapture capture;
  const engine::Image& frame = capture.Read(display_.Renderer());
  EXPECT_EQ(frame.At(176, 90), (engine::Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(frame.At(176, 92), render_test::kBackground8);
  // World y 0.5 is 16 pixels above the centre row 90, hence 74: the 0.5 in the bounds is half the
  // box's size.
  EXPECT_EQ(frame.At(96, 74), render_test::kRed) << "bottom edge of the box";
  EXPECT_EQ(frame.At(80, 58), render_test::kRed) << "left edge";
  EXPECT_EQ(frame.At(96, 58), render_test::kBackground8) << "inside is not filled";
  renderer_.EndFrame();
}

TEST(View2DTest, WorldAndScreenMapBothWays) {
  const auto view = engine::View2D::Orthographic({10, 5}, 5, {1280, 720});
  // The size 5 is half the visible height: 720 pixels over 10 units give 72 per unit. So (11, 6),
  // one unit right of and above the centre, lands at 640 + 72 and 360 - 72.
  EXPECT_FLOAT_EQ(view.pixelsPerUnit, 72.0f);
  struct Case {
    Vector2 world, screen;
  } cases[] = {{{10, 5}, {640, 360}},
               {{11, 6}, {712, 288}},
               {{10, 0}, {640, 720}},
               {{10 - 640 / 72.0f, 10}, {0, 0}}};
  for (const Case& c : cases) {
    const Vector2 s = view.WorldToScreen(c.world), w = view.ScreenToWorld(c.screen);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
  }
}

}  // namespace
