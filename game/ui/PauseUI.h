// The pause window: pauses the game while it is open and holds the music and sound switches,
// which live in the save store and are reloaded (re-applying both volumes) every time it shows.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"
#include "game/ui/MenuWindow.h"

namespace game {

class PauseUI : public MenuWindow {
 public:
 private:
  bool _isMusicOn = false;
  bool _isFxOn = false;

 public:
  engine::Ref<engine::UiImage> musicButtonImage;
  engine::Ref<engine::UiImage> fxButtonImage;
  engine::Color enabledButtonColor = engine::Color::white();
  engine::Color disabledButtonColor{0.5f, 0.5f, 0.5f, 1};

  WindowID ID() const override { return WindowID::PausePopup; }

  bool IsMusicOn() const { return _isMusicOn; }
  // Applies the music volume (0.8 on, 0 off) and saves the switch.
  void SetIsMusicOn(bool value);
  bool IsFxOn() const { return _isFxOn; }
  void SetIsFxOn(bool value);

  void OnClickMusicButton();
  void OnClickFxButton();
  void OnClickCreditsButton();
  void OnClickCloseButton();
  void UpdateUI();

  void Start() override;

 private:
  void HandleStartShowAnimation();
  void HandleFinishHideAnimation();

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
