/*
 * Keeps one table from property names to binders and fills it with the built-in properties. A
 * binder is run once per target and yields a setter, which then writes channel values without any
 * lookup by name.
 */
#include "engine/anim/AnimatedProperty.h"

#include <map>

#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Built on first use, so it exists whenever a registration comes. std::less<> lets Find search
// with a string_view without making a string.
std::map<std::string, AnimatedProperty, std::less<>>& Table() {
  static std::map<std::string, AnimatedProperty, std::less<>> table;
  return table;
}

}  // namespace

void AnimatedProperty::Register(const std::string& name, int channels, Binder bind) {
  // Replacing assigns within the existing map node, so pointers handed out by Find stay valid and
  // see the new binder.
  Table().insert_or_assign(name, AnimatedProperty(channels, std::move(bind)));
}

const AnimatedProperty* AnimatedProperty::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

void RegisterBuiltInAnimatedProperties() {
  // Turns a plain function into a binder. The setter asks the Ref again on every call, because the
  // target may be gone long after binding.
  auto onTransform = [](void (*set)(Transform&, const float*)) {
    return [set](GameObject& target) -> AnimatedProperty::Setter {
      Ref<GameObject> object(&target);
      return [object, set](const float* v) {
        if (GameObject* o = object.get()) set(o->transform(), v);
      };
    };
  };
  AnimatedProperty::Register("Transform.localPosition", 3,
                             onTransform([](Transform& t, const float* v) {
                               t.SetLocalPosition({v[0], v[1], v[2]});
                             }));
  AnimatedProperty::Register("Transform.localScale", 3,
                             onTransform([](Transform& t, const float* v) {
                               t.SetLocalScale({v[0], v[1], v[2]});
                             }));
  AnimatedProperty::RegisterOn<SpriteRenderer>("SpriteRenderer.color", 4,
                                               [](SpriteRenderer& r, const float* v) {
                                                 r.color = {v[0], v[1], v[2], v[3]};
                                               });
}

}  // namespace engine
