// A named sound decoded once into the output's format (WAV or OGG through SDL_mixer). Clips belong
// to the playlist that loaded them and must not outlive the AudioDevice.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioDevice;

class AudioClip {
 public:
  // Throws std::runtime_error naming the clip and the file when it is missing, damaged or empty.
  // With the device closed only WAV files can be read (for their length; nothing is kept).
  static std::unique_ptr<AudioClip> Load(std::string name, const std::filesystem::path& file,
                                         const AudioDevice& device);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  double Length() const { return length_; }    // seconds of one play
  Mix_Chunk* Chunk() const { return chunk_; }  // null when the device is closed

 private:
  AudioClip(std::string name, double length, Mix_Chunk* chunk);

  std::string name_;
  double length_;
  Mix_Chunk* chunk_;
};

}  // namespace engine
