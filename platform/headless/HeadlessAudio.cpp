/*
 * Provides audio players that make no sound. Those of HeadlessAudio share a log with their device:
 * Play adds the clip's name to it and notes the start time, and IsPlaying works out from the
 * shared clock whether the clip has ended, so no timer or update call is needed. Those of
 * SilentAudio keep no state.
 */
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <utility>

namespace velmora {

// Shared by the device and its players, so a player may outlive its device.
struct HeadlessPlayer::Log {
  std::function<double()> now;
  std::vector<std::string> started;
};

HeadlessPlayer::HeadlessPlayer(std::shared_ptr<Log> log) : log_(std::move(log)) {}

void HeadlessPlayer::Play(AudioClipRef clip) {
  clip_ = std::move(clip);
  // A null clip acts as Stop and leaves no entry in the log.
  if (!clip_) {
    stopped_ = true;
    return;
  }
  stopped_ = false;
  playingLooped_ = loop_;
  startedAt_ = log_->now();
  log_->started.push_back(clip_->name);
}

void HeadlessPlayer::Stop() { stopped_ = true; }

bool HeadlessPlayer::IsPlaying() const {
  if (stopped_ || !clip_) return false;
  // The end is exclusive: a clip of 2 s started at 10 is playing at 11.9 and no longer at 12.
  return playingLooped_ || log_->now() < startedAt_ + clip_->Duration();
}

void HeadlessPlayer::SetLoop(bool loop) { loop_ = loop; }

void HeadlessPlayer::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

HeadlessAudio::HeadlessAudio(std::function<double()> now)
    : log_(std::make_shared<HeadlessPlayer::Log>()) {
  log_->now = std::move(now);
}

std::unique_ptr<AudioPlayer> HeadlessAudio::CreatePlayer() {
  return std::make_unique<HeadlessPlayer>(log_);
}

std::vector<std::string> HeadlessAudio::TakeStarted() { return std::exchange(log_->started, {}); }

namespace {

class SilentPlayer : public AudioPlayer {
 public:
  void Play(AudioClipRef) override {}
  void Stop() override {}
  bool IsPlaying() const override { return false; }
  void SetLoop(bool) override {}
  void SetVolume(float) override {}
};

}  // namespace

std::unique_ptr<AudioPlayer> SilentAudio::CreatePlayer() {
  return std::make_unique<SilentPlayer>();
}

}  // namespace velmora
