#pragma once
// Audio devices that make no sound: a recording one for headless runs and
// tests, which keeps time on a virtual clock and logs what was started, and a
// silent one for a desktop without an audio device.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace velmora {

// A player of the headless device. It plays nothing but keeps the times: it
// is playing from Play until the clip's duration has passed on the device's
// clock (for ever when it loops), or until Stop. Looping is decided when Play
// is called, as on the desktop mixer.
class HeadlessPlayer : public AudioPlayer {
 public:
  struct Log;  // the device's clock and its record of started clips
  explicit HeadlessPlayer(std::shared_ptr<Log> log);

  void Play(AudioClipRef clip) override;
  void Stop() override;
  bool IsPlaying() const override;
  void SetLoop(bool loop) override;
  void SetVolume(float volume) override;

  // The clip last given to Play (kept after it ends or stops), or null.
  const AudioClipRef& Clip() const { return clip_; }
  bool Loop() const { return loop_; }
  float Volume() const { return volume_; }

 private:
  std::shared_ptr<Log> log_;
  AudioClipRef clip_;
  bool loop_ = false;
  bool playingLooped_ = false;
  bool stopped_ = true;
  double startedAt_ = 0.0;
  float volume_ = 1.0f;
};

// The device for headless runs and tests: its players keep time on `now`
// (virtual seconds) and it records the name of every clip started.
class HeadlessAudio : public AudioDevice {
 public:
  explicit HeadlessAudio(std::function<double()> now);

  std::unique_ptr<AudioPlayer> CreatePlayer() override;

  // The names of the clips started since the last call, in the order they
  // were started; the record is cleared.
  std::vector<std::string> TakeStarted();

 private:
  std::shared_ptr<HeadlessPlayer::Log> log_;
};

// The device used when no sound can be made: its players accept every request
// and are never playing.
class SilentAudio : public AudioDevice {
 public:
  std::unique_ptr<AudioPlayer> CreatePlayer() override;
};

}  // namespace velmora
