#include "game/services/overlay/ScreenEffectsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Resources.h"
#include "engine/core/data/Template.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiTweens.h"

namespace game {

ScreenEffectsManager* ScreenEffectsManager::Instance() {
  if (!_instance) {
    engine::World& world = engine::World::Current();
    engine::GameObject& handler = world.CreateGameObject("TempHandler");
    handler.SetActive(false);
    std::shared_ptr<engine::Template> tmpl;
    try {
      tmpl = engine::Resources::Load<engine::Template>("ScreenEffectsManager");
    } catch (const std::exception& e) {
      engine::Log::Error("ScreenEffectsManager: {}", e.what());
    }
    if (tmpl) {
      engine::GameObject& made = world.Instantiate(*tmpl, &handler.transform());
      if (auto manager = made.GetComponent<ScreenEffectsManager>()) {
        _instance = manager.get();
        manager->Initialized = true;
        made.transform().SetParent(nullptr);
        made.SetActive(true);  // its creation hook runs now and returns at once
        world.DontDestroyOnLoad(made);
      } else {
        engine::Log::Error(
            "ScreenEffectsManager: the \"ScreenEffectsManager\" template has no "
            "ScreenEffectsManager");
      }
    } else {
      engine::Log::Error(
          "ScreenEffectsManager: the resource \"ScreenEffectsManager\" is not an object template");
    }
    world.Destroy(handler);
  }
  return _instance.get();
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
  if (!overlay) return;
  if (duration > 0) {
    engine::TweenAlpha(*overlay, endAlpha, duration)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetUpdate(ignoreTimescale)
        .OnComplete(std::move(OnComplete));
    return;
  }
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
  overlay->color = color;
  if (OnComplete) OnComplete();
}

}  // namespace game
