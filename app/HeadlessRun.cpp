#include "app/HeadlessRun.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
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
#include "scene/SceneBuilder.h"

namespace velmora {

int RunHeadless(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  BasicDevice device;
  device.SetScreen({float(o.screenWidth), float(o.screenHeight)});
  std::unique_ptr<InstanceLock> lock;
  std::unique_ptr<PrefStore> prefs;
  if (o.prefsPath.empty()) {
    prefs = std::make_unique<MemoryPrefStore>();
  } else {
    std::string message;
    lock = std::make_unique<InstanceLock>(o.prefsPath, message);
    if (lock->Result() == InstanceLock::Outcome::HeldElsewhere) {
      err << "velmora: " << message << "\n" << std::flush;
      return 1;
    }
    if (!message.empty()) device.Log(message);
    prefs = std::make_unique<FilePrefStore>(o.prefsPath, [&device](const std::string& l) { device.Log(l); });
  }

  Engine* clock = nullptr;
  HeadlessAudio audio([&clock] { return clock ? clock->Time() : 0.0; });
  Engine engine(device, *prefs, audio, SeedFrom(o));
  clock = &engine;
  HeadlessServices services(engine);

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
  ScriptDriver driver(engine, device, audio, scene, out, shot);
  driver.SetServices(&services);
  std::string error;
  const int status = driver.Run(*script, error);
  out.flush();
  if (status != 0) err << "velmora: " << error << "\n" << std::flush;
  return status;
}

}  // namespace velmora
