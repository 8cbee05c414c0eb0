#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace velmora {

namespace {

// A clip in the mixer's format. The chunk points into `data`.
struct MixedClip {
  AudioClipRef clip;  // held so the clip's address is not reused while cached
  std::vector<Uint8> data;
  Mix_Chunk* chunk = nullptr;
};

// Converts mono 16-bit samples to the mixer's rate, format and channels.
std::vector<Uint8> ConvertClip(const AudioClip& clip, int frequency, Uint16 format, int channels) {
  std::vector<Uint8> out;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_S16SYS, 1, clip.sampleRate, format, Uint8(channels), frequency);
  if (!stream) return out;
  const int bytes = int(clip.samples.size() * sizeof(int16_t));
  if (SDL_AudioStreamPut(stream, clip.samples.data(), bytes) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    out.resize(size_t(SDL_AudioStreamAvailable(stream)));
    const int got = SDL_AudioStreamGet(stream, out.data(), int(out.size()));
    out.resize(size_t(std::max(got, 0)));
  }
  SDL_FreeAudioStream(stream);
  return out;
}

}  // namespace

struct SdlAudio::Mixer {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  std::map<const AudioClip*, MixedClip> chunks;
  std::vector<int> freeChannels;
  int channelsInUse = 0;

  ~Mixer() {
    Mix_HaltChannel(-1);
    for (auto& [clip, mixed] : chunks) Mix_FreeChunk(mixed.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The clip as a mixer chunk, converted the first time it is asked for; null
  // when it cannot be converted.
  Mix_Chunk* ChunkFor(const AudioClipRef& clip) {
    auto found = chunks.find(clip.get());
    if (found != chunks.end()) return found->second.chunk;
    MixedClip mixed{clip, ConvertClip(*clip, frequency, format, channels), nullptr};
    if (!mixed.data.empty())
      mixed.chunk = Mix_QuickLoad_RAW(mixed.data.data(), Uint32(mixed.data.size()));
    // The vector's buffer moves with it into the map, so the chunk stays valid.
    return chunks.emplace(clip.get(), std::move(mixed)).first->second.chunk;
  }

  int TakeChannel() {
    if (!freeChannels.empty()) {
      const int channel = freeChannels.back();
      freeChannels.pop_back();
      return channel;
    }
    const int channel = channelsInUse++;
    if (channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(channel + 1);
    return channel;
  }

  void GiveBackChannel(int channel) {
    Mix_HaltChannel(channel);
    freeChannels.push_back(channel);
  }
};

namespace {

class SdlPlayer : public AudioPlayer {
 public:
  explicit SdlPlayer(std::shared_ptr<SdlAudio::Mixer> mixer)
      : mixer_(std::move(mixer)), channel_(mixer_->TakeChannel()) {
    Mix_Volume(channel_, MIX_MAX_VOLUME);
  }
  ~SdlPlayer() override { mixer_->GiveBackChannel(channel_); }
  SdlPlayer(const SdlPlayer&) = delete;
  SdlPlayer& operator=(const SdlPlayer&) = delete;

  void Play(AudioClipRef clip) override {
    Mix_Chunk* chunk = clip ? mixer_->ChunkFor(clip) : nullptr;
    if (!chunk) {
      Stop();
      return;
    }
    Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0);
  }

  void Stop() override { Mix_HaltChannel(channel_); }

  bool IsPlaying() const override { return Mix_Playing(channel_) != 0; }

  void SetLoop(bool loop) override { loop_ = loop; }

  void SetVolume(float volume) override {
    Mix_Volume(channel_, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  }

 private:
  std::shared_ptr<SdlAudio::Mixer> mixer_;
  int channel_;
  bool loop_ = false;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (error) *error = std::string("cannot open the audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto mixer = std::make_shared<Mixer>();
  Mix_QuerySpec(&mixer->frequency, &mixer->format, &mixer->channels);
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(mixer)));
}

SdlAudio::SdlAudio(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

SdlAudio::~SdlAudio() = default;

std::unique_ptr<AudioPlayer> SdlAudio::CreatePlayer() {
  return std::make_unique<SdlPlayer>(mixer_);
}

}  // namespace velmora
