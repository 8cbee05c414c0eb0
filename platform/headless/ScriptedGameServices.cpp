/*
 * Answers sign-in, score reports and score loads from fields the script sets. Sign-in and reports
 * call back before they return, while both loads go through Later, which answers in place or
 * starts a sequence on the scheduler. Success is the flag left by the last Authenticate, false
 * before the first.
 */
#include "platform/headless/ScriptedGameServices.h"

#include <algorithm>

#include "platform/Sequence.h"
#include "platform/Services.h"

namespace velmora {

namespace {
Sequence AnswerAfter(double seconds, std::function<void()> answer) {
  co_await Wait(seconds);
  answer();
}
}  // namespace

ScriptedGameServices::ScriptedGameServices(Scheduler& scheduler, const ServiceScreens& screens)
    : scheduler_(scheduler), screens_(screens) {}

// Delayed answers capture this, so they are stopped before the object goes.
ScriptedGameServices::~ScriptedGameServices() { scheduler_.StopAll(this); }

void ScriptedGameServices::Authenticate(std::function<void(bool)> done) {
  authenticated_ = signInSucceeds;
  if (done) done(authenticated_);
}

void ScriptedGameServices::ShowLeaderboardUI() {
  if (screens_.showLeaderboard) screens_.showLeaderboard();
}

void ScriptedGameServices::ReportScore(int64_t score, const std::string&, std::function<void(bool)> done) {
  if (authenticated_) {
    reported.push_back(score);
    // The board keeps the player's best.
    board = board ? std::max(*board, score) : score;
  }
  if (done) done(authenticated_);
}

ScoreQueryResult ScriptedGameServices::Answer() const {
  ScoreQueryResult r;
  r.success = authenticated_;
  // With no board score the list is present but empty, even when signed out.
  r.scores.emplace();
  if (board) {
    const LeaderboardScore own{"player", "player", *board, 1, 0};
    r.scores->push_back(own);
    r.localUserScore = own;
  }
  return r;
}

void ScriptedGameServices::Later(std::function<void()> answer) {
  if (latency <= 0) {
    answer();
    return;
  }
  scheduler_.Start(this, AnswerAfter(latency, std::move(answer)), "ScoreLoad");
}

void ScriptedGameServices::LoadScores(const std::string&, ScoresCallback done) {
  // Answer runs at delivery, so a score reported during the wait is included.
  Later([this, done] {
    if (done) done(Answer().scores);
  });
}

void ScriptedGameServices::LoadScores(const ScoreQuery&, QueryCallback done) {
  Later([this, done] {
    if (done) done(Answer());
  });
}

}  // namespace velmora
