/*
 * Pins down how keys, pad buttons and on-screen requests become the run speed, the attack flag and
 * the jump flag. Key and PadButton queue events, while the screen controls set the input state
 * directly. Frame then steps the world and samples, and the flags are read after that, so a check
 * made without a Frame in between would see the previous sample.
 */
#include <vector>

#include "PlayerFixture.h"

namespace player_test {
namespace {

using game::GameState;

// The input state alone, on an object of its own, beside a game manager whose state the test
// sets; each sampling is what the player controller does first in its frame.
class PlayerInputStateTest : public PlayerTest {
 protected:
  // No scene is loaded here, so `player` and `mover` stay null and helpers such as Feet() must not
  // be called.
  PlayerInputStateTest() {
    world->CreateGameObject("GameManager").AddComponent<game::GameManager>();
    input = &world->CreateGameObject("Input").AddComponent<game::PlayerInputState>();
    Step();
  }
  // Steps one frame, then samples as the controller would in it.
  void Frame() {
    // Stepping comes first so that the queued events have reached the input when it is sampled.
    Step();
    input->HandleUpdateState();
  }
};

TEST_F(PlayerInputStateTest, TheGameStateDecidesTheRunAndWhetherAnAttackCounts) {
  struct Case {
    GameState state;
    float horizontal;
    bool attacks;
  };
  // GameOver tells the two answers apart: the run goes on at 1 while attacks are refused, so one
  // shared "is playing" test would fail.
  const Case cases[] = {{GameState::Waiting, 0, false},
                        {GameState::Playing, 1, true},
                        {GameState::Pause, 0, false},
                        {GameState::GameOver, 1, false}};
  enum Source { kKeyS, kPadWest, kScreenButton };
  for (const Case& c : cases)
    for (const Source source : {kKeyS, kPadWest, kScreenButton}) {
      Manager().SetState(c.state);
      engine::Time::SetTimeScale(1);  // sampling does not depend on it; Pause would freeze
      if (source == kKeyS) Key(SDLK_s, true);
      if (source == kPadWest) PadButton(SDL_CONTROLLER_BUTTON_X, true);
      if (source == kScreenButton) input->RequestAttack();
      Frame();
      EXPECT_EQ(input->HorizontalSpeed(), c.horizontal) << int(c.state);
      EXPECT_EQ(input->AttackButtonDown(), c.attacks) << int(c.state) << " source " << source;
      // Both releases are queued whatever the source was, so the next source starts with nothing
      // held. The screen request has no release and must lapse by the second sample.
      Key(SDLK_s, false);
      PadButton(SDL_CONTROLLER_BUTTON_X, false);
      Frame();
      EXPECT_FALSE(input->AttackButtonDown()) << "only the frame it goes down counts";
    }
}

TEST_F(PlayerInputStateTest, HoldingTheAttackKeyDoesNotRepeatTheRequest) {
  Manager().SetState(GameState::Playing);
  Key(SDLK_s, true);
  std::vector<bool> requests;
  for (int i = 0; i < 4; ++i) {
    Frame();
    requests.push_back(input->AttackButtonDown());
  }
  EXPECT_EQ(requests, (std::vector<bool>{true, false, false, false}));
}

TEST_F(PlayerInputStateTest, JumpIsHeldWhileAnyOfItsControlsIsHeld) {
  enum Control { kScreen, kSpace, kUp, kW, kPadSouth };
  struct Change {
    Control control;
    bool down;
    bool held;  // the jump flag after the change
  };
  // Each sequence ends with all its controls released, so the next starts clean. In the third,
  // letting go of the screen button leaves jump held by Space until Space goes up too.
  const std::vector<Change> sequences[] = {
      {{kSpace, true, true}, {kSpace, false, false}},
      {{kScreen, true, true}, {kScreen, false, false}},
      {{kScreen, true, true}, {kSpace, true, true}, {kScreen, false, true}, {kSpace, false, false}},
      {{kSpace, true, true}, {kScreen, true, true}, {kSpace, false, true}, {kScreen, false, false}},
      {{kUp, true, true},
       {kW, true, true},
       {kUp, false, true},
       {kPadSouth, true, true},
       {kW, false, true},
       {kPadSouth, false, false}},
  };
  auto apply = [this](Control control, bool down) {
    switch (control) {
      case kScreen:
        input->SetJumpButtonStatePressed(down);
        break;
      case kSpace:
        Key(SDLK_SPACE, down);
        break;
      case kUp:
        Key(SDLK_UP, down);
        break;
      case kW:
        Key(SDLK_w, down);
        break;
      case kPadSouth:
        PadButton(SDL_CONTROLLER_BUTTON_A, down);
        break;
    }
  };
  int sequence = 0;
  for (const auto& changes : sequences) {
    int step = 0;
    for (const Change& c : changes) {
      apply(c.control, c.down);
      Frame();
      Frame();  // a held control stays held over frames
      EXPECT_EQ(input->JumpButtonPressed(), c.held) << "sequence " << sequence << " step " << step;
      step++;
    }
    sequence++;
  }
}

}  // namespace
}  // namespace player_test
