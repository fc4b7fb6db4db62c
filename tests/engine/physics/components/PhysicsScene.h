// Small helpers shared by the physics component tests: objects with box colliders on named layers,
// and a behaviour that writes down the trigger hooks it hears.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/data/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "support/Harness.h"

namespace physics_test {

using engine::Vector2;

inline engine::GameObject& Box(engine::World& world, const std::string& name, Vector2 position,
                               Vector2 size, const std::string& layer = "Default",
                               bool trigger = false) {
  engine::GameObject& o = world.CreateGameObject(name);
  o.SetLayer(engine::LayerMask::NameToLayer(layer));
  o.transform().SetPosition(position);
  auto& box = o.AddComponent<engine::BoxCollider2D>();
  box.SetSize(size);
  box.SetIsTrigger(trigger);
  return o;
}

inline engine::LayerMask Mask(std::initializer_list<const char*> layers) {
  engine::LayerMask m;
  for (const char* l : layers) m.value |= 1u << engine::LayerMask::NameToLayer(l);
  return m;
}

// Appends "<object>: Enter <other>" (Stay, Exit) to a shared journal.
class TriggerJournal : public engine::Behaviour {
 public:
  explicit TriggerJournal(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
  void OnTriggerEnter2D(engine::Collider2D& other) override { Write("Enter", other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { Write("Stay", other); }
  void OnTriggerExit2D(engine::Collider2D& other) override { Write("Exit", other); }

 private:
  void Write(const char* kind, engine::Collider2D& other) {
    journal_->push_back(gameObject().name() + ": " + kind + " " + other.gameObject().name());
  }
  std::vector<std::string>* journal_;
};

}  // namespace physics_test
