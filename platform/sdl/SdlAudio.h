#pragma once
// The desktop's audio device: SDL's own output, fed by a callback that mixes
// every player's clip (see SoundMixer). Clips are converted to the output
// rate once. SDL's audio thread wakes for every buffer even while paused, so
// after a second of silence the device is closed, and it opens again (off the
// game's thread) when the player presses, ahead of the sound that may follow,
// or when a sound starts: a still game costs no audio thread.

#include <memory>
#include <string>

#include "platform/Audio.h"

namespace velmora {

class SdlAudio : public AudioDevice {
 public:
  // Opens the audio output (44100 Hz, 16-bit, stereo). Returns null and sets
  // *error when there is no audio device; the game then runs silent.
  static std::unique_ptr<SdlAudio> Open(std::string* error);
  // The same, closing the device after idleSeconds of silence.
  static std::unique_ptr<SdlAudio> Open(std::string* error, double idleSeconds);
  // Long enough to span the sounds of one move (a tap's, the win's after
  // the last pair); the deal's end is then followed by silence in a second.
  static constexpr double kIdleSeconds = 1.0;

  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // A player on a voice of its own. Looping is decided when Play is called.
  std::unique_ptr<AudioPlayer> CreatePlayer() override;
  // Opens a closed device off the game's thread and starts the idle time again.
  void ExpectSound() override;

  // The audio driver SDL picked (after Open).
  static std::string DriverName();

  // Whether SDL's device is open now (it closes while silent).
  bool DeviceOpen() const;

  struct Output;  // the open device and its mixer, shared with the players

 private:
  explicit SdlAudio(std::shared_ptr<Output> output);
  std::shared_ptr<Output> output_;
};

}  // namespace velmora
