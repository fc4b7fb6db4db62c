/*
 * Turns what is on screen into input events, once per call of Apply. Apply first sends the
 * releases left by the previous call, then on every tenth frame looks for a known window, and lets
 * the pilot play while none is shown. Clicks on windows pass through ready, which makes them wait;
 * in play, StreetView gives the pilot what it decides on. Clicks and short key presses go in at
 * once while their releases wait in nextFrame_, so the two fall on different frames. Counters of
 * frames without a known control or player lead to log warnings.
 */
#include "app/autopilot/Autopilot.h"

#include "app/autopilot/FixedPilot.h"
#include "app/autopilot/NovicePilot.h"
#include "app/autopilot/SkilledPilot.h"
#include "engine/core/Log.h"
#include "engine/core/ShownPath.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace app {
namespace {

constexpr int kGlanceFrames = 10;    // how often it looks for a window's controls
constexpr int kReactionFrames = 30;  // a control is clicked once it has been usable this long
constexpr int kClickGapFrames = 60;  // and never sooner than this after the last click
constexpr int kLostFrames = 600;     // with nothing it knows on screen for this long, it says so

std::unique_ptr<Pilot> MakePilot(AutopilotSkill skill, std::uint64_t seed) {
  switch (skill) {
    case AutopilotSkill::Novice:
      return std::make_unique<NovicePilot>(seed);
    case AutopilotSkill::Idle:
      return std::make_unique<FixedPilot>(PilotCommand{false, false});
    case AutopilotSkill::Hold:
      return std::make_unique<FixedPilot>(PilotCommand{true, false});
    case AutopilotSkill::Skilled:
      break;
  }
  return std::make_unique<SkilledPilot>();
}

}  // namespace

// view_ takes its path from the member because the parameter has been moved from by then, so
// controls_ must stay declared before view_.
Autopilot::Autopilot(AutopilotSkill skill, AutopilotControls controls, std::uint64_t seed,
                     std::optional<int> runs)
    : controls_(std::move(controls)),
      pilot_(MakePilot(skill, seed)),
      view_(controls_.cooldown),
      runsLeft_(runs) {}

void Autopilot::Apply(engine::World& world) {
  engine::Input& input = engine::Input::Of(world);
  for (engine::InputEvent& e : nextFrame_) input.Push(std::move(e));
  nextFrame_.clear();
  ++sinceClick_;
  // Between glances windowShown_ keeps the last answer, so the pilot stays out until a glance
  // finds no window. Jump is let go here because Play, which would release it, does not run
  // meanwhile.
  if (world.frame() % kGlanceFrames == 0 && LookAtWindows(world)) {
    if (jumpHeld_) Key(world, SDLK_SPACE, false);
    return;
  }
  if (!windowShown_) Play(world);
  lostFrames_ = windowShown_ || view_.hasPlayer() ? 0 : lostFrames_ + 1;
  // A player who ran and now lies still, with no window the bot knows: a game over whose retry
  // and exit are both elsewhere.
  if (stillFrames_ == kLostFrames)
    engine::Log::Warning(
        "Autopilot: for {} s the player has not moved and neither of the game-over window's "
        "controls ('{}', '{}') is on screen; --autopilot-controls names other paths",
        kLostFrames / 60, engine::ShownPath(controls_.retry), engine::ShownPath(controls_.exit));
  if (lostFrames_ == kLostFrames)
    engine::Log::Warning(
        "Autopilot: for {} s neither a player nor any of its controls ('{}', '{}', '{}') has been "
        "on screen; --autopilot-controls names other paths",
        kLostFrames / 60, engine::ShownPath(controls_.start), engine::ShownPath(controls_.retry),
        engine::ShownPath(controls_.quitYes));
}

// `frames` is the time since the previous call: 1 from Play, 10 from a glance, so 60 glances make
// the 600 frames. Finding the control resets the count but not `said`, so a control is reported at
// most once.
void Autopilot::Seek(Sought& control, bool found, int frames, const std::string& path,
                     const char* where) {
  if (found) {
    control.missing = 0;
    return;
  }
  control.missing += frames;
  if (control.said || control.missing < kLostFrames) return;
  control.said = true;
  engine::Log::Warning(
      "Autopilot: for {} s {} without its control '{}' ('{}'); --autopilot-controls names other "
      "paths",
      kLostFrames / 60, where, control.key, engine::ShownPath(path));
}

bool Autopilot::LookAtWindows(engine::World& world) {
  const bool done = runsLeft_ && *runsLeft_ <= 0;
  windowShown_ = true;
  // The game-over window, known by either of its controls.
  const bool retry = ControlUsable(world, controls_.retry);
  if (retry || ControlUsable(world, controls_.exit)) {
    // overSeen_ keeps one window from being counted at every glance. With 2 runs, the first game
    // over leaves 1 and retries, the second leaves 0 and exits.
    if (!overSeen_ && runsLeft_) --*runsLeft_;
    overSeen_ = true;
    const bool leave = runsLeft_ && *runsLeft_ <= 0;
    const bool usable = leave ? ControlUsable(world, controls_.exit) : retry;
    const std::string& path = leave ? controls_.exit : controls_.retry;
    Seek(leave ? exit_ : retry_, usable, kGlanceFrames, path, "the game-over window is shown");
    if (usable) Click(world, path);
    return true;
  }
  overSeen_ = false;
  // Tested before the menu, so that with both usable the bot answers yes rather than pressing the
  // back key again.
  if (ControlUsable(world, controls_.quitYes)) {
    if (done) Click(world, controls_.quitYes);
    return true;
  }
  if (quitAsked_)
    Seek(quitYes_, false, kGlanceFrames, controls_.quitYes, "the quit window has been asked for");
  if (ControlUsable(world, controls_.start)) {
    if (!done) {
      Click(world, controls_.start);
    } else if (ready()) {
      // The back key opens the quit window on the menu.
      Key(world, SDLK_ESCAPE, true);
      KeyLater(SDLK_ESCAPE);
      sinceClick_ = 0;
      quitAsked_ = true;
    }
    return true;
  }
  windowShown_ = false;
  readyGlances_ = 0;
  return false;
}

// Counts its own calls as glances, so it may be called at most once per glance. The third call is
// the first that can pass, as 3 * 10 reaches 30, and only with 60 frames gone since the last
// click.
bool Autopilot::ready() {
  ++readyGlances_;
  return readyGlances_ * kGlanceFrames >= kReactionFrames && sinceClick_ >= kClickGapFrames;
}

void Autopilot::Click(engine::World& world, const std::string& path) {
  if (!ready()) return;
  engine::InputEvent e;
  e.kind = engine::InputEvent::Kind::PointerDown;
  e.targetPath = path;
  engine::Input::Of(world).Push(e);
  e.kind = engine::InputEvent::Kind::PointerUp;
  nextFrame_.push_back(e);
  sinceClick_ = 0;
  readyGlances_ = 0;
}

void Autopilot::Play(engine::World& world) {
  view_.Look(world);
  if (!view_.hasPlayer()) return;
  const bool moving = view_.playerVelocity().x != 0;
  sawRunning_ |= moving;
  // Standing still before the first movement does not count.
  stillFrames_ = moving || !sawRunning_ ? 0 : stillFrames_ + 1;
  Seek(cooldown_, view_.seesCooldown(), 1, controls_.cooldown, "the player has been playing");
  const PilotCommand command = pilot_->Decide(view_);
  if (command.holdJump != jumpHeld_) Key(world, SDLK_SPACE, command.holdJump);
  if (command.attack) {
    Key(world, SDLK_s, true);
    KeyLater(SDLK_s);
  }
}

// jumpHeld_ follows what was last sent for the space key, and Play compares against it to send
// changes only. KeyLater does not update it, so jump has to go through here.
void Autopilot::Key(engine::World& world, SDL_Keycode key, bool down) {
  engine::InputEvent e;
  e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
  e.key = key;
  engine::Input::Of(world).Push(e);
  if (key == SDLK_SPACE) jumpHeld_ = down;
}

void Autopilot::KeyLater(SDL_Keycode key) {
  engine::InputEvent e;
  e.kind = engine::InputEvent::Kind::KeyUp;
  e.key = key;
  nextFrame_.push_back(e);
}

}  // namespace app
