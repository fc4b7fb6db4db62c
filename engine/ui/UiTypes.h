// Registration of the interface's components (Canvas, CanvasScaler, CanvasGroup, RectTransform,
// Image, Text, Button), their designer fields and enumerations, for scenes and templates. Called
// once by the app before any scene loads.
#pragma once

namespace engine {
class Registry;
void RegisterUiTypes(Registry& r);
}  // namespace engine
