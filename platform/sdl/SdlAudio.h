#pragma once
// The desktop's audio device, over SDL2_mixer: every player owns one mixer
// channel, and every clip is converted to the mixer's format once.

#include <memory>
#include <string>

#include "platform/Audio.h"

namespace velmora {

class SdlAudio : public AudioDevice {
 public:
  // Opens the audio output (44100 Hz, 16-bit, stereo). Returns null and sets
  // *error when there is no audio device; the game then runs silent.
  static std::unique_ptr<SdlAudio> Open(std::string* error);

  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // A player on a channel of its own. Looping is decided when Play is called.
  std::unique_ptr<AudioPlayer> CreatePlayer() override;

  struct Mixer;  // the open mixer, shared with the players

 private:
  explicit SdlAudio(std::shared_ptr<Mixer> mixer);
  std::shared_ptr<Mixer> mixer_;
};

}  // namespace velmora
