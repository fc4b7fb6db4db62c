// Registration of the render module's components (Camera, SpriteRenderer) and their designer
// fields, for scenes and templates. Called once by the app before any scene loads.
#pragma once

namespace engine {
class Registry;
void RegisterRenderTypes(Registry& r);
}  // namespace engine
