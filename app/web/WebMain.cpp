// The module's entry points, called by the page's loader (web/velmora.js).
// There is one game a page; it lives from velmora_start on.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "app/web/WebDriver.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/web/JsImports.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebGlyphSource.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebPrefStore.h"
#include "platform/web/WebSaveStore.h"
#include "platform/web/WebScoreBook.h"
#include "platform/web/WebServices.h"
#include "platform/web/WebStorage.h"
#include "scene/Clips.h"
#include "scene/SceneBuilder.h"
#include "services/HouseAds.h"
#include "table/SoundManagerScript.h"

#define VELMORA_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace velmora {
namespace {

// The page's loader stores the preferences under this key (web/velmora.js).
constexpr const char* kPrefsKey = "velmora.prefs";

struct WebGame {
  WebGame(const std::string& storedPrefs, uint64_t seed)
      : prefs(
            storedPrefs, [](const std::string& text) { velmora_js_prefs_write(text.data(), int(text.size())); },
            [this](const std::string& line) { device.Log(line); },
            [](const std::string& text) { return webstorage::SetAside(kPrefsKey, text); }),
        engine(device, prefs, audio, seed),
        saves([this](const std::string& line) { device.Log(line); }),
        host(engine, device, &glyphs),
        games(services.screens, [this](const std::string& line) { device.Log(line); }),
        ads(engine.MainThread(), engine.Jobs(), services.screens),
        driver(engine, device, host, scene) {
    engine.SetSaves(&saves);
    services.ads = &ads;
    services.games = &games;
    services.notifications = &notifications;
    services.clock = &clock;
    engine.SetServices(&services);
  }
  ~WebGame() {
    engine.SetServices(nullptr);
    engine.SetSaves(nullptr);
  }

  WebDevice device;
  WebPrefStore prefs;
  WebAudio audio;
  Engine engine;
  WebSaveStore saves;
  WebGlyphSource glyphs;
  WebHost host;
  Services services;
  WebNotifications notifications;
  WebClock clock;
  WebScoreBook games;
  HouseAds ads;
  SceneAssets assets;
  Scene scene;
  WebDriver driver;
};

std::unique_ptr<WebGame> game;
// The pictures, made while the page still waits for its font.
std::unique_ptr<SceneAssets> prepared;
bool soundsMade = false;
std::string answer;  // the last string handed to the loader

const char* Answer(std::string s) {
  answer = std::move(s);
  return answer.c_str();
}

}  // namespace
}  // namespace velmora

using velmora::game;

VELMORA_EXPORT(velmora_alloc) void* velmora_alloc(int bytes) { return std::malloc(size_t(bytes > 0 ? bytes : 1)); }
VELMORA_EXPORT(velmora_free) void velmora_free(void* p) { std::free(p); }

// Makes the scene's pictures ahead of velmora_start (which does it when this
// was not called): they need neither the font nor the preferences.
VELMORA_EXPORT(velmora_prepare) void velmora_prepare() {
  using namespace velmora;
  if (!prepared && !game) prepared = std::make_unique<SceneAssets>(SceneAssets::MakeSilent());
}

// prefs: what localStorage held; width x height: the canvas in device pixels.
// The sounds are not made yet: velmora_make_sounds, after the first frame.
VELMORA_EXPORT(velmora_start)
void velmora_start(const char* prefs, int prefsLength, int width, int height, int landscape) {
  using namespace velmora;
  if (game) return;
  velmora_prepare();
  game = std::make_unique<WebGame>(std::string(prefs, size_t(prefsLength)), Random::SystemSeed());
  game->host.Resize(width, height, landscape != 0);
  game->assets = std::move(*prepared);
  prepared.reset();
  game->scene = BuildScene(game->engine, game->assets);
  game->engine.Boot();
}

// The clips, made once the first frame is on the screen; until then the
// game's sounds are silent (the browser lets none play before a touch).
// Gives how many the game has.
VELMORA_EXPORT(velmora_make_sounds) int velmora_make_sounds() {
  using namespace velmora;
  if (!game) return 0;
  GameClips& clips = game->assets.clips;
  if (!soundsMade) {
    soundsMade = true;
    clips = MakeGameClips(MusicOn(game->prefs));
    AttachClips(game->scene, clips);
    game->scene.sound->HandleBgMusic();  // the music the start asked for, if it is on
  }
  int made = 0;
  for (const AudioClipRef& c :
       {clips.click, clips.reveal, clips.swap, clips.distribute, clips.music, clips.refuse, clips.win})
    made += c ? 1 : 0;
  return made;
}

// One frame after seconds of real time; the seconds until the next is needed
// (0: the next animation frame; infinity: none until an event).
VELMORA_EXPORT(velmora_frame) double velmora_frame(double seconds) { return game ? game->host.Frame(seconds) : 1e300; }

VELMORA_EXPORT(velmora_resize) void velmora_resize(int width, int height, int landscape) {
  if (game) game->host.Resize(width, height, landscape != 0);
}

// kind: 'p', 'm' or 'r'; a canvas point in device pixels, y down.
VELMORA_EXPORT(velmora_pointer) void velmora_pointer(int kind, float x, float y) {
  if (game) game->host.Pointer(char(kind), x, y);
}

VELMORA_EXPORT(velmora_back) void velmora_back() {
  if (game) game->host.Back();
}

VELMORA_EXPORT(velmora_key) void velmora_key(const char* name, int length) {
  if (game) game->host.Key(std::string(name, size_t(length)));
}

VELMORA_EXPORT(velmora_pause) void velmora_pause(int paused) {
  if (game) game->host.Pause(paused != 0);
}

// One driver line (see WebDriver); the answer as JSON.
VELMORA_EXPORT(velmora_run) const char* velmora_run(const char* line, int length) {
  if (!game) return velmora::Answer(R"({"error":"the game has not started"})");
  return velmora::Answer(game->driver.Run(std::string(line, size_t(length))));
}

// Driven, game time moves only as window.velmora.run says (see WebHost).
VELMORA_EXPORT(velmora_drive) void velmora_drive(int on) {
  if (game) game->host.SetDriven(on != 0);
}

VELMORA_EXPORT(velmora_dump) const char* velmora_dump() {
  return velmora::Answer(game ? game->driver.Dump() : std::string("{}"));
}

// Frames painted so far and the draws of the last one.
VELMORA_EXPORT(velmora_painted) double velmora_painted() { return game ? double(game->host.Painted()) : 0; }
VELMORA_EXPORT(velmora_last_draws) int velmora_last_draws() { return game ? game->host.LastDraws() : 0; }
