// The desktop's task pool: every index of a ForEach runs once, also when the
// caller is itself one of the pool's tasks and every thread is busy; Wait
// returns only once every queued task has run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/Picture.h"
#include "platform/raster/Raster.h"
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

// A pool thread keeps the rasterizer's buffers while any task still runs
// (pictures handed out in turns leave the queue empty between them), and
// every thread gives them back once the last task ends, before Wait returns.
TEST(ThreadPool, RasterBuffersAreKeptUntilThePoolRunsOutOfWork) {
  ThreadPool pool(2);
  Picture disc{"disc", 20, 20, {}};
  disc.ops.push_back(FillOp{PathBuilder().AddEllipse(10, 10, 8, 8).Build(), Paint::Solid({1, 0, 0, 1}), 0});
  std::atomic<bool> release{false}, holding{false};
  pool.Run([&] {
    holding = true;
    while (!release) std::this_thread::yield();
  });
  while (!holding) std::this_thread::yield();
  // The other thread is the only one free: both tasks run there, in turn.
  std::atomic<size_t> keptAfterPicture{0}, keptBetweenTasks{0};
  std::atomic<bool> first{false};
  pool.Run([&] {
    (void)Rasterize(disc, 64, 64, nullptr);
    keptAfterPicture = RasterScratchBytes();
    first = true;
  });
  while (!first) std::this_thread::yield();
  // The next task comes once the thread has found the queue empty: nothing
  // can be polled for that, so this waits (longer is only slower, never
  // wrong).
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::atomic<bool> second{false};
  pool.Run([&] {
    keptBetweenTasks = RasterScratchBytes();
    second = true;
  });
  while (!second) std::this_thread::yield();
  EXPECT_GE(keptAfterPicture.load(), size_t{64} * 64 * 8);  // the canvas, at least
  EXPECT_EQ(keptBetweenTasks.load(), keptAfterPicture.load());
  release = true;
  pool.Wait();
  // Two tasks that wait for each other run on both threads.
  std::atomic<int> started{0}, empty{0};
  for (int t = 0; t < 2; ++t)
    pool.Run([&] {
      if (RasterScratchBytes() == 0) ++empty;
      ++started;
      while (started < 2) std::this_thread::yield();
    });
  pool.Wait();
  EXPECT_EQ(empty.load(), 2);
}

}  // namespace
}  // namespace velmora
