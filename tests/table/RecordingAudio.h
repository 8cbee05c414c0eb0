#pragma once
// An audio device for tests that writes every request its players get to one
// shared log ("<player>: play <clip>", "<player>: stop"). A player is playing
// from Play until Stop; clips never end by themselves.

#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace velmora::testing {

class RecordingAudio : public AudioDevice {
 public:
  class Player : public AudioPlayer {
   public:
    Player(RecordingAudio& device, std::string name) : device_(device), name_(std::move(name)) {}
    void Play(AudioClipRef clip) override {
      playing_ = clip != nullptr;
      device_.log.push_back(name_ + ": play " + (clip ? clip->name : "none"));
    }
    void Stop() override {
      playing_ = false;
      device_.log.push_back(name_ + ": stop");
    }
    bool IsPlaying() const override { return playing_; }
    void SetLoop(bool loop) override { looping = loop; }
    void SetVolume(float) override {}
    const std::string& Name() const { return name_; }
    bool looping = false;

   private:
    RecordingAudio& device_;
    std::string name_;
    bool playing_ = false;
  };

  std::unique_ptr<AudioPlayer> CreatePlayer() override {
    return std::make_unique<Player>(*this, "player" + std::to_string(created_++));
  }

  std::vector<std::string> log;

 private:
  int created_ = 0;
};

inline AudioClipRef MakeClip(std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->samples.assign(100, 0);
  return clip;
}

}  // namespace velmora::testing
