/*
 * Covers the component hooks, the pause into the background, canvas sizing, rectangle placement
 * and the seeded Random. The node tests hang nodes below the root of an EngineFixture and move
 * time on with Frames, in steps of 1/60 s; components that log or count show what ran and when.
 * Tests that depend on hooks or time call Boot before stepping, while those of pure geometry read
 * sizes and positions without it. The Random tests need no engine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Random.h"
#include "tests/platform/EngineFixture.h"

namespace velmora {
namespace {

class Hooks : public Component {
 public:
  std::vector<std::string>* log;
  explicit Hooks(std::vector<std::string>* l) : log(l) {}
  void Awake() override { log->push_back("awake"); }
  void OnEnable() override { log->push_back("enable"); }
  void Start() override { log->push_back("start"); }
  void Update() override { log->push_back("update"); }
  void OnDisable() override { log->push_back("disable"); }
  void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
};

TEST(NodeTest, HooksRunInLifecycleOrder) {
  testing::EngineFixture f;
  std::vector<std::string> log;
  Node& panel = f.engine.Root().AddChild("panel");
  panel.AddChild("c").AddComponent<Hooks>(&log);
  f.engine.Boot();
  f.Frames(1);
  // Hiding the parent is enough to disable the component on its child. Showing it again logs
  // "enable" at once, but no second "awake" or "start", since those run once for a component.
  panel.SetActive(false);
  f.Frames(1);  // hidden: no frame step
  panel.SetActive(true);
  f.engine.ApplicationPause(true);
  f.engine.ApplicationPause(true);  // already in the background: no second call
  f.Frames(1);                      // in the background: no frame step
  f.engine.ApplicationPause(false);
  f.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "update", "disable", "enable", "pause",
                                           "resume", "update"}));
}

// Counts its frames and the steps of a sequence that waits a second.
class Ticker : public Component {
 public:
  int updates = 0;
  int seconds = 0;
  void Start() override { StartSequence(EverySecond()); }
  void Update() override { ++updates; }
  // This sequence has no end of its own. Each wait begins when the last one ended, so seconds
  // counts the whole seconds since Start in engine time, which stands still in the background.
  Sequence EverySecond() {
    while (true) {
      co_await Wait(1);
      ++seconds;
    }
  }
};

TEST(NodeTest, InTheBackgroundTimeFramesSequencesAndTweensStandStillAndOnlyBackgroundTasksRun) {
  testing::EngineFixture f;
  Node& n = f.engine.Root().AddChild("n");
  Ticker& ticker = n.AddComponent<Ticker>();
  double background = 0;
  f.engine.AddBackgroundTask([&background](double s) { background += s; });
  int removed = 0;
  // Added and removed at once, so its count must stay 0 even through the long pause below.
  f.engine.RemoveBackgroundTask(f.engine.AddBackgroundTask([&removed](double) { ++removed; }));
  f.engine.Boot();
  f.Frames(100);
  f.engine.Tween().MoveLocal(n, {600, 0, 0}, 2);
  // That makes 130 frames, about 2.17 s, hence two ticks of the sequence. The tween has run 0.5 of
  // its 2 s, so it is still under way when the pause comes.
  f.Frames(30);
  EXPECT_EQ(background, 0) << "a background task ran in front";
  EXPECT_EQ(ticker.seconds, 2);

  const Vec3 at = n.LocalPosition();
  const double time = f.engine.Time();
  const int64_t frames = f.engine.FrameCount();
  const int updates = ticker.updates;
  f.engine.ApplicationPause(true);
  // 1800 steps of 1/60 s: the background task is handed all 30 s, while the engine's own clock and
  // frame count do not move.
  f.Frames(60 * 30);
  EXPECT_EQ(f.engine.Time(), time);
  EXPECT_EQ(f.engine.FrameCount(), frames);
  EXPECT_EQ(ticker.updates, updates);
  EXPECT_EQ(ticker.seconds, 2) << "a sequence ran in the background";
  EXPECT_EQ(n.LocalPosition(), at) << "a tween ran in the background";
  EXPECT_NEAR(background, 30.0, 1e-6);
  EXPECT_EQ(removed, 0);

  f.engine.ApplicationPause(false);
  // One more second in front brings the total to 190 frames, about 3.17 s, so the third tick falls
  // in this stretch. Had the 30 s of pause counted, the sequence would be far ahead.
  f.Frames(60);
  EXPECT_EQ(ticker.seconds, 3);
  EXPECT_GT(n.LocalPosition().x, at.x) << "the tween goes on where it stood";
  EXPECT_NEAR(background, 30.0, 1e-6) << "a background task ran in front";
}

TEST(NodeTest, AComponentAddedToAShownNodeWakesAtOnce) {
  testing::EngineFixture f;
  f.engine.Boot();
  std::vector<std::string> log;
  f.engine.Root().AddChild("late").AddComponent<Hooks>(&log);
  // Adding runs these two hooks without a frame; "start" is missing because it waits for the next
  // step.
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable"}));
}

TEST(NodeTest, TheCanvasKeepsTheReferenceHeightUnlessItWouldBeNarrowerThanItsMinimum) {
  struct Case {
    Vec2 screen;
    float minWidth;
    Vec2 canvas;
  };
  // At the reference height the width is 1280 * screen width / screen height. For 1080x2400 that
  // is 576, just the minimum. For 300x1100 it would be 349.09, so with a minimum of 576 the width
  // is held there and the height grows to 576 * 1100 / 300 = 2112.
  const Case cases[] = {
      {{720, 1280}, 576, {720, 1280}},   {{1080, 2400}, 576, {576, 1280}}, {{300, 1100}, 576, {576, 2112}},
      {{300, 1100}, 0, {349.0909f, 1280}}, {{540, 960}, 576, {720, 1280}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " at least " << c.minWidth);
    testing::EngineFixture f;
    f.device.SetScreen(c.screen);
    // No step runs in this test, so the new canvas size has to show as soon as this call returns.
    f.engine.SetReferenceResolution({720, 1280}, c.minWidth);
    EXPECT_NEAR(f.engine.Root().Size().x, c.canvas.x, 0.01f);
    EXPECT_NEAR(f.engine.Root().Size().y, c.canvas.y, 0.01f);
    EXPECT_NEAR(f.engine.CanvasScale() * f.engine.Root().Size().x, c.screen.x, 0.01f) << "the canvas fills the screen";
  }
}

TEST(NodeTest, CanvasListenersHearOfEachNewCanvasSizeBeforeTheUpdatesOfThatStep) {
  testing::EngineFixture f;
  std::vector<std::string> log;
  // An update that logs the canvas width, to see the listener came first.
  struct Logger : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update " + std::to_string(int(GetEngine().Root().Size().x))); }
  };
  f.engine.Root().AddChild("logger").AddComponent<Logger>().log = &log;
  f.engine.Boot();
  // The listener and the update write to the same log, so its order shows that the listener ran
  // first and that the update already saw the new size.
  const int first =
      f.engine.AddCanvasListener([&] { log.push_back("first " + std::to_string(int(f.engine.Root().Size().x))); });
  f.Frames(2);  // a new listener hears the size once, at the next step
  EXPECT_EQ(log, (std::vector<std::string>{"first 720", "update 720", "update 720"}));

  log.clear();
  f.engine.AddCanvasListener([&] { log.push_back("second"); });
  f.Frames(1);  // only the new one hears: the canvas kept its size
  EXPECT_EQ(log, (std::vector<std::string>{"second", "update 720"}));

  log.clear();
  f.device.SetScreen({1280, 1280});  // the step's canvas layout sees it
  f.Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1280", "second", "update 1280", "update 1280"}));

  log.clear();
  // On the square 1280x1280 screen a reference height of 720 gives a canvas 720 wide, which is the
  // width the last update logs.
  f.engine.SetReferenceResolution({1280, 720});  // switched between steps, heard at the next
  f.engine.RemoveCanvasListener(first);
  EXPECT_TRUE(log.empty());
  f.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "update 720"}));
}

TEST(NodeTest, AnchorsPivotAndSizePlaceTheRectangle) {
  testing::EngineFixture f;  // canvas 720 x 1280 units, origin at its centre
  Node& bar = f.engine.Root().AddChild("bar");
  bar.anchorMin = {0, 0};
  bar.anchorMax = {1, 0};
  bar.pivot = {0.5f, 0};
  // The anchors span the bottom edge, and the offsets are measured from them: the left, right and
  // lower sides lie on the edge and the top is 89 above it. The pivot is the middle of the lower
  // side, so the local position is (0, -640), seen from the canvas centre.
  bar.SetOffsets({0, 0}, {0, 89});
  EXPECT_EQ(bar.Size(), (Vec2{720, 89}));
  EXPECT_EQ(bar.LocalPosition(), (Vec3{0, -640, 0}));
  EXPECT_EQ(bar.OffsetMin(), (Vec2{0, 0}));
  EXPECT_EQ(bar.OffsetMax(), (Vec2{0, 89}));

  // Re-anchoring keeps the offset from the anchor.
  Node& logo = f.engine.Root().AddChild("logo");
  logo.SetLocalPosition({0, -270, 0});
  // The anchor moves from the centre to the top edge, 640 higher. The logo keeps its distance of
  // -270 from the anchor, so its position becomes 370.
  logo.SetAnchors({0.5f, 1}, {0.5f, 1});
  EXPECT_EQ(logo.LocalPosition(), (Vec3{0, 640 - 270, 0}));
}

TEST(NodeTest, WorldPositionFollowsTheCanvasScaleAndParents) {
  testing::EngineFixture f;
  f.device.SetScreen({1080, 1920});  // canvas scale 1.5
  f.engine.LayoutCanvas();
  Node& table = f.engine.Root().AddChild("table");
  table.scale = {0.5f, 1, 1};
  Node& card = table.AddChild("card");
  card.SetLocalPosition({100, 100, 0});
  // The canvas centre is pixel (540, 960). Across, the offset is scaled by canvas and parent, 1.5
  // * 0.5 * 100 = 75; the parent's y scale is 1, so upward it is 150.
  EXPECT_NEAR(card.WorldPosition().x, 540 + 1.5f * 0.5f * 100, 1e-3);
  EXPECT_NEAR(card.WorldPosition().y, 960 + 1.5f * 100, 1e-3);
  // Setting a world position must undo the same scales: the canvas centre comes back as local (0,
  // 0).
  card.SetWorldPosition({540, 960, 0});
  EXPECT_NEAR(card.LocalPosition().x, 0, 1e-3);
  EXPECT_NEAR(card.LocalPosition().y, 0, 1e-3);
}

TEST(NodeTest, ReparentingKeepsTheLocalPosition) {
  testing::EngineFixture f;
  Node& a = f.engine.Root().AddChild("a");
  Node& b = f.engine.Root().AddChild("b");
  b.SetLocalPosition({300, 0, 0});
  Node& c = a.AddChild("c");
  c.SetLocalPosition({10, 20, 0});
  // As b stands 300 to the right of a, c jumps by 300 on the canvas; nothing corrects its local
  // position for that.
  c.SetParent(b);
  EXPECT_EQ(c.Parent(), &b);
  EXPECT_EQ(c.LocalPosition(), (Vec3{10, 20, 0}));
  EXPECT_EQ(a.ChildCount(), 0);
}

TEST(RandomTest, TheSameSeedGivesTheSameStreamAndRangesStayInBounds) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(3, 17);
    EXPECT_EQ(x, b.Range(3, 17));
    // One differing draw is enough, as two seeds may agree by chance on a single value. The
    // operator does not short-circuit, so c draws in every pass and stays in step with a and b.
    differs |= x != c.Range(3, 17);
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 17);
  }
  EXPECT_TRUE(differs);
  // The upper bound is exclusive, so (5, 5) is an empty range; it gives its lower bound. A range
  // of one value can give just that value.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(0, 1), 0);
}

TEST(RandomTest, RangeIsUniform) {
  Random r(7);
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) ++counts[r.Range(0, 6)];
  // A count has a standard deviation of about 91 here, so 400 allows for more than four of them.
  for (int n : counts) EXPECT_NEAR(n, 10000, 400);
}

// A range of 3 * 2^30 values: multiplying a 32-bit draw alone gives every
// third value (those = 0 mod 3) two draws in four, half of all results; the
// rejection step is what brings each residue back to a third.
TEST(RandomTest, RangeIsUniformWhereMultiplyingAloneIsSkewed) {
  constexpr int kLow = std::numeric_limits<int>::min();
  // Worked out in 64 bits because 3 * 2^30 does not fit an int; the result, -2^31 + 3 * 2^30 =
  // 2^30, does.
  constexpr int kHigh = int(int64_t(kLow) + 3 * (int64_t(1) << 30));
  constexpr int kDraws = 30000;
  Random r(11);
  int residues[3] = {};
  for (int i = 0; i < kDraws; ++i) {
    const int x = r.Range(kLow, kHigh);
    ASSERT_GE(x, kLow);
    ASSERT_LT(x, kHigh);
    // The distance from kLow can also exceed the int range, so it is widened before subtracting.
    ++residues[(int64_t(x) - kLow) % 3];
  }
  // One third is 10000, with a standard deviation of about 82.
  for (int n : residues) EXPECT_NEAR(n, kDraws / 3, 500);
}

TEST(RandomTest, TheStreamIsFixedAcrossCompilersAndLibraries) {
  // Golden values of our own generator: if they change, every seeded deal
  // changes with them.
  Random r(42);
  EXPECT_EQ(r.Next(), 1085446021u);
  EXPECT_EQ(r.Next(), 176895750u);
  EXPECT_EQ(r.Next(), 789123591u);
  // Starting over from the same seed ties these draws to the raw values above: 1085446021 * 52 /
  // 2^32 is 13.14, which gives 13, and 176895750 * 52 / 2^32 is 2.14, which gives 2.
  Random d(42);
  const int draws[] = {13, 2, 9, 20, 51};
  for (int want : draws) EXPECT_EQ(d.Range(0, 52), want);
}

}  // namespace
}  // namespace velmora
