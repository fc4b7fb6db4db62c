// Registration of the audio components (AudioFacility with its playlist and mixer records,
// AudioSource) and their designer fields, for scenes and templates.
#pragma once

namespace engine {
class Registry;
void RegisterAudioTypes(Registry& r);
}  // namespace engine
