#pragma once
// Audio as the game sees it: clips of sampled sound and players that play one
// clip at a time. A host supplies the players (a real mixer on the desktop, a
// recording one in headless runs).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// Mono 16-bit PCM.
struct AudioClip {
  std::string name;  // "click", "reveal", ...: what dumps and logs call it
  int sampleRate = 44100;
  std::vector<int16_t> samples;
  double Duration() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Plays clip from its start, cutting off whatever this player was playing.
  virtual void Play(AudioClipRef clip) = 0;
  virtual void Stop() = 0;
  // True from Play until the clip ends (never, when looping) or Stop.
  virtual bool IsPlaying() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual void SetVolume(float volume) = 0;  // 0..1
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::unique_ptr<AudioPlayer> CreatePlayer() = 0;
  // The player pressed: a sound may follow. A device that closes while
  // silent opens now, so that the sound does not wait for it.
  virtual void ExpectSound() {}
};

}  // namespace velmora
