#pragma once
// Mixes the players' clips into an output buffer: what a host's audio
// callback calls. Each player owns a voice; a voice plays one clip at a time,
// once or looping, at its volume. The sum is clipped to 16 bits. Not locked:
// the host serialises calls with its audio thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

class SoundMixer {
 public:
  // Mono 16-bit samples at the output rate.
  using Samples = std::shared_ptr<const std::vector<int16_t>>;

  // A new silent voice; voices given back are reused.
  int AddVoice();
  void RemoveVoice(int voice);

  // Starts samples from the beginning, cutting off what the voice played.
  void Play(int voice, Samples samples, bool loop);
  void Stop(int voice);
  void StopAll();
  bool IsPlaying(int voice) const;
  // No voice is playing: a mix would be silence.
  bool Silent() const;
  void SetVolume(int voice, float volume);  // 0..1

  // Fills frames frames of interleaved 16-bit output with `channels` equal
  // channels, advancing every playing voice.
  void Mix(int16_t* out, size_t frames, int channels);

 private:
  struct Voice {
    Samples samples;
    size_t position = 0;
    bool loop = false;
    bool playing = false;
    bool inUse = false;
    int32_t gain = kUnity;  // kUnity is full volume
  };
  static constexpr int32_t kUnity = 1 << 15;

  Voice* Find(int voice);
  const Voice* Find(int voice) const;

  std::vector<Voice> voices_;
  std::vector<int32_t> sum_;
};

}  // namespace velmora
