#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/SoundMixer.h"

namespace velmora {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr Uint16 kBufferFrames = 1024;

// Mono 16-bit samples resampled to the output rate.
std::vector<int16_t> Resample(const AudioClip& clip, int frequency) {
  if (clip.sampleRate == frequency) return clip.samples;
  std::vector<int16_t> out;
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, clip.sampleRate, AUDIO_S16SYS, 1, frequency);
  if (!stream) return out;
  const int bytes = int(clip.samples.size() * sizeof(int16_t));
  if (SDL_AudioStreamPut(stream, clip.samples.data(), bytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
    out.resize(size_t(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream, out.data(), int(out.size() * sizeof(int16_t)));
    out.resize(size_t(std::max(got, 0)) / sizeof(int16_t));
  }
  SDL_FreeAudioStream(stream);
  return out;
}

// Holds the device's lock for a scope.
class Locked {
 public:
  explicit Locked(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~Locked() { SDL_UnlockAudioDevice(device_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

struct SdlAudio::Output {
  SDL_AudioDeviceID device = 0;
  int frequency = kFrequency;
  int channels = kChannels;
  SoundMixer mixer;  // touched only under the device's lock
  // Converted clips, by the clip they came from (held so its address stays unique).
  std::map<const AudioClip*, std::pair<AudioClipRef, SoundMixer::Samples>> converted;

  ~Output() {
    if (device) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static void Callback(void* self, Uint8* stream, int len) {
    auto* out = static_cast<Output*>(self);
    const size_t frames = size_t(len) / (sizeof(int16_t) * size_t(out->channels));
    out->mixer.Mix(reinterpret_cast<int16_t*>(stream), frames, out->channels);
    // Once the last voice ends, SDL fills silence itself without calling
    // back; Play resumes. (The device's lock is already this thread's.)
    if (out->mixer.Silent()) SDL_PauseAudioDevice(out->device, 1);
  }

  // Converted on the game's thread, outside the lock, the first time a clip plays.
  SoundMixer::Samples SamplesFor(const AudioClipRef& clip) {
    auto found = converted.find(clip.get());
    if (found != converted.end()) return found->second.second;
    auto samples = std::make_shared<const std::vector<int16_t>>(Resample(*clip, frequency));
    converted.emplace(clip.get(), std::make_pair(clip, samples));
    return samples;
  }
};

namespace {

class SdlPlayer : public AudioPlayer {
 public:
  explicit SdlPlayer(std::shared_ptr<SdlAudio::Output> output) : output_(std::move(output)) {
    Locked lock(output_->device);
    voice_ = output_->mixer.AddVoice();
  }
  ~SdlPlayer() override {
    Locked lock(output_->device);
    output_->mixer.RemoveVoice(voice_);
  }
  SdlPlayer(const SdlPlayer&) = delete;
  SdlPlayer& operator=(const SdlPlayer&) = delete;

  void Play(AudioClipRef clip) override {
    SoundMixer::Samples samples = clip ? output_->SamplesFor(clip) : nullptr;
    Locked lock(output_->device);
    output_->mixer.Play(voice_, std::move(samples), loop_);
    if (!output_->mixer.Silent()) SDL_PauseAudioDevice(output_->device, 0);
  }

  void Stop() override {
    Locked lock(output_->device);
    output_->mixer.Stop(voice_);
  }

  bool IsPlaying() const override {
    Locked lock(output_->device);
    return output_->mixer.IsPlaying(voice_);
  }

  void SetLoop(bool loop) override { loop_ = loop; }

  void SetVolume(float volume) override {
    Locked lock(output_->device);
    output_->mixer.SetVolume(voice_, volume);
  }

 private:
  std::shared_ptr<SdlAudio::Output> output_;
  int voice_ = -1;
  bool loop_ = false;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  auto output = std::make_shared<Output>();
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &Output::Callback;
  want.userdata = output.get();
  // SDL converts to whatever the device takes, so the mixer always sees this format.
  output->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (output->device == 0) {
    if (error) *error = std::string("cannot open the audio device: ") + SDL_GetError();
    return nullptr;  // Output's destructor quits the subsystem
  }
  // Paused until the first sound plays (see Output::Callback).
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(output)));
}

SdlAudio::SdlAudio(std::shared_ptr<Output> output) : output_(std::move(output)) {}

SdlAudio::~SdlAudio() = default;

std::unique_ptr<AudioPlayer> SdlAudio::CreatePlayer() { return std::make_unique<SdlPlayer>(output_); }

}  // namespace velmora
