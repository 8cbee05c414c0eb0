#include "layout/OrientationDetector.h"

#include "game/MasterScript.h"
#include "layout/Metrics.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"
#include "screens/SceneScript.h"

namespace velmora {

namespace {

constexpr double kBeforeCanvasSwitch = 0.1;
constexpr double kBeforeRelayout = 0.02;
constexpr double kBeforeUncover = 0.2;

// The narrowest canvas each layout fits in, in canvas units: on a screen of
// a narrower shape the canvas keeps this width and grows taller, so nothing
// is cut off and every picture keeps its proportions. The portrait width is
// that of the tallest phones the layout's factors are made for; the
// landscape one holds the pyramid, the stock and the waste side by side.
constexpr float kPortraitMinWidth = 576;
constexpr float kLandscapeMinWidth = 1140;

bool IsLandscape(DeviceOrientation o) {
  return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
}

void SetHider(bool shown) {
  const MasterScript* master = MasterScript::Instance;
  if (master && master->_sceneHandle) master->_sceneHandle->HiderVisibility(shown);
}

}  // namespace

bool TurnsLayout(DeviceOrientation reading, int orient) {
  return (IsLandscape(reading) && orient == 0) || (reading == DeviceOrientation::Portrait && orient == 1);
}

void OrientationDetector::OnEnable() {
  Orient = IsLandscape(GetEngine().GetDevice().Orientation()) ? 1 : 0;
  Prefs(GetEngine().Prefs()).Set(Key::Orient, Orient);
  // The first frame applies the orientation through the canvas sequence.
  isChanged = true;
}

void OrientationDetector::Update() { DetectChange(); }

void OrientationDetector::DetectChange() {
  const DeviceOrientation reading = GetEngine().GetDevice().Orientation();
  // Only these two readings move the layout; upside down and flat keep it.
  // Stored when it changes only (OnEnable stored the first): nothing else writes it.
  if (TurnsLayout(reading, Orient)) {
    Orient = 1 - Orient;
    Prefs(GetEngine().Prefs()).Set(Key::Orient, Orient);
    isChanged = true;
  }
  if (!isChanged) return;
  isChanged = false;
  SetHider(true);
  // A change during a running sequence starts it over, so the hider stays up
  // until the last one ends.
  StopSequence(canvasSequence_);
  canvasSequence_ = StartSequence(SetCanvasResolution(), "CanvasResolution");
}

Sequence OrientationDetector::SetCanvasResolution() {
  co_await Wait(kBeforeCanvasSwitch);
  Engine& engine = GetEngine();
  Device& device = engine.GetDevice();
  // Orient is read now: the latest reading wins.
  if (Orient == 1) {
    device.SetAutorotation(false, true, true);
    device.SetAutoRotationMode();
    engine.SetReferenceResolution({metrics::kCanvasHeight, metrics::kCanvasWidth}, kLandscapeMinWidth);
  } else {
    device.SetAutorotation(true, false, false);
    device.SetAutoRotationMode();
    engine.SetReferenceResolution({metrics::kCanvasWidth, metrics::kCanvasHeight}, kPortraitMinWidth);
  }
  co_await Wait(kBeforeRelayout);
  if (MasterScript* master = MasterScript::Instance) master->RealignChilds();
  co_await Wait(kBeforeUncover);
  SetHider(false);
}

}  // namespace velmora
