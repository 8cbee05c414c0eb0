#include "app/HeadlessRun.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/HeadlessServices.h"
#include "app/InstanceLock.h"
#include "app/Readable.h"
#include "app/ScriptDriver.h"
#include "app/Startup.h"
#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/sdl/OffscreenShot.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "prefs/FilePrefStore.h"
#include "prefs/MemoryPrefStore.h"
#include "save/FileSaveStore.h"
#include "save/GameSaveScript.h"
#include "scene/SceneBuilder.h"

namespace velmora {

namespace {

// What outlives a restart within one run: the stores that stand for files
// when no preference file is given, and the script being read.
struct RunState {
  const Options& options;
  std::ostream& out;
  std::unique_ptr<MemoryPrefStore> memoryPrefs;
  std::unique_ptr<MemorySaveStore> memorySaves;
  std::string lockMessage;            // logged by the first start
  std::optional<SceneAssets> assets;  // made by the first start, from its stored choices
  int lines = 0;
};

// One start of the game on the run's stores, until the script ends, fails
// or asks for a restart. A restart and the script's end save the game as a
// quit does.
int RunSession(RunState& run, std::istream& script, std::string& error) {
  const Options& o = run.options;
  BasicDevice device;
  device.SetScreen({float(o.screenWidth), float(o.screenHeight)});
  std::unique_ptr<FilePrefStore> filePrefs;
  std::unique_ptr<FileSaveStore> fileSaves;
  if (!o.prefsPath.empty()) {
    auto log = [&device](const std::string& l) { device.Log(l); };
    filePrefs = std::make_unique<FilePrefStore>(o.prefsPath, log);
    fileSaves = std::make_unique<FileSaveStore>(FileSaveStore::BesidePrefs(o.prefsPath), log);
  }
  PrefStore& prefs = filePrefs ? static_cast<PrefStore&>(*filePrefs) : *run.memoryPrefs;
  SaveStore& saves = fileSaves ? static_cast<SaveStore&>(*fileSaves) : *run.memorySaves;
  if (!run.lockMessage.empty()) device.Log(run.lockMessage);
  run.lockMessage.clear();
  if (!run.assets) run.assets = SceneAssets::Make(MusicOn(prefs));

  Engine* clock = nullptr;
  HeadlessAudio audio([&clock] { return clock ? clock->Time() : 0.0; });
  Engine engine(device, prefs, audio, SeedFrom(o));
  clock = &engine;
  engine.SetSaves(&saves);
  HeadlessServices services(engine);

  Scene scene = BuildScene(engine, *run.assets);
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
  ScriptDriver driver(engine, device, audio, scene, run.out, shot);
  driver.SetServices(&services);
  driver.StartAtLine(run.lines);
  const int status = driver.Run(script, error);
  run.lines = driver.LinesRead();
  if (status == 0 || status == ScriptDriver::kRestart) scene.saver->SaveNow();
  return status;
}

}  // namespace

int RunHeadless(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  std::unique_ptr<InstanceLock> lock;
  std::string lockMessage;
  if (!o.prefsPath.empty()) {
    lock = std::make_unique<InstanceLock>(o.prefsPath, lockMessage);
    if (lock->Result() == InstanceLock::Outcome::HeldElsewhere) {
      err << "velmora: " << lockMessage << "\n" << std::flush;
      return 1;
    }
  }

  std::ifstream file;
  std::istream* script = &in;
  if (o.script != "-") {
    // A directory opens as a stream that reads nothing: it would run as an empty script.
    std::error_code ignored;
    if (std::filesystem::is_directory(o.script, ignored)) {
      err << "velmora: the script " << Readable(o.script) << " is a directory\n";
      return 2;
    }
    file.open(o.script);
    if (!file) {
      err << "velmora: cannot read the script " << Readable(o.script) << "\n";
      return 2;
    }
    script = &file;
  }

  RunState run{o, out, std::make_unique<MemoryPrefStore>(), std::make_unique<MemorySaveStore>(), lockMessage, {}};
  std::string error;
  int status = ScriptDriver::kRestart;
  while (status == ScriptDriver::kRestart) status = RunSession(run, *script, error);
  out.flush();
  if (status != 0) err << "velmora: " << error << "\n" << std::flush;
  return status;
}

}  // namespace velmora
