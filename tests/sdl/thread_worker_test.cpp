// The desktop's worker: jobs run in order on its thread; completions run
// only in Poll, on the calling thread; dropping it waits for the job under way.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/sdl/ThreadWorker.h"

namespace velmora {
namespace {

// Polls until nothing is pending (or a generous bound passes).
void PollUntilIdle(Worker& w) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (w.Pending() && std::chrono::steady_clock::now() < give_up) {
    w.Poll();
    std::this_thread::yield();
  }
}

TEST(ThreadWorker, RunsJobsInOrderOffThisThreadAndCompletesThemInPoll) {
  ThreadWorker worker;
  const std::thread::id here = std::this_thread::get_id();
  std::vector<int> ran, done;
  std::atomic<bool> offThread{true};
  for (int i = 0; i < 20; ++i)
    worker.Post([&ran, &offThread, here, i] {
      if (std::this_thread::get_id() == here) offThread = false;
      ran.push_back(i);  // jobs run one at a time, so no lock is needed
    },
                [&done, here, i] {
                  EXPECT_EQ(std::this_thread::get_id(), here);
                  done.push_back(i);
                });
  EXPECT_TRUE(worker.Pending());
  PollUntilIdle(worker);
  EXPECT_FALSE(worker.Pending());
  EXPECT_TRUE(offThread);
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(i);
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(done, expected);
}

TEST(ThreadWorker, ACompletionWaitsForPoll) {
  ThreadWorker worker;
  std::atomic<bool> ran{false};
  bool done = false;
  worker.Post([&ran] { ran = true; }, [&done] { done = true; });
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ran && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
  ASSERT_TRUE(ran);
  EXPECT_FALSE(done);
  EXPECT_TRUE(worker.Pending());
  PollUntilIdle(worker);
  EXPECT_TRUE(done);
}

TEST(ThreadWorker, DroppingItFinishesTheJobUnderWay) {
  std::atomic<bool> started{false}, finished{false};
  {
    ThreadWorker worker;
    worker.Post([&] {
      started = true;
      // Long enough that the worker is dropped while this runs.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
      while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
      finished = true;
    },
                nullptr);
    while (!started) std::this_thread::yield();
  }
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace velmora
