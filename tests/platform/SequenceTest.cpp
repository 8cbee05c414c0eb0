/*
 * Checks when sequences, the coroutines a component starts, run their steps and what ends them. A
 * Recorder notes the frame number at every step, so a test starts a sequence, lets frames pass and
 * compares the list. Sequences belong to the component that started them: stopping, hiding or
 * destroying it ends them. The fixture has booted the engine and made one Recorder, rec, before a
 * test body runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Node.h"
#include "tests/platform/EngineFixture.h"

namespace velmora {
namespace {

// Records the frame at which each step of its sequences ran.
class Recorder : public Component {
 public:
  // Frame numbers, in the order the steps ran; -1 marks a step that must not be reached.
  std::vector<int64_t> steps;
  int starts = 0;
  int updates = 0;
  int64_t Now() const { return GetEngine().FrameCount(); }
  void Start() override { ++starts; }
  void Update() override { ++updates; }

  // The list is taken by value because the coroutine keeps its own copy while suspended; a
  // reference to the caller's temporary would dangle after the first wait.
  Sequence Waits(std::vector<double> waits) {
    steps.push_back(Now());
    for (double w : waits) {
      co_await Wait(w);
      steps.push_back(Now());
    }
  }
  Sequence HidesOwnNode() {
    steps.push_back(Now());
    co_await Wait(0);
    GetNode().SetActive(false);
    steps.push_back(Now());  // the step that hides still finishes
    co_await Wait(0);
    steps.push_back(-1);  // never reached
  }
  Sequence StopsAll() {
    steps.push_back(Now());
    co_await Wait(0);
    // This ends the running sequence too. The step goes on to its next wait, so the following line
    // still records, but it is not resumed after that.
    StopAllSequences();
    steps.push_back(Now());
    co_await Wait(0);
    steps.push_back(-1);
  }
};

struct SequenceTest : ::testing::Test {
  testing::EngineFixture f;
  // Declared after f because its initializer uses the engine in f, and members are initialized in
  // the order they are declared.
  Recorder& rec = f.engine.Root().AddChild("r").AddComponent<Recorder>();
  void SetUp() override { f.engine.Boot(); }
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartCall) {
  rec.StartSequence(rec.Waits({}));
  ASSERT_EQ(rec.steps.size(), 1u);
  EXPECT_EQ(rec.steps[0], 0);
  EXPECT_EQ(f.engine.Sequences().Size(), 0);  // finished and collected
}

TEST_F(SequenceTest, WaitsResumeOnTheFirstFrameTheirTimeHasPassed) {
  struct Case {
    double wait;
    int64_t frame;
  };
  // Frames are 1/60 s: 0 -> next frame, 0.03 -> 2 frames, 0.05 -> exactly 3, 1.5 -> 90.
  const Case cases[] = {{0, 1}, {0.01, 1}, {0.03, 2}, {0.05, 3}, {0.2, 12}, {1.5, 90}};
  for (const Case& c : cases) {
    Recorder& r = f.engine.Root().AddChild("c").AddComponent<Recorder>();
    // The cases share one engine whose frame count keeps growing, so results are compared with the
    // frame each case began at.
    const int64_t start = f.engine.FrameCount();
    r.StartSequence(r.Waits({c.wait}));
    f.Frames(100);
    ASSERT_EQ(r.steps.size(), 2u) << c.wait;
    EXPECT_EQ(r.steps[1] - start, c.frame) << "wait " << c.wait;
  }
}

TEST_F(SequenceTest, ConsecutiveWaitsAddUp) {
  rec.StartSequence(rec.Waits({0.03, 0.03, 0.03}));
  f.Frames(20);
  // A wait of 0.03 s is 1.8 frames and so resumes on the second; each wait counts from the frame
  // that ended the last.
  EXPECT_EQ(rec.steps, (std::vector<int64_t>{0, 2, 4, 6}));
}

TEST_F(SequenceTest, StopAllEndsEverySequenceOfTheOwnerOnly) {
  Recorder& other = f.engine.Root().AddChild("o").AddComponent<Recorder>();
  rec.StartSequence(rec.Waits({0.1}));
  rec.StartSequence(rec.Waits({0.1}));
  other.StartSequence(other.Waits({0.1}));
  rec.StopAllSequences();
  f.Frames(20);
  EXPECT_EQ(rec.steps.size(), 2u);    // only the two first steps
  EXPECT_EQ(other.steps.size(), 2u);  // first step and the resumed one
}

TEST_F(SequenceTest, HidingTheOwnerEndsItsSequences) {
  rec.StartSequence(rec.Waits({0.1}), "t");
  EXPECT_EQ(rec.RunningSequences("t"), 1);
  rec.GetNode().SetActive(false);
  EXPECT_EQ(rec.RunningSequences("t"), 0);
  // Showing the owner again does not bring its sequences back: after 20 frames the first step is
  // still the only one.
  rec.GetNode().SetActive(true);
  f.Frames(20);
  EXPECT_EQ(rec.steps.size(), 1u);
}

TEST_F(SequenceTest, HidingAParentEndsTheSequencesBelowIt) {
  Node& panel = f.engine.Root().AddChild("panel");
  Recorder& inner = panel.AddChild("inner").AddComponent<Recorder>();
  inner.StartSequence(inner.Waits({0.1}));
  panel.SetActive(false);
  f.Frames(20);
  EXPECT_EQ(inner.steps.size(), 1u);
}

TEST_F(SequenceTest, ASequenceThatHidesItsOwnPanelFinishesTheStepAndNeverResumes) {
  rec.StartSequence(rec.HidesOwnNode());
  f.Frames(5);
  EXPECT_EQ(rec.steps, (std::vector<int64_t>{0, 1}));
  // The ended sequence must also leave the engine's list, though it was ended while it was
  // running.
  EXPECT_EQ(f.engine.Sequences().Size(), 0);
}

TEST_F(SequenceTest, StopAllFromInsideASequenceFinishesTheStep) {
  rec.StartSequence(rec.StopsAll());
  f.Frames(5);
  EXPECT_EQ(rec.steps, (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(f.engine.Sequences().Size(), 0);
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequences) {
  rec.StartSequence(rec.Waits({0.1}));
  rec.GetNode().Destroy();
  f.Frames(20);
  EXPECT_EQ(f.engine.Sequences().Size(), 0);
  EXPECT_EQ(f.engine.Root().ChildCount(), 0);
}

TEST_F(SequenceTest, IdleTimePassesWithoutAFrameAndTheNextStepRunsWhatCameDue) {
  rec.StartSequence(rec.Waits({1.0}));
  f.Frames(1);
  const int updates = rec.updates;
  // The wait ends at 1.0 and one frame has passed, so this skips 1 - 1/60 - 1/60 s and leaves the
  // clock one frame short of the wake time. The next frame lands on 1.0 and is frame 2, not frame
  // 60.
  f.engine.PassIdleTime(f.engine.NextWakeTime() - f.engine.Time() - 1.0 / 60.0);
  EXPECT_EQ(f.engine.FrameCount(), 1);
  EXPECT_EQ(rec.updates, updates);
  EXPECT_EQ(rec.steps, (std::vector<int64_t>{0}));
  f.Frames(1);
  EXPECT_EQ(rec.steps, (std::vector<int64_t>{0, 2}));
  EXPECT_NEAR(f.engine.Time(), 1.0, 1e-9);
}

TEST_F(SequenceTest, AStepIsPendingFromAComponentsShowingUntilItsStart) {
  // Lets rec, made by the fixture, have its Start first; otherwise a step would be pending
  // already.
  f.Frames(1);
  EXPECT_FALSE(f.engine.StepPending());
  Recorder& late = f.engine.Root().AddChild("late").AddComponent<Recorder>();
  EXPECT_TRUE(f.engine.StepPending());
  f.Frames(1);
  EXPECT_EQ(late.starts, 1);
  EXPECT_FALSE(f.engine.StepPending());
}

}  // namespace
}  // namespace velmora
