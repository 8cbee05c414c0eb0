#include "app/WindowRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <string>

#include <unistd.h>

#include "app/DesktopServices.h"
#include "app/InstanceLock.h"
#include "app/Startup.h"
#include "platform/DeferredAudio.h"
#include "platform/Engine.h"
#include "platform/raster/Raster.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/ThreadWorker.h"
#include "prefs/FilePrefStore.h"
#include "prefs/Prefs.h"
#include "save/FileSaveStore.h"
#include "save/GameSaveScript.h"
#include "scene/SceneBuilder.h"
#include "scene/UiArt.h"

namespace velmora {

namespace {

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

// The window's icon in pixels: the desktop icon's picture at a size window
// managers scale down well.
constexpr int kWindowIconPixels = 64;

WindowPlacement StoredPlacement(PrefStore& store) {
  const Prefs prefs(store);
  return {prefs.Get(Key::WindowX), prefs.Get(Key::WindowY), prefs.Get(Key::WindowWidth),
          prefs.Get(Key::WindowHeight), prefs.Get(Key::WindowFullScreen) == 1};
}

void StorePlacement(PrefStore& store, const WindowPlacement& p) {
  Prefs prefs(store);
  prefs.Set(Key::WindowX, p.x);
  prefs.Set(Key::WindowY, p.y);
  prefs.Set(Key::WindowWidth, p.width);
  prefs.Set(Key::WindowHeight, p.height);
  prefs.Set(Key::WindowFullScreen, p.fullScreen ? 1 : 0);
}

}  // namespace

int RunInWindow(const Options& o) {
  ShareOneMallocArena();  // before the threads below start
  SdlDevice device;
  device.echoLog = true;
  const std::string path = o.prefsPath.empty() ? FilePrefStore::DefaultPath() : o.prefsPath;
  std::string lockMessage;
  const InstanceLock lock(path, lockMessage);
  if (lock.Result() == InstanceLock::Outcome::HeldElsewhere) {
    std::fprintf(stderr, "velmora: %s\n", lockMessage.c_str());
    return 1;
  }
  if (!lockMessage.empty()) device.Log(lockMessage);
  FilePrefStore prefs(path, [&device](const std::string& l) { device.Log(l); });
  FileSaveStore saves(FileSaveStore::BesidePrefs(path), [&device](const std::string& l) { device.Log(l); });

  DeferredAudio audio;
  // Solving for hints and winnable deals runs on a thread of its own (made
  // before the engine, so it outlives everything that posts to it).
  ThreadWorker worker;
  Engine engine(device, prefs, audio, SeedFrom(o));
  engine.SetWorker(&worker);
  DesktopServices services(engine, device, path);
  engine.SetSaves(&saves);
  GameSaveScript* saver = nullptr;
  // The pictures and sounds are made on a second thread while the window
  // opens; the scene is built from them on this one, just before the first frame.
  const bool music = MusicOn(prefs);
  std::future<SceneAssets> making = std::async(std::launch::async, [music] { return SceneAssets::Make(music); });
  std::future<RasterImage> drawingIcon = std::async(
      std::launch::async, [] { return Rasterize(*MakeAppIcon(), kWindowIconPixels, kWindowIconPixels, nullptr); });
  SceneAssets assets;
  WindowOptions w;
  w.renderer = o.renderer;
  w.placement = StoredPlacement(prefs);
  w.onClose = [&prefs](const WindowPlacement& p) { StorePlacement(prefs, p); };
  w.icon = [&drawingIcon] { return drawingIcon.get(); };
  w.prepare = [&] {
    assets = making.get();
    saver = BuildScene(engine, assets).saver;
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
  const int status = RunWindow(engine, device, w, firstFrame);
  // Closing the window keeps the game in progress, clock and all.
  if (saver) saver->SaveNow();
  return status;
}

}  // namespace velmora
