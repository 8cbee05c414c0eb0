// How late a sound starts on the desktop's audio device, and what its audio
// thread costs: the figures behind the device's idle time. Usage:
//   velmora_audio_start [--rounds N] [--idle SECONDS]
// Uses the audio driver SDL picks (SDL_AUDIODRIVER chooses another). A sound
// counts as started when the callback has mixed it: a clip of one sample is
// played and its player polled until it is over. The start is measured with
// the device open and silent, closed, and closed but told of a press 100 ms
// before (as the window does on a press). The processor time is the whole
// process's (every thread's), which sleeps otherwise.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlAudio.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Polls every 0.1 ms until done(); false after ten seconds.
bool Await(const std::function<bool()>& done) {
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > until) return false;
    Sleep(0.0001);
  }
  return true;
}

// Processor seconds of every thread of this process so far, ended ones too.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

AudioClipRef OneSample() {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tick";
  clip->samples = {1000};
  return clip;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Report(const char* what, const std::vector<double>& ms) {
  if (ms.empty()) return;
  std::printf("  %-40s median %6.2f ms, max %6.2f ms (%zu)\n", what, Median(ms),
              *std::max_element(ms.begin(), ms.end()), ms.size());
}

std::unique_ptr<SdlAudio> OpenOrSay(double idle) {
  std::string error;
  auto audio = SdlAudio::Open(&error, idle);
  if (!audio) std::fprintf(stderr, "velmora_audio_start: %s\n", error.c_str());
  return audio;
}

// Seconds from Play to the callback that mixed the clip.
double StartOf(AudioPlayer& player, const AudioClipRef& clip) {
  const auto asked = Clock::now();
  player.Play(clip);
  if (!Await([&] { return !player.IsPlaying(); })) return -1;
  return Seconds(Clock::now() - asked);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 20;
  double idle = SdlAudio::kIdleSeconds;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--idle") && i + 1 < argc) {
      idle = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: velmora_audio_start [--rounds N] [--idle SECONDS]\n");
      return 2;
    }
  }
  const AudioClipRef clip = OneSample();
  std::mt19937 random(1);
  std::uniform_real_distribution<double> phase(0.0, 0.05);
  std::vector<double> open, closing, closed, pressed;
  {
    // Open throughout: the start waits for the next buffer, wherever the press falls.
    auto audio = OpenOrSay(3600);
    if (!audio) return 1;
    std::printf("audio driver: %s\n", SdlAudio::DriverName().c_str());
    auto player = audio->CreatePlayer();
    for (int r = 0; r < rounds; ++r) {
      Sleep(phase(random));
      open.push_back(1000 * StartOf(*player, clip));
    }
  }
  {
    // Closed before each sound, just now or a while ago: the start waits for
    // the closing to end, then for the device to open.
    auto audio = OpenOrSay(0.01);
    if (!audio) return 1;
    auto player = audio->CreatePlayer();
    for (int r = 0; r < rounds; ++r) {
      Await([&] { return !audio->DeviceOpen(); });
      closing.push_back(1000 * StartOf(*player, clip));
      Await([&] { return !audio->DeviceOpen(); });
      Sleep(0.2);
      closed.push_back(1000 * StartOf(*player, clip));
    }
  }
  {
    // Closed, then told of a press a tap's length before the sound.
    auto audio = OpenOrSay(0.3);
    if (!audio) return 1;
    auto player = audio->CreatePlayer();
    for (int r = 0; r < rounds; ++r) {
      Await([&] { return !audio->DeviceOpen(); });
      Sleep(0.2);
      audio->ExpectSound();
      Sleep(0.1 + phase(random));
      pressed.push_back(1000 * StartOf(*player, clip));
    }
  }
  std::printf("a sound's start, from Play to the callback that mixed it:\n");
  Report("device open and silent", open);
  Report("device closing as the sound comes", closing);
  Report("device closed", closed);
  Report("device closed, a press 100 ms before", pressed);

  // The thread of an open, silent device, over three seconds.
  auto audio = OpenOrSay(3600);
  if (!audio) return 1;
  Sleep(0.2);
  double before = ProcessCpuSeconds();
  const auto from = Clock::now();
  Sleep(3.0);
  const double openCpu = (ProcessCpuSeconds() - before) / Seconds(Clock::now() - from);
  audio.reset();
  // Opening and closing again, the device's thread made and joined each time.
  audio = OpenOrSay(idle);
  if (!audio) return 1;
  Await([&] { return !audio->DeviceOpen(); });
  std::vector<double> cycles;
  for (int r = 0; r < rounds; ++r) {
    Sleep(0.2);
    before = ProcessCpuSeconds();
    audio->ExpectSound();
    Sleep(idle + 0.3);
    cycles.push_back(1000 * (ProcessCpuSeconds() - before));
    if (audio->DeviceOpen()) std::fprintf(stderr, "velmora_audio_start: the device did not close\n");
  }
  std::printf("processor time:\n");
  std::printf("  %-40s %6.3f ms a second\n", "device open and silent", 1000 * openCpu);
  std::printf("  %-40s median %6.3f ms (idle %.2f s)\n", "one press with no sound: open, idle, close", Median(cycles),
              idle);
  return 0;
}
