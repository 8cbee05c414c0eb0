/*
 * Plays clips through numbered players: the device hands out player and clip ids, and a player's
 * Play asks it for the clip's id, which uploads the samples on first use. Players hold a reference
 * to the device, so it must outlive their last Play. Whether a sound still runs is judged here by
 * the steady clock, with no question to the page.
 */
#include "platform/web/WebAudio.h"

#include <algorithm>

#include "platform/web/JsImports.h"

namespace velmora {

namespace {

using SteadyClock = std::chrono::steady_clock;

class WebPlayer : public AudioPlayer {
 public:
  WebPlayer(WebAudio& audio, int id) : audio_(audio), id_(id) {}
  ~WebPlayer() override { Stop(); }

  void Play(AudioClipRef clip) override {
    if (!clip) return;
    velmora_js_audio_play(id_, audio_.ClipId(clip), loop_ ? 1 : 0, volume_);
    started_ = SteadyClock::now();
    duration_ = clip->Duration();
    playing_ = true;
  }
  void Stop() override {
    if (playing_) velmora_js_audio_stop(id_);
    playing_ = false;
  }
  bool IsPlaying() const override {
    if (!playing_) return false;
    if (loop_) return true;
    // A one-shot ends by elapsed time: 2 s after playing a 1.5 s clip this gives false, though
    // playing_ stays set until Stop.
    return std::chrono::duration<double>(SteadyClock::now() - started_).count() < duration_;
  }
  void SetLoop(bool loop) override { loop_ = loop; }
  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    velmora_js_audio_volume(id_, volume_);
  }

 private:
  WebAudio& audio_;
  int id_;
  bool loop_ = false;
  bool playing_ = false;
  float volume_ = 1;
  SteadyClock::time_point started_;
  double duration_ = 0;
};

}  // namespace

std::unique_ptr<AudioPlayer> WebAudio::CreatePlayer() { return std::make_unique<WebPlayer>(*this, nextPlayer_++); }

int WebAudio::ClipId(const AudioClipRef& clip) {
  auto it = clips_.find(clip.get());
  if (it != clips_.end()) return it->second.first;
  const int id = nextClip_++;
  velmora_js_audio_clip(id, clip->samples.data(), int(clip->samples.size()), clip->sampleRate);
  clips_.emplace(clip.get(), std::make_pair(id, clip));
  return id;
}

}  // namespace velmora
