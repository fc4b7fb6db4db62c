/*
 * Plays short runs frame by frame and checks that the HUD and the player agree: what the bars and
 * the attack ring show, when a control is usable and which finger holds it. The tests load a run,
 * push input or apply damage, step, and only then read the result, since both reach the HUD
 * through a frame. Looping tests restart before each case, so health, cooldown and held fingers do
 * not carry over. Times are measured from a recorded instant such as the hit or the attack.
 */
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UiImage.h"
#include "game/player/AttackButtonController.h"
#include "game/player/HealthBarController.h"

namespace player_test {
namespace {

using game::PlayerState;

// The Hud template in PlayerRun, reading the player it finds by its tag.
class HudTest : public PlayerTest {
 protected:
  // Throws rather than returning null, so a renamed or inactive object fails the test with its
  // path. The reference does not own the object: after Restart() fetch it again.
  engine::GameObject& At(const std::string& path) {
    engine::Ref<engine::GameObject> o = world->FindByPath(path);
    if (!o) throw std::runtime_error("no active object at '" + path + "'");
    return *o;
  }
  float Bar() { return At("Hud/HealthBar/Fill").GetComponent<engine::UiImage>()->fillAmount; }
  // The slower red image: it keeps showing the old health for a while after a hit, then shrinks to
  // Bar().
  float Trail() { return At("Hud/HealthBar/RedFill").GetComponent<engine::UiImage>()->fillAmount; }
  // 0 right after an attack, rising to 1 over the 5 s cooldown. It does not tell whether the
  // player is in a state to attack; AttackUsable() does.
  float AttackFill() {
    return At("Hud/AttackButton/Cooldown").GetComponent<engine::UiImage>()->fillAmount;
  }
  bool AttackUsable() {
    return At("Hud/AttackButton").GetComponent<engine::CanvasGroup>()->interactable;
  }
  game::HealthBarController& HealthBar() {
    return *At("Hud/HealthBar").GetComponent<game::HealthBarController>();
  }
  // Aims by object path rather than screen position. The event acts in the next Step(). Down and
  // up must carry the same id to count as one finger; 0 is the mouse.
  void Finger(engine::InputEvent::Kind kind, const std::string& path, int id) {
    engine::InputEvent e;
    e.kind = kind;
    e.targetPath = path;
    e.pointerId = id;
    engine::Input::Of(*world).Push(e);
  }
  int ScreenHeight() { return world->Service<engine::RenderSystem>().ScreenSize().height; }
  // Half a frame of slack stops it on the frame nearest the wanted time, so rounding in the clock
  // cannot make it one frame late.
  void StepTo(float start, float seconds) {
    StepUntil([&] { return Now() - start >= seconds - 0.5f / kFps; }, 10 * kFps);
  }
};

// Health is 100, so the hit of 30 takes the bar to 0.7 and the one of 20 to 0.5. The trail holds
// for 0.7 s and then moves for 1/3 s. A second hit before it arrives changes where it ends without
// restarting the hold, and counts as a new change only afterwards, at about 1.05 s.
TEST_F(HudTest, TheTrailHoldsThenCatchesUpAndNoticesALaterHitOnlyOnceItIsDone) {
  struct Case {
    const char* name;
    float secondHitAt;  // seconds after the first hit of 30; < 0: none. The second takes 20.
    float finalTrail;
    float secondNoticedAt;  // when the trail notices the second hit (its lastTimeChangedHealth)
  };
  const Case cases[] = {
      {"one hit", -1, 0.7f, -1},
      {"a second hit while the trail waits", 0.4f, 0.5f, 1.05f},
      {"a second hit while the trail moves", 0.8f, 0.5f, 1.05f},
  };
  for (const Case& c : cases) {
    Restart();
    LoadPlaying();
    player->SetIntermittentTime(0.2f);  // short enough for a second hit during the trail
    Step();
    EXPECT_EQ(Bar(), 1);
    EXPECT_EQ(Trail(), 1);
    player->ApplyDamage(30);
    const float hit = Now();
    Step();
    EXPECT_FLOAT_EQ(Bar(), 0.7f) << c.name;
    // A hit before 0.65 s has to land on the way to the hold check and a later one after it, since
    // the clock cannot go back: 0.4 is taken here, 0.8 further down, -1 in neither place.
    if (c.secondHitAt >= 0 && c.secondHitAt < 0.65f) {
      StepTo(hit, c.secondHitAt);
      player->ApplyDamage(20);
      Step();
      EXPECT_FLOAT_EQ(Bar(), 0.5f) << c.name << ": the bar drops at once";
    }
    StepTo(hit, 0.65f);
    EXPECT_EQ(Trail(), 1) << c.name << ": the trail holds for 0.7 s";
    if (c.secondHitAt >= 0.65f) {
      StepTo(hit, c.secondHitAt);
      EXPECT_LT(Trail(), 1) << c.name;
      player->ApplyDamage(20);
      Step();
    }
    EXPECT_NEAR(HealthBar().lastTimeChangedHealth, hit, 1.5f / kFps)
        << c.name << ": a change during the trail is not noticed yet";
    // 0.7 + 1/3 is 1.033 s, so the trail must just have arrived, also after the hit at 0.8 s that
    // fell during its move.
    StepTo(hit, 1.04f);
    EXPECT_FLOAT_EQ(Trail(), c.finalTrail) << c.name << ": the trail reaches the bar in 1/3 s";
    Step(3);
    if (c.secondNoticedAt > 0) {
      EXPECT_NEAR(HealthBar().lastTimeChangedHealth - hit, c.secondNoticedAt, 3.0f / kFps)
          << c.name;
    }
    // A second hold and move counted from 1.05 s would be over by about 2.08 s, so no change may
    // be pending now.
    StepTo(hit, 2.5f);
    EXPECT_FLOAT_EQ(Trail(), c.finalTrail) << c.name;
    EXPECT_FALSE(HealthBar().hasChangedHealth) << c.name;
  }
}

// Walks one player through its states to tell two signals apart: the ring shows only the cooldown,
// while a usable button also needs the Running state. A full ring on an unusable button is
// therefore right when idle or dying.
TEST_F(HudTest, TheAttackButtonShowsTheCooldownAndIsUsableOnlyWhenAnAttackIs) {
  LoadRun();
  Step(10);
  EXPECT_EQ(player->state, PlayerState::Idle);
  EXPECT_FALSE(AttackUsable()) << "idle while waiting";
  EXPECT_EQ(AttackFill(), 1);
  Step(kFramesToPlaying);
  EXPECT_TRUE(AttackUsable()) << "running";
  Tap(SDLK_s);
  const float attacked = player->lastAttackTime;
  EXPECT_FALSE(AttackUsable()) << "attacking";
  EXPECT_NEAR(AttackFill(), 0, 0.01f);
  StepTo(attacked, 2.5f);
  EXPECT_NEAR(AttackFill(), 0.5f, 0.01f);
  EXPECT_EQ(player->state, PlayerState::Running);
  EXPECT_FALSE(AttackUsable()) << "running, still cooling down";
  StepTo(attacked, 5.2f);
  EXPECT_EQ(AttackFill(), 1);
  EXPECT_TRUE(AttackUsable());
  Key(SDLK_SPACE, true);
  StepUntil([&] { return player->state == PlayerState::Jumping; }, kFps);
  EXPECT_FALSE(AttackUsable()) << "jumping";
  Key(SDLK_SPACE, false);
  StepUntil([&] { return player->state == PlayerState::Running; }, 2 * kFps);
  // Far more than the health left, so the hit kills. The last attack is over 5 s old, which keeps
  // the ring full.
  player->ApplyDamage(1000);
  Step();
  EXPECT_FALSE(AttackUsable()) << "dying";
  EXPECT_EQ(AttackFill(), 1);
}

// The jump is pressed during the attack, when the player cannot take off, so the press has to
// survive the other finger's release and act once the attack is over.
TEST_F(HudTest, OneFingerHoldsJumpWhileAnotherPressesAttack) {
  LoadPlaying();
  Step(kFps);
  Finger(engine::InputEvent::Kind::PointerDown, "Hud/AttackButton", 2);
  Step();
  EXPECT_EQ(player->state, PlayerState::Attacking) << "counted in the frame it went down";
  Finger(engine::InputEvent::Kind::PointerDown, "Hud/JumpButton", 1);
  Step();
  EXPECT_TRUE(input->JumpButtonPressed());
  Finger(engine::InputEvent::Kind::PointerUp, "Hud/AttackButton", 2);
  Step();
  EXPECT_TRUE(input->JumpButtonPressed()) << "letting go of attack keeps the jump held";
  const float attacked = player->lastAttackTime;
  ASSERT_TRUE(StepUntil([&] { return player->lastJumpTime > attacked; }, 2 * kFps))
      << "the held jump takes off once the attack is over";
  Finger(engine::InputEvent::Kind::PointerUp, "Hud/JumpButton", 1);
  Step();
  EXPECT_FALSE(input->JumpButtonPressed());
  EXPECT_FALSE(Logged(engine::LogLevel::Warning, "Pointer aimed"));
}

// Fingers on the real controls by screen position, a sequence at a time from a fresh run: each
// control follows the finger that pressed it, whatever the others do. After each frame: whether
// the jump is held and whether an attack was asked for in that frame. The attack button is usable
// only while running on the ground, so a finger on it during a jump is refused by the game.
TEST_F(HudTest, EachControlFollowsItsOwnFinger) {
  using K = engine::InputEvent::Kind;
  // Indexes spots[] below, so both must keep the same order.
  enum Spot { kJump, kAttack, kNowhere };
  struct Touch {
    K kind;
    int finger;  // 0 is the mouse
    Spot at;
  };
  struct Frame {
    // Pushed together before the frame's single Step(), so a down and an up here make a tap within
    // one frame.
    std::vector<Touch> touches;  // in this frame, in order
    bool jumpHeld;
    // True only in the frame of the request; a finger resting on the button does not repeat it.
    bool attackAsked;
  };
  struct Sequence {
    const char* name;
    std::vector<Frame> frames;
    // Judged over the whole sequence, apart from what was held: in the first one the jump is held
    // for three frames but let go before the attack ends, so jumped is false.
    bool jumped, attacked;  // the player took off, started an attack
  };
  const Sequence sequences[] = {
      {"attack, then a held jump outlasts the attack finger",
       {{{{K::PointerDown, 2, kAttack}}, false, true},
        {{{K::PointerDown, 1, kJump}}, true, false},
        {{{K::PointerUp, 2, kAttack}}, true, false},
        {{}, true, false},
        {{{K::PointerUp, 1, kJump}}, false, false}},
       false,
       true},
      {"the jump finger's release ends the jump while the other is still down",
       {{{{K::PointerDown, 1, kJump}}, true, false},
        {{}, true, false},
        {{}, true, false},
        {{{K::PointerDown, 2, kAttack}}, true, false},  // in the air: not usable
        {{{K::PointerUp, 1, kJump}}, false, false},
        {{{K::PointerUp, 2, kAttack}}, false, false}},
       true,
       false},
      {"two fingers down in one frame both act",
       {{{{K::PointerDown, 1, kJump}, {K::PointerDown, 2, kAttack}}, true, true},
        {{{K::PointerUp, 2, kAttack}}, true, false},
        {{{K::PointerUp, 1, kJump}}, false, false}},
       true,
       true},
      {"a finger that slides off holds until it lifts, and lifting over attack is no attack",
       {{{{K::PointerDown, 1, kJump}}, true, false},
        {{{K::PointerMove, 1, kNowhere}}, true, false},
        {{{K::PointerMove, 1, kAttack}}, true, false},
        {{{K::PointerUp, 1, kAttack}}, false, false}},
       true,
       false},
      {"a finger that slides onto a control does not press it",
       {{{{K::PointerDown, 1, kNowhere}}, false, false},
        {{{K::PointerMove, 1, kJump}}, false, false},
        {{{K::PointerUp, 1, kJump}}, false, false}},
       false,
       false},
      {"two fingers on the jump control: it holds until the last lifts",
       {{{{K::PointerDown, 1, kJump}}, true, false},
        {{{K::PointerDown, 2, kJump}}, true, false},
        {{{K::PointerUp, 1, kJump}}, true, false},
        {{{K::PointerUp, 2, kJump}}, false, false}},
       true,
       false},
      {"the mouse holds the jump while a finger comes and goes elsewhere",
       {{{{K::PointerDown, 0, kJump}}, true, false},
        {{{K::PointerDown, 1, kNowhere}, {K::PointerUp, 1, kNowhere}}, true, false},
        {{{K::PointerUp, 0, kJump}}, false, false}},
       true,
       false},
      {"taps within one frame: one attacks, one on the held jump control does not let it go",
       {{{{K::PointerDown, 2, kAttack}, {K::PointerUp, 2, kAttack}}, false, true},
        {{{K::PointerDown, 1, kJump}}, true, false},
        {{{K::PointerDown, 3, kJump}, {K::PointerUp, 3, kJump}}, true, false},
        {{}, true, false},
        {{{K::PointerUp, 1, kJump}}, false, false}},
       false,
       true},
  };
  for (const Sequence& sequence : sequences) {
    Restart();
    LoadPlaying();
    Step(kFps / 2);
    auto& events = world->Service<engine::EventSystem>();
    // Screen y grows downwards, so x = 1 with height - 1 is the bottom-left corner.
    const engine::Vector2 spots[] = {*events.CentreOf("Hud/JumpButton"),
                                     *events.CentreOf("Hud/AttackButton"),
                                     {1, static_cast<float>(ScreenHeight()) - 1}};
    std::vector<engine::RaycastResult> hits;
    // If a control lay here, the kNowhere touches would press it and their sequences would prove
    // nothing.
    events.RaycastAll(spots[kNowhere], hits);
    ASSERT_TRUE(hits.empty()) << "the bottom-left corner is clear of the HUD";
    // Taken before the first frame, so a jump or an attack in that very frame passes the >= checks
    // below.
    const float start = Now();
    int frame = 0;
    for (const Frame& f : sequence.frames) {
      for (const Touch& t : f.touches) {
        engine::InputEvent e;
        e.kind = t.kind;
        e.pointerId = t.finger;
        // A position, not a path as in Finger(), so the raycast decides which control gets the
        // finger.
        e.position = spots[t.at];
        engine::Input::Of(*world).Push(e);
      }
      Step();
      EXPECT_EQ(input->JumpButtonPressed(), f.jumpHeld) << sequence.name << ", frame " << frame;
      EXPECT_EQ(input->AttackButtonDown(), f.attackAsked) << sequence.name << ", frame " << frame;
      ++frame;
    }
    EXPECT_EQ(player->lastJumpTime >= start, sequence.jumped) << sequence.name;
    EXPECT_EQ(player->lastAttackTime >= start, sequence.attacked) << sequence.name;
  }
}

// A key, a click or a touch whose down and up fall in one frame still jumps (the input latches
// the press for that frame).
TEST_F(HudTest, APressDownAndUpInOneFrameJumps) {
  enum Source { kSpace, kMouseOnJumpButton, kTouchOnJumpButton };
  for (const Source source : {kSpace, kMouseOnJumpButton, kTouchOnJumpButton}) {
    Restart();
    LoadPlaying();
    Step(kFps / 2);
    const float before = player->lastJumpTime;
    if (source == kSpace) {
      Key(SDLK_SPACE, true);
      Key(SDLK_SPACE, false);
    } else {
      const int id = source == kTouchOnJumpButton ? 1 : 0;
      Finger(engine::InputEvent::Kind::PointerDown, "Hud/JumpButton", id);
      Finger(engine::InputEvent::Kind::PointerUp, "Hud/JumpButton", id);
    }
    Step();
    EXPECT_GT(player->lastJumpTime, before) << "source " << source;
    // The latch must not outlast its frame, while the jump it started goes on: the control reads
    // as let go with the player still in the air.
    Step(2);
    EXPECT_FALSE(input->JumpButtonPressed()) << "source " << source << ": let go after";
    EXPECT_FALSE(mover->State().IsGrounded()) << "source " << source;
  }
}

// An addition: S while the attack cannot start flashes the ring, which then fades back.
TEST_F(HudTest, ARefusedAttackFlashesTheRingAndItFadesBack) {
  LoadPlaying();
  Step(kFps);
  engine::UiImage& ring = *At("Hud/AttackButton/Cooldown").GetComponent<engine::UiImage>();
  const engine::Color own = ring.color;
  Tap(SDLK_s);
  ASSERT_EQ(player->state, PlayerState::Attacking);
  EXPECT_EQ(ring.color, own) << "an accepted attack is no refusal";
  Step(kFps);
  Tap(SDLK_s);  // cooling down
  // The fade may already have begun in the sampled frame, hence a wide tolerance instead of
  // equality.
  EXPECT_NEAR(ring.color.g, game::AttackButtonController::kRefusedColor.g, 0.1f);
  Step(kFps);
  EXPECT_EQ(ring.color, own);
}

}  // namespace
}  // namespace player_test
