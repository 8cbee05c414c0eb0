// The leaderboard facade's load queue and its callback lists, on a bare
// engine with the scripted game services.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/ScriptedGameServices.h"
#include "prefs/MemoryPrefStore.h"
#include "services/CallbackList.h"
#include "services/PlayServicesScript.h"

namespace velmora {
namespace {

// The order of the members matters: the engine is built from the device, prefs and audio above it,
// and the scripted games from the engine's sequences and the services' screens. Destruction runs
// the other way, so each is gone before what it refers to.
struct ServicesFixture {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  Engine engine{device, prefs, audio, 1};
  Services services;
  ScriptedGameServices games{engine.Sequences(), services.screens};
  PlayServicesScript* play = nullptr;

  ServicesFixture() {
    services.games = &games;
    engine.SetServices(&services);
    play = &engine.Root().AddChild("Managers").AddComponent<PlayServicesScript>();
    engine.Boot();
  }
  void Seconds(double s) {
    // Steps the engine at 60 frames a second, and the 0.5 rounds to the nearest frame: 1.1 seconds
    // is 66 steps.
    for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.Step(1.0 / 60.0);
  }
};

TEST(PlayServices, ASecondLoadWhileOneIsInFlightWaitsAndIsServedAfterTheFirstAnswer) {
  ServicesFixture f;
  f.games.board = 12;
  f.games.latency = 1;
  f.play->Init();
  ASSERT_TRUE(f.play->IsInitialized());
  std::vector<std::string> answered;
  auto record = [&answered](const char* who) {
    return [&answered, who](const std::string& name, std::optional<LeaderboardScore> s) {
      answered.push_back(std::string(who) + ":" + name + ":" + (s ? std::to_string(s->value) : "none"));
    };
  };
  f.play->LoadLocalUserScore("first", record("a"));
  f.play->LoadLocalUserScore("second", record("b"));
  EXPECT_TRUE(PlayServicesScript::isLoadingScore);
  // Only the second request is in the list; the first went straight out and is marked by
  // isLoadingScore alone.
  EXPECT_EQ(PlayServicesScript::loadScoreRequests.size(), 1u);
  f.Seconds(0.5);
  EXPECT_TRUE(answered.empty());
  f.Seconds(0.6);
  EXPECT_EQ(answered, std::vector<std::string>{"a:first:12"});
  EXPECT_TRUE(PlayServicesScript::isLoadingScore) << "the second went out as the first came back";
  EXPECT_TRUE(PlayServicesScript::loadScoreRequests.empty());
  // With a latency of 1 second the first answer comes about 1 second in and the second about 2, so
  // the waits of 0.5, 0.6 and 1.1 seconds end before, between and after them.
  f.Seconds(1.1);
  EXPECT_EQ(answered, (std::vector<std::string>{"a:first:12", "b:second:12"}));
  EXPECT_FALSE(PlayServicesScript::isLoadingScore);
}

TEST(PlayServices, WhileSignedOutLoadsAnswerNothingAndReportsAreLoggedAndRefused) {
  ServicesFixture f;
  // The outer optional tells whether the callback ran at all, the inner one whether it brought a
  // score.
  std::optional<std::optional<LeaderboardScore>> got;
  f.play->LoadLocalUserScore("board", [&got](const std::string&, std::optional<LeaderboardScore> s) { got = s; });
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->has_value());
  EXPECT_TRUE(PlayServicesScript::loadScoreRequests.empty()) << "a request made signed out is never queued";
  std::optional<bool> ok;
  f.play->ReportScore(3, "board", [&ok](bool b) { ok = b; });
  EXPECT_EQ(ok, false);
  // The name is checked before the sign-in: this call is also made signed out, yet it logs the
  // unknown name. It passes no callback, which is allowed.
  f.play->ReportScore(3, "");
  EXPECT_EQ(f.device.TakeLog(), (std::vector<std::string>{
                                    "Failed to report score to leaderboard board: user is not logged in.",
                                    "Failed to report score: unknown leaderboard name."}));
  EXPECT_TRUE(f.games.reported.empty());
}

TEST(PlayServices, SignInTellsTheSubscribersOfItsOutcomeOnly) {
  ServicesFixture f;
  int succeeded = 0, failed = 0;
  int owner = 0;
  PlayServicesScript::UserLoginSucceeded.Add(&owner, [&succeeded] { ++succeeded; });
  PlayServicesScript::UserLoginFailed.Add(&owner, [&failed] { ++failed; });
  f.games.signInSucceeds = false;
  f.play->Init();
  f.games.signInSucceeds = true;
  f.play->Init();
  // The lists are static and outlive this test, while the callbacks refer to its local counters,
  // so they must be removed. The third sign-in then succeeds without being counted.
  PlayServicesScript::UserLoginSucceeded.Remove(&owner);
  PlayServicesScript::UserLoginFailed.Remove(&owner);
  f.play->Init();
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(failed, 1);
}

TEST(CallbackList, ChangesFromManyThreadsAtOnceAreNotLost) {
  CallbackList list;
  constexpr int kThreads = 8, kEach = 200;
  // Sized in full before the threads start, so each address is a distinct key that stays put;
  // thread 2 with i = 5 uses element 405.
  std::vector<int> owners(kThreads * kEach);
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) list.Add(&owners[size_t(t * kEach + i)], [&calls] { ++calls; });
      // Each thread then leaves with every other subscription of its own.
      for (int i = 0; i < kEach; i += 2) list.Remove(&owners[size_t(t * kEach + i)]);
    });
  for (auto& th : threads) th.join();
  // Each thread adds 200 and removes the 100 with an even i, so 8 threads leave 800.
  EXPECT_EQ(list.Size(), size_t(kThreads * kEach / 2));
  list.Invoke();
  EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}

}  // namespace
}  // namespace velmora
