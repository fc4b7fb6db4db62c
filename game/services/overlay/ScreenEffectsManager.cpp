/*
 * Keeps one screen overlay alive across scenes and fades or recolours its image. Instance makes
 * the overlay on first use, while Awake registers one that came into being another way.
 * OverlayFadeTo and OverlayColorTo share one pattern: a positive duration starts a linear tween,
 * anything else applies the value at once.
 */
#include "game/services/overlay/ScreenEffectsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Registry.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiTweens.h"
#include "game/services/ServiceFromResource.h"

namespace game {

engine::Ref<ScreenEffectsManager> ScreenEffectsManager::Instance() {
  if (_instance) return _instance;
  engine::World& world = engine::World::Current();
  // Cloned under an inactive holder, so its creation hook waits until it is registered.
  engine::GameObject& handler = world.CreateGameObject("TempHandler");
  handler.SetActive(false);
  if (auto manager =
          InstantiateService<ScreenEffectsManager>("ScreenEffectsManager", &handler.transform())) {
    _instance = manager;
    // Must be set before the clone is activated, since Awake tests it to skip registering a second
    // time.
    manager->Initialized = true;
    engine::GameObject& made = manager->gameObject();
    made.transform().SetParent(nullptr);
    made.SetActive(true);  // its creation hook runs now and returns at once
    world.DontDestroyOnLoad(made);
  }
  // Reached on failure too, so the temporary holder never outlives the call. The clone has been
  // moved out of it by then, and a failed creation returns null.
  world.Destroy(handler);
  return _instance;
}

void ScreenEffectsManager::Awake() {
  if (Initialized) return;
  _instance = this;
  Initialized = true;
  world().DontDestroyOnLoad(gameObject());
}

engine::UiImage* ScreenEffectsManager::Overlay() {
  if (!overlayImage)
    engine::Log::Error("ScreenEffectsManager on '{}' has no overlayImage", gameObject().path());
  return overlayImage.get();
}

void ScreenEffectsManager::OverlayFadeTo(float endAlpha, float duration, bool ignoreTimescale,
                                         std::function<void()> OnComplete, float delay) {
  engine::UiImage* overlay = Overlay();
  // Without an image the request ends here and OnComplete is never called.
  if (!overlay) return;
  if (duration > 0) {
    engine::TweenAlpha(*overlay, endAlpha, duration)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetUpdate(ignoreTimescale)
        .OnComplete(std::move(OnComplete));
    return;
  }
  // The immediate path ignores the delay: a duration of 0 with a delay of 2 changes the alpha now,
  // and OnComplete runs before this method returns.
  overlay->color.a = endAlpha;
  if (OnComplete) OnComplete();
}

void ScreenEffectsManager::OverlayColorTo(engine::Color color, float duration, bool ignoreTimescale,
                                          std::function<void()> OnComplete, float delay) {
  engine::UiImage* overlay = Overlay();
  if (!overlay) return;
  if (duration > 0) {
    engine::TweenColor(*overlay, color, duration)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetUpdate(ignoreTimescale)
        .OnComplete(std::move(OnComplete));
    return;
  }
  // Replaces all four channels, so the alpha in `color` also sets how opaque the overlay is.
  overlay->color = color;
  if (OnComplete) OnComplete();
}

}  // namespace game
