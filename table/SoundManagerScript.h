#pragma once
// The game's only sound player: three players, five clips.

#include <memory>

#include "platform/Audio.h"
#include "platform/Component.h"

namespace velmora {

class SoundManagerScript : public Component {
 public:
  AudioPlayer* BgMusicSource = nullptr;
  AudioPlayer* SoundSource = nullptr;
  AudioPlayer* DistSource = nullptr;
  AudioClipRef BgSFX;
  AudioClipRef ClickSFX;
  AudioClipRef SwapSFX;
  AudioClipRef DistSFX;
  AudioClipRef RevealSFX;
  AudioClipRef RefuseSFX;
  AudioClipRef WinSFX;

  // Makes the three players from the engine's audio device.
  void Awake() override;
  // Background music starts with the game when the setting asks for it.
  void Start() override { HandleBgMusic(); }

  void PlayClickSound();
  void PlayCardReveal();
  void PlayCardSwapping();
  void PlayRefuse();
  void PlayWin();
  void PlayDistribute();
  void StopDistribute();
  void HandleBgMusic();

 private:
  void PlayEffect(AudioPlayer* player, const AudioClipRef& clip);
  std::unique_ptr<AudioPlayer> bg_, sound_, dist_;
};

}  // namespace velmora
