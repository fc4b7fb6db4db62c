/*
 * Switches the assists from the window's buttons and shows their state on the labels. The button
 * handlers touch no label: they write a set to Assists, and the handler subscribed in Start
 * redraws the labels from the current set.
 */
#include "game/ui/ConfigUI.h"

#include <string>

namespace game {

void ConfigUI::Start() {
  // A replay's clicks or another window may change them too.
  assistsChanged_ = Assists::OnChanged().Subscribe([this] { ShowAssists(); });
  // Draws the state the window starts with.
  ShowAssists();
}

void ConfigUI::ToggleSpeed() { Toggle(&AssistSet::slowSpeed); }
void ConfigUI::ToggleJump() { Toggle(&AssistSet::forgivingJump); }
void ConfigUI::ToggleFlashes() { Toggle(&AssistSet::fewerFlashes); }
void ConfigUI::ResetAssists() { Assists::Set(AssistSet{}); }

// Flips a copy and writes it back whole, so the other assists keep their values.
void ConfigUI::Toggle(bool AssistSet::*flag) {
  AssistSet assists = Assists::Current();
  assists.*flag = !(assists.*flag);
  Assists::Set(assists);
}

void ConfigUI::ShowAssists() {
  const AssistSet assists = Assists::Current();
  auto onOff = [](bool on) { return on ? "sí" : "no"; };
  if (speedText)
    speedText->text =
        assists.slowSpeed ? "Velocidad del juego: 80 %" : "Velocidad del juego: 100 %";
  if (jumpText) jumpText->text = std::string("Salto más fácil: ") + onOff(assists.forgivingJump);
  if (flashesText)
    flashesText->text = std::string("Menos destellos: ") + onOff(assists.fewerFlashes);
}

}  // namespace game
