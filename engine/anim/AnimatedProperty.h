// Values that animation clips drive by name ("Transform.localPosition", "SpriteRenderer.color",
// and whatever other modules register, such as "CanvasGroup.alpha"). A property is a number of
// float channels (1 for a scalar, 3 for a vector, 4 for a colour) and a way to bind a setter to
// one object. Animators bind once, when they take a controller, and call the setters each frame.
//
// Register during type registration, before any controller loads: loading checks track names
// and channel counts against this table. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

class AnimatedProperty {
 public:
  // Receives `channels` values.
  using Setter = std::function<void(const float* values)>;
  // A setter for `target`, or an empty one when the object lacks what the property writes.
  using Binder = std::function<Setter(GameObject& target)>;

  AnimatedProperty(int channels, Binder bind) : channels_(channels), bind_(std::move(bind)) {}

  // Registering a name again replaces it.
  static void Register(const std::string& name, int channels, Binder bind);
  // A property of the first component of type C on the target; `set(C&, const float*)`.
  template <class C, class F>
  static void RegisterOn(const std::string& name, int channels, F set) {
    Register(name, channels, [set](GameObject& target) -> Setter {
      Ref<C> component = target.GetComponent<C>();
      if (!component) return {};
      return [component, set](const float* v) {
        if (C* c = component.get()) set(*c, v);
      };
    });
  }
  static const AnimatedProperty* Find(std::string_view name);

  int channels() const { return channels_; }
  Setter Bind(GameObject& target) const { return bind_(target); }

 private:
  int channels_;
  Binder bind_;
};

// The properties the animation module itself provides (transform position and scale, sprite
// renderer colour).
void RegisterBuiltInAnimatedProperties();

}  // namespace engine
