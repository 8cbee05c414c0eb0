/*
 * Follows a device turn through the detector: a reading sets the stored orientation, and a timed
 * sequence then changes the canvas. The hider panel goes up at once, the canvas and rotation
 * allowances switch after 0.10 s, the layout is redone at 0.12 s and the panel goes down at 0.32
 * s. Tests set a device orientation, step frames of 0.01 s and look just before and at those
 * moments. Times count from the frame that noticed the turn, so a test steps that frame first and
 * then reads the clock.
 */
#include "layout/OrientationDetector.h"

#include <gtest/gtest.h>

#include "tests/layout/LayoutScene.h"

namespace velmora {
namespace {

using testing::LayoutScene;

// The base builds the whole scene first; the orientation is then set before Boot, which is when
// the detector takes its first reading.
struct DetectorScene : LayoutScene {
  explicit DetectorScene(DeviceOrientation start) {
    device.SetOrientation(start);
    // Start from the other canvas and no allowances, so the first sequence shows.
    engine.SetReferenceResolution({1000, 1000});
    device.SetAutorotation(false, false, false);
    // The call above went through the counting device, so the count is cleared again.
    device.autorotationCalls = 0;
  }
  int StoredOrient() const { return prefs.GetInt("Orient", -1); }
  bool HiderUp() const { return hider->ActiveSelf(); }
  // Runs the first frame's canvas sequence to its end.
  void Settle() {
    engine.Boot();
    // The sequence starts with the first frame and lasts 0.32 s, so it is over well before 0.6.
    RunUntil(0.6);
  }
  // Canvas and allowances are checked together because one step of the sequence switches both.
  void ExpectPortraitCanvas() const {
    EXPECT_EQ(engine.ReferenceResolution(), (Vec2{720, 1280}));
    EXPECT_TRUE(device.allowPortrait);
    EXPECT_FALSE(device.allowLandscapeLeft);
    EXPECT_FALSE(device.allowLandscapeRight);
    EXPECT_TRUE(device.autoRotation);
  }
  void ExpectLandscapeCanvas() const {
    EXPECT_EQ(engine.ReferenceResolution(), (Vec2{1280, 720}));
    EXPECT_FALSE(device.allowPortrait);
    EXPECT_TRUE(device.allowLandscapeLeft);
    EXPECT_TRUE(device.allowLandscapeRight);
    EXPECT_TRUE(device.autoRotation);
  }
};

TEST(OrientationDetector, StartsInLandscapeOnlyWhenTheDeviceLiesOnItsSide) {
  struct Case {
    DeviceOrientation start;
    int orient;
  };
  const Case cases[] = {
      {DeviceOrientation::Portrait, 0},      {DeviceOrientation::PortraitUpsideDown, 0},
      {DeviceOrientation::FaceUp, 0},        {DeviceOrientation::FaceDown, 0},
      {DeviceOrientation::Unknown, 0},       {DeviceOrientation::LandscapeLeft, 1},
      {DeviceOrientation::LandscapeRight, 1},
  };
  // Only the two landscape readings give 1; flat, upside-down and unknown readings start in
  // portrait.
  for (const Case& c : cases) {
    SCOPED_TRACE(OrientationName(c.start));
    DetectorScene s(c.start);
    s.engine.Boot();
    // Boot already stores the orientation, but the canvas change is only marked as pending until a
    // frame runs.
    EXPECT_EQ(s.StoredOrient(), c.orient);
    EXPECT_TRUE(s.detector->isChanged);
    s.Frame();  // the first frame applies it
    EXPECT_FALSE(s.detector->isChanged);
    EXPECT_TRUE(s.HiderUp());
    s.RunUntil(0.6);
    EXPECT_FALSE(s.HiderUp());
    if (c.orient == 0)
      s.ExpectPortraitCanvas();
    else
      s.ExpectLandscapeCanvas();
  }
}

TEST(OrientationDetector, TurningToLandscapeFollowsTheCanvasTimeline) {
  DetectorScene s(DeviceOrientation::Portrait);
  s.Settle();
  // The scene still shows background 0, so the new value becomes visible only when the re-layout
  // reads it.
  s.prefs.SetInt("BackgroundInFocus", 2);
  s.device.autorotationCalls = 0;

  s.device.SetOrientation(DeviceOrientation::LandscapeRight);
  s.Frame();
  const double t = s.engine.Time();
  EXPECT_EQ(s.StoredOrient(), 1);
  EXPECT_TRUE(s.HiderUp());

  s.RunUntil(t + 0.09);
  // One step before the switch, nothing but the hider has changed.
  EXPECT_EQ(s.device.autorotationCalls, 0);
  s.ExpectPortraitCanvas();
  s.RunUntil(t + 0.10);
  EXPECT_EQ(s.device.autorotationCalls, 1);
  s.ExpectLandscapeCanvas();

  // The re-layout comes 0.02 s after the canvas switch.
  s.RunUntil(t + 0.11);
  EXPECT_EQ(s.BackgroundShown(), "bg/0");
  s.RunUntil(t + 0.12);
  EXPECT_EQ(s.BackgroundShown(), "bg/2");
  EXPECT_EQ(s.HiderShows(), "bg/2");

  // The panel stays up for 0.20 s after the re-layout, so the change happens behind it.
  s.RunUntil(t + 0.31);
  EXPECT_TRUE(s.HiderUp());
  s.RunUntil(t + 0.32);
  EXPECT_FALSE(s.HiderUp());
  EXPECT_EQ(s.detector->RunningSequences("CanvasResolution"), 0);
}

TEST(OrientationDetector, UpsideDownAndFlatReadingsKeepTheLayout) {
  struct Case {
    DeviceOrientation start;
    DeviceOrientation reading;
    int orient;
  };
  // These readings keep the layout in use, whichever it is: upside down leaves landscape at 1
  // here, though the same reading at start-up gives 0. Turning from one landscape side to the
  // other is no change either.
  const Case cases[] = {
      {DeviceOrientation::LandscapeLeft, DeviceOrientation::PortraitUpsideDown, 1},
      {DeviceOrientation::LandscapeLeft, DeviceOrientation::FaceUp, 1},
      {DeviceOrientation::LandscapeRight, DeviceOrientation::FaceDown, 1},
      {DeviceOrientation::LandscapeRight, DeviceOrientation::LandscapeLeft, 1},
      {DeviceOrientation::Portrait, DeviceOrientation::FaceDown, 0},
      {DeviceOrientation::Portrait, DeviceOrientation::Unknown, 0},
      {DeviceOrientation::Portrait, DeviceOrientation::PortraitUpsideDown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(OrientationName(c.start)) + " -> " + OrientationName(c.reading));
    DetectorScene s(c.start);
    s.Settle();
    // Cleared after the first sequence, so a count of 0 below means that no further sequence
    // reached its canvas switch.
    s.device.autorotationCalls = 0;
    s.device.SetOrientation(c.reading);
    s.RunUntil(s.engine.Time() + 0.5);
    EXPECT_EQ(s.StoredOrient(), c.orient);
    EXPECT_FALSE(s.HiderUp());
    EXPECT_EQ(s.device.autorotationCalls, 0);
  }
}

TEST(OrientationDetector, ASecondChangeCancelsTheRunningSequence) {
  DetectorScene s(DeviceOrientation::Portrait);
  s.Settle();
  s.device.autorotationCalls = 0;

  s.device.SetOrientation(DeviceOrientation::LandscapeLeft);
  s.Frame();
  const double first = s.engine.Time();
  s.RunUntil(first + 0.05);
  // The turn back comes before the first sequence's switch at 0.10 s, so the canvas has never left
  // portrait. The detector still runs a full new sequence.
  s.device.SetOrientation(DeviceOrientation::Portrait);
  s.Frame();
  const double second = s.engine.Time();
  EXPECT_EQ(s.StoredOrient(), 0);
  EXPECT_EQ(s.detector->RunningSequences("CanvasResolution"), 1);

  // The first sequence would have switched at first + 0.1 and uncovered at first + 0.32.
  s.RunUntil(second + 0.09);
  // The second change is noticed 0.06 s after the first, so this moment is first + 0.15. A first
  // sequence left running would already have made its call.
  EXPECT_EQ(s.device.autorotationCalls, 0);
  s.RunUntil(second + 0.10);
  EXPECT_EQ(s.device.autorotationCalls, 1);
  s.ExpectPortraitCanvas();
  s.RunUntil(second + 0.31);
  // Now at first + 0.37, past the time when the first sequence would have lowered the panel.
  EXPECT_TRUE(s.HiderUp());
  s.RunUntil(second + 0.32);
  EXPECT_FALSE(s.HiderUp());
  s.RunUntil(second + 1);
  // One call in all, from the second sequence.
  EXPECT_EQ(s.device.autorotationCalls, 1);
}

TEST(OrientationDetector, StoresOrientOnlyWhenItChanges) {
  DetectorScene s(DeviceOrientation::LandscapeLeft);
  s.Settle();
  EXPECT_EQ(s.StoredOrient(), 1);
  s.prefs.SetInt("Orient", 5);  // a value the detector would overwrite if it stored every frame
  s.RunUntil(s.engine.Time() + 0.5);
  // The foreign value survives some 50 frames, so the detector neither rewrites the preference nor
  // takes it for a turn.
  EXPECT_EQ(s.StoredOrient(), 5);
  s.device.SetOrientation(DeviceOrientation::Portrait);
  s.Frame();
  EXPECT_EQ(s.StoredOrient(), 0);
  // The detector's own field and the stored preference agree again after a real change.
  EXPECT_EQ(s.detector->Orient, 0);
}

}  // namespace
}  // namespace velmora
