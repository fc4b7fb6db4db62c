// Interface tweens animate group and graphic values, unclamped, and keep what they do not own.
#include "UiFixture.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"

namespace ui_test {
namespace {

class UiTweensTest : public UiTest {
 protected:
  void SetUp() override {
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Overlay", "components": [{"type": "CanvasGroup", "alpha": 0},
                                         {"type": "Image", "color": [0, 0, 0, 0]}]}]}]})");
    group = Object("Canvas/Overlay").GetComponent<engine::CanvasGroup>().get();
    image = Object("Canvas/Overlay").GetComponent<engine::UiImage>().get();
  }
  engine::CanvasGroup* group = nullptr;
  engine::UiImage* image = nullptr;
};

TEST_F(UiTweensTest, AGroupFadesPastOneAndCallsBackOnce) {
  int done = 0;
  engine::TweenAlpha(*group, 1.7f, 0.5f).SetEase(engine::Ease::Linear).OnComplete([&] { done++; });
  Step(15);  // a quarter second of 1/60 s steps
  EXPECT_NEAR(group->alpha, 0.85f, 1e-3f);
  Step(20);
  EXPECT_FLOAT_EQ(group->alpha, 1.7f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Near(DrawFrame().At(10, 10), kBlack));  // the image itself is still transparent
}

TEST_F(UiTweensTest, AnAlphaTweenKeepsTheColourTheGameSetsMeanwhile) {
  engine::TweenAlpha(*image, 1, 0.5f).SetEase(engine::Ease::Linear);
  Step(15);
  image->color.r = 1;  // another change of the colour during the fade
  Step(20);
  EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 1}));
  engine::TweenColor(*image, {0, 0, 1, 0.5f}, 0.5f);
  Step(31);
  EXPECT_EQ(image->color, (engine::Color{0, 0, 1, 0.5f}));
}

TEST_F(UiTweensTest, TweensOfADestroyedGraphicEndWithoutTouchingIt) {
  int done = 0;
  const engine::TweenTarget target(*image);  // the token outlives the image
  engine::TweenColor(*image, engine::Color::white(), 0.5f).OnComplete([&] { done++; });
  world->Destroy(Object("Canvas/Overlay"));
  Step(40);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(engine::Tweener::Of(*world).IsTweening(target));
}

}  // namespace
}  // namespace ui_test
