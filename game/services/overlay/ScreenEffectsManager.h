// The one full-screen overlay image drawn above every other interface, with two timed changes:
// its opacity (OverlayFadeTo) and its whole colour (OverlayColorTo). Scenes fade in from it and
// fade out into it. A self-creating singleton of its own: its object is made from the
// "ScreenEffectsManager" resource and survives scene loads, so the overlay keeps its colour from
// one scene into the next. Alpha is not clamped: 1.7 draws as fully opaque.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace game {

class ScreenEffectsManager : public engine::Behaviour {
 public:
  engine::Ref<engine::UiImage> overlayImage;
  bool Initialized = false;

  // The manager, made from its template on first access. Reads as null (and throws the
  // missing-reference error when used) if the template cannot make one; the cause is logged once.
  static engine::Ref<ScreenEffectsManager> Instance();
  static void SetInstance(ScreenEffectsManager* value) { _instance = value; }

  void OverlayFadeTo(float endAlpha, float duration, bool ignoreTimescale = false,
                     std::function<void()> OnComplete = {}, float delay = 0.3f);
  void OverlayColorTo(engine::Color color, float duration, bool ignoreTimescale = false,
                      std::function<void()> OnComplete = {}, float delay = 0.3f);

  void Awake() override;

 private:
  // The overlay, or null with an error naming the manager's object (the manager is then unusable).
  engine::UiImage* Overlay();
  inline static engine::Ref<ScreenEffectsManager> _instance;
};

}  // namespace game
