#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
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

}  // namespace

// The mixer and the device's state, under one lock that SDL's callback takes
// too. A keeper thread opens the device when a sound waits and closes it
// after idleSeconds of silence; it sleeps otherwise.
struct SdlAudio::Output {
  int frequency = kFrequency;
  int channels = kChannels;
  double idleSeconds = kIdleSeconds;

  std::mutex lock;
  std::condition_variable changed;
  SDL_AudioDeviceID device = 0;  // 0 while closed
  bool wanted = false;           // a sound waits for the device
  uint64_t expectations = 0;     // ExpectSound calls: each starts the idle time again
  bool quitting = false;
  bool silenceNoted = false;  // the keeper was told of the silence the callback hears
  SoundMixer mixer;
  // Converted clips, by the clip they came from (held so its address stays
  // unique); the game's thread alone touches them.
  std::map<const AudioClip*, std::pair<AudioClipRef, SoundMixer::Samples>> converted;
  std::thread keeper;

  ~Output() {
    if (keeper.joinable()) {
      {
        std::lock_guard held(lock);
        quitting = true;
      }
      changed.notify_all();
      keeper.join();
    }
    if (device) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SDL_AudioDeviceID OpenDevice(std::string* error) {
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    want.samples = kBufferFrames;
    want.callback = &Output::Callback;
    want.userdata = this;
    // SDL converts to whatever the device takes, so the mixer always sees this format.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0 && error) *error = std::string("cannot open the audio device: ") + SDL_GetError();
    if (id != 0) SDL_PauseAudioDevice(id, 0);
    return id;
  }

  static void Callback(void* self, Uint8* stream, int len) {
    auto* out = static_cast<Output*>(self);
    const size_t frames = size_t(len) / (sizeof(int16_t) * size_t(out->channels));
    bool fellSilent = false;
    {
      std::lock_guard held(out->lock);
      out->mixer.Mix(reinterpret_cast<int16_t*>(stream), frames, out->channels);
      const bool silent = out->mixer.Silent();
      fellSilent = silent && !out->silenceNoted;
      out->silenceNoted = silent;
    }
    if (fellSilent) out->changed.notify_all();
  }

  // A voice started: the device must be open (the keeper opens it), and
  // the silence that would close it starts again when this sound ends.
  void Started() {
    if (mixer.Silent()) return;
    silenceNoted = false;
    if (!device) wanted = true;
    changed.notify_all();
  }

  void Keep() {
    std::unique_lock held(lock);
    while (!quitting) {
      if (wanted && !device) {
        held.unlock();
        const SDL_AudioDeviceID id = OpenDevice(nullptr);
        held.lock();
        device = id;
        wanted = false;
        // Without a device no clip would ever end.
        if (!id) mixer.StopAll();
        continue;
      }
      if (device && mixer.Silent()) {
        const auto idle = std::chrono::duration<double>(idleSeconds);
        const uint64_t seen = expectations;
        if (changed.wait_for(held, idle, [&] { return quitting || !mixer.Silent() || expectations != seen; })) continue;
        // SDL joins its thread here, whose callback takes this lock.
        const SDL_AudioDeviceID id = device;
        device = 0;
        held.unlock();
        SDL_CloseAudioDevice(id);
        held.lock();
        continue;
      }
      changed.wait(held, [this] { return quitting || (wanted && !device) || (device && mixer.Silent()); });
    }
  }

  void Expect() {
    ++expectations;
    if (!device) wanted = true;
    changed.notify_all();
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
    std::lock_guard held(output_->lock);
    voice_ = output_->mixer.AddVoice();
  }
  ~SdlPlayer() override {
    std::lock_guard held(output_->lock);
    output_->mixer.RemoveVoice(voice_);
  }
  SdlPlayer(const SdlPlayer&) = delete;
  SdlPlayer& operator=(const SdlPlayer&) = delete;

  void Play(AudioClipRef clip) override {
    SoundMixer::Samples samples = clip ? output_->SamplesFor(clip) : nullptr;
    std::lock_guard held(output_->lock);
    output_->mixer.Play(voice_, std::move(samples), loop_);
    output_->Started();
  }

  void Stop() override {
    std::lock_guard held(output_->lock);
    output_->mixer.Stop(voice_);
  }

  bool IsPlaying() const override {
    std::lock_guard held(output_->lock);
    return output_->mixer.IsPlaying(voice_);
  }

  void SetLoop(bool loop) override { loop_ = loop; }

  void SetVolume(float volume) override {
    std::lock_guard held(output_->lock);
    output_->mixer.SetVolume(voice_, volume);
  }

 private:
  std::shared_ptr<SdlAudio::Output> output_;
  int voice_ = -1;
  bool loop_ = false;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) { return Open(error, kIdleSeconds); }

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error, double idleSeconds) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  auto output = std::make_shared<Output>();
  output->idleSeconds = idleSeconds;
  // Opened once here, so that a missing device is reported and the game runs silent.
  output->device = output->OpenDevice(error);
  if (output->device == 0) return nullptr;  // Output's destructor quits the subsystem
  output->keeper = std::thread([out = output.get()] { out->Keep(); });
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(output)));
}

SdlAudio::SdlAudio(std::shared_ptr<Output> output) : output_(std::move(output)) {}

SdlAudio::~SdlAudio() = default;

std::unique_ptr<AudioPlayer> SdlAudio::CreatePlayer() { return std::make_unique<SdlPlayer>(output_); }

void SdlAudio::ExpectSound() {
  std::lock_guard held(output_->lock);
  output_->Expect();
}

std::string SdlAudio::DriverName() {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

bool SdlAudio::DeviceOpen() const {
  std::lock_guard held(output_->lock);
  return output_->device != 0;
}

}  // namespace velmora
