// The desktop's task pool: every index of a ForEach runs once, also when the
// caller is itself one of the pool's tasks and every thread is busy; Wait
// returns only once every queued task has run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/sdl/ThreadPool.h"

namespace velmora {
namespace {

TEST(ThreadPool, ForEachRunsEveryIndexOnceAndSomeOffTheCallersThread) {
  ThreadPool pool(3);
  ASSERT_EQ(pool.Threads(), 3);
  std::vector<std::atomic<int>> runs(2000);
  std::atomic<int> elsewhere{0};
  const std::thread::id here = std::this_thread::get_id();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  pool.ForEach(int(runs.size()), [&](int i) {
    ++runs[size_t(i)];
    if (std::this_thread::get_id() != here) {
      ++elsewhere;
      return;
    }
    // The caller holds its first index until a helper has taken one.
    while (elsewhere == 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  });
  for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << i;
  EXPECT_GT(elsewhere.load(), 0);
}

TEST(ThreadPool, TasksThatSpreadTheirOwnWorkFinishWhenEveryThreadIsBusy) {
  ThreadPool pool(2);
  std::atomic<int> done{0};
  for (int t = 0; t < 6; ++t)
    pool.Run([&] {
      std::atomic<int> sum{0};
      pool.ForEach(50, [&](int i) { sum += i; });
      if (sum == 49 * 50 / 2) ++done;
    });
  pool.Wait();
  EXPECT_EQ(done.load(), 6);
}

TEST(ThreadPool, ATaskRunFirstGoesAheadOfThoseQueuedBeforeIt) {
  ThreadPool pool(1);
  std::atomic<bool> release{false}, started{false};
  std::vector<int> order;  // written by the pool's one thread only
  pool.Run([&] {
    started = true;
    while (!release) std::this_thread::yield();
  });
  while (!started) std::this_thread::yield();
  pool.Run([&] { order.push_back(1); });
  pool.Run([&] { order.push_back(2); });
  pool.RunFirst([&] { order.push_back(3); });
  release = true;
  pool.Wait();
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST(ThreadPool, ForEachOfNothingOrOneRunsHere) {
  ThreadPool pool(2);
  int ran = 0;
  pool.ForEach(0, [&](int) { ++ran; });
  EXPECT_EQ(ran, 0);
  const std::thread::id here = std::this_thread::get_id();
  pool.ForEach(1, [&](int i) {
    EXPECT_EQ(i, 0);
    EXPECT_EQ(std::this_thread::get_id(), here);
    ++ran;
  });
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace velmora
