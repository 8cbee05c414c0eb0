// The engine's own worker: a job posted in one frame runs, with its
// completion, at the start of the next; the engine counts as busy meanwhile.
// Given a frame budget, a job in slices goes on over as many frames as it needs.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/Component.h"
#include "tests/platform/EngineFixture.h"

namespace velmora::testing {
namespace {

// Records, during its frame step, what the worker has done so far.
class Watcher : public Component {
 public:
  std::string* log = nullptr;
  void Update() override { *log += "u"; }
};

TEST(InlineWorker, RunsTheJobThenItsCompletionAtTheStartOfTheNextFrame) {
  EngineFixture f;
  std::string log;
  Node& n = f.engine.Root().AddChild("watcher");
  n.AddComponent<Watcher>().log = &log;
  f.engine.Boot();
  f.Frames(1);
  EXPECT_EQ(log, "u");
  EXPECT_FALSE(f.engine.Busy());
  f.engine.Jobs().Post([&log] { log += "j"; }, [&log] { log += "d"; });
  EXPECT_TRUE(f.engine.Jobs().Pending());
  EXPECT_TRUE(f.engine.Busy());
  EXPECT_EQ(log, "u");
  f.Frames(1);
  EXPECT_EQ(log, "ujdu");
  EXPECT_FALSE(f.engine.Busy());
}

TEST(InlineWorker, AJobPostedByACompletionWaitsForTheFrameAfter) {
  EngineFixture f;
  f.engine.Boot();
  std::string log;
  Worker& jobs = f.engine.Jobs();
  jobs.Post([&log] { log += "1"; }, [&log, &jobs] {
    log += "a";
    jobs.Post([&log] { log += "2"; }, [&log] { log += "b"; });
  });
  jobs.Post([&log] { log += "3"; }, nullptr);
  f.Frames(1);
  EXPECT_EQ(log, "1a3");
  EXPECT_TRUE(jobs.Pending());
  f.Frames(1);
  EXPECT_EQ(log, "1a32b");
  EXPECT_FALSE(jobs.Pending());
}

// A slice that takes at least ms of the clock, counting its calls; done after total calls.
Worker::Slice TimedSlice(int& calls, int total, double ms) {
  return [&calls, total, ms] {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double, std::milli>(Clock::now() - start).count() < ms) {
    }
    return ++calls == total;
  };
}

TEST(InlineWorker, WithoutABudgetRunsEverySliceOfAJobInOneFrame) {
  EngineFixture f;
  f.engine.Boot();
  int calls = 0;
  bool done = false;
  f.engine.Jobs().PostSliced([&calls] { return ++calls == 500; }, [&done] { done = true; });
  f.Frames(1);
  EXPECT_EQ(calls, 500);
  EXPECT_TRUE(done);
  EXPECT_FALSE(f.engine.Busy());
}

TEST(InlineWorker, WithABudgetGoesOnOverFramesInOrder) {
  EngineFixture f;
  f.engine.OwnWorker().SetFrameBudget(3);
  f.engine.Boot();
  std::string log;
  int calls = 0;
  Worker& jobs = f.engine.Jobs();
  jobs.PostSliced(TimedSlice(calls, 10, 1), [&log, &jobs] {
    log += "a";
    jobs.Post([&log] { log += "2"; }, [&log] { log += "b"; });
  });
  jobs.Post([&log] { log += "1"; }, nullptr);
  f.Frames(1);
  // Every slice took a millisecond or more: three at most fit in the budget.
  EXPECT_GE(calls, 1);
  EXPECT_LE(calls, 3);
  EXPECT_EQ(log, "");
  EXPECT_TRUE(f.engine.Busy());
  int frames = 1;
  while (log.empty() && frames < 20) {
    const int before = calls;
    f.Frames(1);
    ++frames;
    EXPECT_GT(calls, before) << "frame " << frames;
  }
  EXPECT_EQ(calls, 10);
  EXPECT_GE(frames, 4);
  // The job behind the long one waits its turn; the one its completion posts, a frame at least.
  EXPECT_TRUE(log == "a" || log == "a1") << log;
  while (log.find('b') == std::string::npos && frames < 20) {
    f.Frames(1);
    ++frames;
  }
  EXPECT_EQ(log, "a12b");
  EXPECT_FALSE(f.engine.Busy());
}

TEST(InlineWorker, AHostsWorkerTakesItsPlaceAndNullGivesItBack) {
  EngineFixture f;
  InlineWorker other;
  f.engine.SetWorker(&other);
  EXPECT_EQ(&f.engine.Jobs(), &other);
  f.engine.SetWorker(nullptr);
  EXPECT_NE(&f.engine.Jobs(), &other);
}

}  // namespace
}  // namespace velmora::testing
