/*
 * Hands out players that work without a sound device and moves them to the real one when it
 * arrives. The device and the list of living players sit in one state that the audio object and
 * its players own together, so a player may outlive the object that made it. Attach walks the
 * list; a player made later connects in its constructor.
 */
#include "platform/DeferredAudio.h"

#include <algorithm>

namespace velmora {

class DeferredPlayer;

struct DeferredAudio::Shared {
  std::unique_ptr<AudioDevice> device;
  std::vector<DeferredPlayer*> players;
};

// Forwards to a real player once there is one; silent before.
class DeferredPlayer : public AudioPlayer {
 public:
  explicit DeferredPlayer(std::shared_ptr<DeferredAudio::Shared> shared) : shared_(std::move(shared)) {
    shared_->players.push_back(this);
    if (shared_->device) Connect(*shared_->device);
  }
  ~DeferredPlayer() override {
    auto& v = shared_->players;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  // Passes on the loop flag and volume set so far. A clip played before this was not kept and
  // stays unheard.
  void Connect(AudioDevice& device) {
    real_ = device.CreatePlayer();
    real_->SetLoop(loop_);
    real_->SetVolume(volume_);
  }
  void Play(AudioClipRef clip) override {
    if (real_) real_->Play(std::move(clip));
  }
  void Stop() override {
    if (real_) real_->Stop();
  }
  bool IsPlaying() const override { return real_ && real_->IsPlaying(); }
  void SetLoop(bool loop) override {
    loop_ = loop;
    if (real_) real_->SetLoop(loop);
  }
  void SetVolume(float volume) override {
    volume_ = volume;
    if (real_) real_->SetVolume(volume);
  }

 private:
  std::shared_ptr<DeferredAudio::Shared> shared_;
  // Declared after shared_ so that it is destroyed first, while the device that made it still
  // exists.
  std::unique_ptr<AudioPlayer> real_;
  bool loop_ = false;
  float volume_ = 1;
};

DeferredAudio::DeferredAudio() : shared_(std::make_shared<Shared>()) {}

DeferredAudio::~DeferredAudio() = default;

std::unique_ptr<AudioPlayer> DeferredAudio::CreatePlayer() { return std::make_unique<DeferredPlayer>(shared_); }

void DeferredAudio::ExpectSound() {
  if (shared_->device) shared_->device->ExpectSound();
}

void DeferredAudio::Attach(std::unique_ptr<AudioDevice> device) {
  if (!device || shared_->device) return;
  shared_->device = std::move(device);
  for (DeferredPlayer* p : shared_->players) p->Connect(*shared_->device);
}

bool DeferredAudio::Attached() const { return shared_->device != nullptr; }

}  // namespace velmora
