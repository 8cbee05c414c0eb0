#pragma once
// An audio device that is silent until a real one is attached. Opening a
// sound server can take a good part of a second; the host attaches it after
// the first frame is on screen, and the players made before then follow.

#include <memory>
#include <vector>

#include "platform/Audio.h"

namespace velmora {

class DeferredAudio : public AudioDevice {
 public:
  DeferredAudio();
  ~DeferredAudio() override;
  std::unique_ptr<AudioPlayer> CreatePlayer() override;
  void ExpectSound() override;
  // Hands every player made so far (and every later one) to the real device.
  void Attach(std::unique_ptr<AudioDevice> device);
  bool Attached() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace velmora
