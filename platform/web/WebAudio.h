#pragma once
// Sound through the page's Web Audio: clips handed to the loader once, each
// player a voice of its own. The browser lets sound start only after the
// first touch; until then plays are quiet, and a looping one starts then.

#include <chrono>
#include <memory>
#include <unordered_map>

#include "platform/Audio.h"

namespace velmora {

class WebAudio : public AudioDevice {
 public:
  std::unique_ptr<AudioPlayer> CreatePlayer() override;
  // The loader's id of a clip, handing it over the first time.
  int ClipId(const AudioClipRef& clip);

 private:
  std::unordered_map<const AudioClip*, std::pair<int, AudioClipRef>> clips_;
  int nextClip_ = 1;
  int nextPlayer_ = 1;
};

}  // namespace velmora
