// The engine's own worker: a job posted in one frame runs, with its
// completion, at the start of the next; the engine counts as busy meanwhile.

#include <gtest/gtest.h>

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
