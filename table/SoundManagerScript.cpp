#include "table/SoundManagerScript.h"

#include "platform/Engine.h"
#include "prefs/Prefs.h"

namespace velmora {

void SoundManagerScript::Awake() {
  AudioDevice& audio = GetEngine().Audio();
  if (!BgMusicSource) {
    bg_ = audio.CreatePlayer();
    BgMusicSource = bg_.get();
  }
  if (!SoundSource) {
    sound_ = audio.CreatePlayer();
    SoundSource = sound_.get();
  }
  if (!DistSource) {
    dist_ = audio.CreatePlayer();
    DistSource = dist_.get();
  }
  if (BgMusicSource) BgMusicSource->SetLoop(true);
  if (SoundSource) SoundSource->SetLoop(false);
  if (DistSource) DistSource->SetLoop(false);
}

void SoundManagerScript::PlayEffect(AudioPlayer* player, const AudioClipRef& clip) {
  if (!player) return;
  // Stopping comes first and does not look at the setting, so asking for an
  // effect with sound off still silences the one playing on this player.
  if (player->IsPlaying()) player->Stop();
  if (Prefs(GetEngine().Prefs()).Get(Key::Sounds) == 1 && clip) player->Play(clip);
}

void SoundManagerScript::PlayClickSound() { PlayEffect(SoundSource, ClickSFX); }

void SoundManagerScript::PlayCardReveal() { PlayEffect(SoundSource, RevealSFX); }

void SoundManagerScript::PlayCardSwapping() { PlayEffect(SoundSource, SwapSFX); }

void SoundManagerScript::PlayRefuse() { PlayEffect(SoundSource, RefuseSFX); }

// On the dealing player, so the swap of the winning pair plays out beside it.
void SoundManagerScript::PlayWin() { PlayEffect(DistSource, WinSFX); }

void SoundManagerScript::PlayDistribute() { PlayEffect(DistSource, DistSFX); }

void SoundManagerScript::StopDistribute() {
  if (DistSource && DistSource->IsPlaying()) DistSource->Stop();
}

void SoundManagerScript::HandleBgMusic() {
  if (!BgMusicSource) return;
  if (Prefs(GetEngine().Prefs()).Get(Key::BgMusic) == 1) {
    if (BgSFX) BgMusicSource->Play(BgSFX);
  } else if (BgMusicSource->IsPlaying()) {
    BgMusicSource->Stop();
  }
}

}  // namespace velmora
