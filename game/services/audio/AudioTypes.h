// Registration of the game's audio services: the music tracks, MusicController and
// AudioController.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterAudioTypes(engine::Registry& r);
}  // namespace game
