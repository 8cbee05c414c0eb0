#pragma once
// The game's own scene, made by its scene builder, on a device whose screen
// size and orientation the test sets. It starts as the game does, on the
// splash screen, unless the options say otherwise.

#include <string>

#include "game/MasterScript.h"
#include "layout/BackgroundScript.h"
#include "layout/OrientationDetector.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "prefs/MemoryPrefStore.h"
#include "scene/SceneBuilder.h"
#include "screens/SceneScript.h"
#include "tests/support/SharedAssets.h"
#include "tests/table/PrintGeometry.h"
#include "tests/table/RecordingAudio.h"

namespace velmora::testing {

// Counts the rotation allowances the game asks for.
class CountingDevice : public BasicDevice {
 public:
  void SetAutorotation(bool p, bool l, bool r) override {
    ++autorotationCalls;
    BasicDevice::SetAutorotation(p, l, r);
  }
  int autorotationCalls = 0;
};

struct LayoutScene {
  CountingDevice device;
  MemoryPrefStore prefs;
  RecordingAudio audio;
  Engine engine{device, prefs, audio, 1};
  Scene built;
  MasterScript* master = nullptr;
  SceneScript* scene = nullptr;
  Node* hider = nullptr;
  BackgroundScript* background = nullptr;
  OrientationDetector* detector = nullptr;

  explicit LayoutScene(Vec2 screen = {720, 1280}, const SceneOptions& options = {}) {
    device.SetScreen(screen);
    engine.LayoutCanvas();
    built = BuildScene(engine, SharedAssets(), options);
    master = built.master;
    scene = built.scenes;
    hider = scene->HiderPanel;
    background = master->_backgroundScript;
    detector = engine.Root().Find("Managers")->GetComponent<OrientationDetector>();
  }

  std::string BackgroundShown() const {
    const auto* img = background->GetNode().GetComponent<Image>();
    return img && img->picture ? img->picture->name : "none";
  }
  std::string HiderShows() const {
    const auto* img = background->HiderImg->GetComponent<Image>();
    return img && img->picture ? img->picture->name : "none";
  }

  void Frame(double dt = 0.01) { engine.Step(dt); }
  // Steps frames of dt until the clock reaches t.
  void RunUntil(double t, double dt = 0.01) {
    while (engine.Time() < t - 1e-9) engine.Step(dt);
  }
};

}  // namespace velmora::testing
