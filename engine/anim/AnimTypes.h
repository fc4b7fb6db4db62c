// Registration of the animation module: the Animator and ParticleSystem components with their
// designer fields, the asset loaders of animator controllers (assets/animators/<name>.json) and
// clips (assets/animations/<name>.json), and the built-in animated properties. Called once by the
// app before any scene loads, and before modules that register animated properties of their own.
#pragma once

namespace engine {
class Registry;
void RegisterAnimTypes(Registry& r);
}  // namespace engine
