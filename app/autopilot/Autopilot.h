// Plays the game through the same input stream as a person: the jump key held and released, the
// attack key pressed, and the menus' controls clicked by their interface path. It starts a game
// from the main menu, retries after each game over, and after its last run (when it has one) goes
// back to the menu and quits through the quit window. Between two steps it looks at the screen
// (StreetView) and queues the input for the next frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL_keycode.h>

#include "app/autopilot/AutopilotControls.h"
#include "app/autopilot/AutopilotSkill.h"
#include "app/autopilot/Pilot.h"
#include "app/autopilot/StreetView.h"
#include "engine/input/Input.h"

namespace app {

class Autopilot {
 public:
  // `runs`: game overs after which it leaves; none to play on until the run is stopped.
  Autopilot(AutopilotSkill skill, AutopilotControls controls, std::uint64_t seed,
            std::optional<int> runs);

  // Queues the input for the frame about to be stepped.
  void Apply(engine::World& world);

 private:
  // Answers the window or menu on screen, if any; true while one is shown.
  bool LookAtWindows(engine::World& world);
  // True once a shown control has been in sight for a human moment since the last click.
  bool ready();
  void Click(engine::World& world, const std::string& path);
  void Play(engine::World& world);
  void Key(engine::World& world, SDL_Keycode key, bool down);
  void KeyLater(SDL_Keycode key);  // its release, on the next frame

  // A control the bot wants now (the game-over window's retry or exit, the quit window's yes, the
  // attack button's fill while playing) and has not found for `frames` more frames; said once
  // when that has lasted as long as the lost warning waits.
  struct Sought {
    const char* key;  // as --autopilot-controls names it
    int missing = 0;
    bool said = false;
  };
  void Seek(Sought& control, bool found, int frames, const std::string& path, const char* where);

  AutopilotControls controls_;
  std::unique_ptr<Pilot> pilot_;
  StreetView view_;
  std::optional<int> runsLeft_;
  std::vector<engine::InputEvent> nextFrame_;
  bool overSeen_ = false;  // the game-over window on screen has been counted as a run
  bool windowShown_ = false;
  bool jumpHeld_ = false;
  int readyGlances_ = 0;
  int sinceClick_ = 0;
  int lostFrames_ = 0;       // frames with neither a player nor a control of its own on screen
  bool quitAsked_ = false;   // the back key was pressed on the menu to quit
  bool sawRunning_ = false;  // the player has moved since the bot started
  int stillFrames_ = 0;      // frames the player has stood still since, with no window known
  Sought retry_{"retry"}, exit_{"exit"}, quitYes_{"quitYes"}, cooldown_{"cooldown"};
};

}  // namespace app
