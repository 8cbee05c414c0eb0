#pragma once
// A small scene for the layout components: the root component with its
// switchboard and hider panel, a background, on a device whose screen size
// and orientation the test sets. The table itself is not built here.

#include <string>

#include "game/MasterScript.h"
#include "layout/BackgroundScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "prefs/MemoryPrefStore.h"
#include "screens/SceneScript.h"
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

inline PictureRef NamedPicture(std::string name) {
  auto p = std::make_shared<Picture>();
  p->name = std::move(name);
  return p;
}

struct LayoutScene {
  CountingDevice device;
  MemoryPrefStore prefs;
  RecordingAudio audio;
  Engine engine{device, prefs, audio, 1};
  MasterScript* master = nullptr;
  SceneScript* scene = nullptr;
  Node* hider = nullptr;
  BackgroundScript* background = nullptr;

  explicit LayoutScene(Vec2 screen = {720, 1280}) {
    device.SetScreen(screen);
    engine.LayoutCanvas();
    Node& root = engine.Root().AddChild("Master");
    master = &root.AddComponent<MasterScript>();
    scene = &root.AddComponent<SceneScript>();
    master->_sceneHandle = scene;

    Node& bg = engine.Root().AddChild("Background");
    bg.AddComponent<Image>();
    background = &bg.AddComponent<BackgroundScript>();
    background->themes = {NamedPicture("theme0"), NamedPicture("theme1"), NamedPicture("theme2")};
    master->_backgroundScript = background;

    hider = &engine.Root().AddChild("HiderPanel");
    Node& hiderImg = hider->AddChild("HiderImg");
    hiderImg.AddComponent<Image>();
    background->HiderImg = &hiderImg;
    hider->SetActive(false);
    scene->HiderPanel = hider;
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
