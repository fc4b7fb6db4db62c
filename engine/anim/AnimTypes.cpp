/*
 * Makes the animation module known to the engine in one call: animated properties, asset loaders,
 * and the fields, operations and checks of the animation components. The loaders are callbacks
 * handed to Assets; each turns an asset name into a file path and leaves the parsing to
 * AnimationReader. The component entries tie text names to members, so data files depend on the
 * strings here and not on the C++ names.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/detail/AnimationReader.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Registry.h"
#include "engine/render/SpriteField.h"

namespace engine {

void RegisterAnimTypes(Registry& r) {
  // Loading checks track names and channel counts against this table, so it is filled before the
  // loaders are registered.
  RegisterBuiltInAnimatedProperties();
  Assets& assets = Assets::Get();
  // The name "hero" leads to hero.json under "animators". The callback holds a reference to
  // assets, not a copy, and so relies on that object outliving the registration.
  assets.RegisterLoader<AnimatorController>(
      [&assets](const std::string& name) -> std::shared_ptr<Asset> {
        return AnimationReader::ReadController(assets.PathOf("animators", name + ".json").string(),
                                               name);
      });
  assets.RegisterLoader<AnimationClip>([&assets](
                                           const std::string& name) -> std::shared_ptr<Asset> {
    return AnimationReader::ReadClip(assets.PathOf("animations", name + ".json").string(), name);
  });

  r.Component<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime);
  // AtLeast belongs to the field named just before it: count is limited, time is not.
  r.Record<ParticleBurst>("ParticleBurst")
      .Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count)
      .AtLeast(0);
  // Of these fields only maxParticles carries a lower limit. Validate sees the component as a
  // whole and passes its sprite name on to CheckSpriteField.
  r.Component<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnEnable", &ParticleSystem::playOnEnable)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .AtLeast(0)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
      .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
      .Field("direction", &ParticleSystem::direction)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("sortingLayerName", &ParticleSystem::sortingLayerName)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Validate([](ParticleSystem& c, LoadContext& ctx) { CheckSpriteField(c.sprite, ctx); });
}

}  // namespace engine
