// velmora: the game in a window, or a script run against it without one.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>

#include <unistd.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "platform/DeferredAudio.h"
#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/sdl/OffscreenShot.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "platform/sdl/SdlHost.h"
#include "prefs/FilePrefStore.h"
#include "prefs/MemoryPrefStore.h"
#include "scene/SceneBuilder.h"

namespace velmora {
namespace {

uint64_t SeedFrom(const Options& o) { return o.seed ? *o.seed : Random::SystemSeed(); }

// Milliseconds since the process started (from the kernel's start time).
double ProcessMilliseconds() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // Field 22 (start time in clock ticks) comes after the command in parentheses.
  const char* p = std::strrchr(buf, ')');
  if (!p) return -1;
  unsigned long long start = 0;
  int field = 2;
  for (const char* q = p + 1; *q && field < 22; ++q)
    if (*q == ' ') {
      ++field;
      if (field == 22) start = std::strtoull(q + 1, nullptr, 10);
    }
  timespec up{};
  clock_gettime(CLOCK_BOOTTIME, &up);
  const double ticks = double(sysconf(_SC_CLK_TCK));
  return (double(up.tv_sec) + up.tv_nsec / 1e9 - double(start) / ticks) * 1000.0;
}

bool MusicOn(const PrefStore& prefs) { return prefs.GetInt("BgMusic", 0) == 1; }

int RunHeadless(const Options& o) {
  BasicDevice device;
  device.SetScreen({float(o.screenWidth), float(o.screenHeight)});
  std::unique_ptr<PrefStore> prefs;
  if (o.prefsPath.empty())
    prefs = std::make_unique<MemoryPrefStore>();
  else
    prefs = std::make_unique<FilePrefStore>(o.prefsPath, [&device](const std::string& l) { device.Log(l); });

  Engine* clock = nullptr;
  HeadlessAudio audio([&clock] { return clock ? clock->Time() : 0.0; });
  Engine engine(device, *prefs, audio, SeedFrom(o));
  clock = &engine;

  std::ifstream file;
  std::istream* in = &std::cin;
  if (o.script != "-") {
    file.open(o.script);
    if (!file) {
      std::fprintf(stderr, "velmora: cannot read the script %s\n", o.script.c_str());
      return 2;
    }
    in = &file;
  }

  const SceneAssets assets = SceneAssets::Make(MusicOn(*prefs));
  Scene scene = BuildScene(engine, assets);
  engine.Boot();

  std::unique_ptr<SdlGlyphSource> glyphs;
  auto shot = [&](const std::string& path, std::string& error) {
    if (!glyphs) glyphs = SdlGlyphSource::Create(&error);
    if (!glyphs) return false;
    DrawList list;
    CollectDrawList(engine.Root(), list);
    const Vec2 s = device.ScreenSize();
    return WriteScreenshot(list, int(s.x), int(s.y), Color{0, 0, 0, 1}, glyphs.get(), path, &error);
  };
  ScriptDriver driver(engine, device, audio, scene, std::cout, shot);
  std::string error;
  const int status = driver.Run(*in, error);
  std::cout.flush();
  if (status != 0) std::fprintf(stderr, "velmora: %s\n", error.c_str());
  return status;
}

// With VELMORA_FIRST_FRAME set, the time from process start to the first
// frame on screen goes to standard error; set to "quit", the game then ends.
std::function<void()> FirstFrameReport(SdlDevice& device) {
  const char* mode = std::getenv("VELMORA_FIRST_FRAME");
  if (!mode || !*mode) return {};
  const bool quit = std::string(mode) == "quit";
  return [&device, quit] {
    const double ms = ProcessMilliseconds();
    std::fprintf(stderr, "velmora: first frame %.1f ms after start\n", ms);
    if (quit) device.Quit();
  };
}

int RunInWindow(const Options& o) {
  SdlDevice device;
  device.echoLog = true;
  const std::string path = o.prefsPath.empty() ? FilePrefStore::DefaultPath() : o.prefsPath;
  FilePrefStore prefs(path, [&device](const std::string& l) { device.Log(l); });

  DeferredAudio audio;
  Engine engine(device, prefs, audio, SeedFrom(o));
  // The pictures and sounds are made on a second thread while the window
  // opens; the scene is built from them on this one, just before the first frame.
  const bool music = MusicOn(prefs);
  std::future<SceneAssets> making = std::async(std::launch::async, [music] { return SceneAssets::Make(music); });
  SceneAssets assets;
  WindowOptions w;
  w.renderer = o.renderer;
  w.prepare = [&] {
    assets = making.get();
    BuildScene(engine, assets);
    engine.Boot();
  };
  std::function<void()> report = FirstFrameReport(device);
  // The sound device opens once the first frame is on screen.
  auto firstFrame = [&device, &audio, report] {
    if (report) report();
    std::string error;
    if (auto real = SdlAudio::Open(&error))
      audio.Attach(std::move(real));
    else
      device.Log("Sound is off: " + error);
  };
  return RunWindow(engine, device, w, firstFrame);
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  using namespace velmora;
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::puts(VersionText());
    return 0;
  }
  return options->headless ? RunHeadless(*options) : RunInWindow(*options);
}
