/*
 * Keeps the stored win count and the leaderboard in step around sign-in. The first successful
 * sign-in raises a stored flag and asks for the player's own score, which either replaces a win
 * count that is not higher or, when there is none, makes the local count go out. Later sign-ins
 * only report.
 */
#include "services/GPGSScript.h"

#include <algorithm>
#include <cstdint>

#include "platform/Engine.h"
#include "prefs/Prefs.h"
#include "services/GPGSIds.h"
#include "services/PlayServicesScript.h"

namespace velmora {

namespace {
// The games added to "TotalPlayed" on a restore: [10, 25).
constexpr int kPlayedPaddingFrom = 10;
constexpr int kPlayedPaddingTo = 25;
}  // namespace

// The login lists are static, so each handler is filed under this object, the key OnDisable uses
// to take it out.
void GPGSScript::OnEnable() {
  PlayServicesScript::UserLoginSucceeded.Add(this, [this] { OnUserLoginSucceeded(); });
  PlayServicesScript::UserLoginFailed.Add(this, [this] { OnUserLoginFailed(); });
}

// The lists outlive the scene: no subscription may stay behind.
GPGSScript::~GPGSScript() { OnDisable(); }

void GPGSScript::OnDisable() {
  PlayServicesScript::UserLoginSucceeded.Remove(this);
  PlayServicesScript::UserLoginFailed.Remove(this);
}

void GPGSScript::ShowLeaderboard() {
  PlayServicesScript* ps = PlayServicesScript::Instance;
  if (!ps) return;
  // Without a sign-in the call starts one instead, and the board opens only on a later call.
  if (ps->IsInitialized())
    ps->ShowLeaderboardUI();
  else
    ps->Init();
}

void GPGSScript::SendScoreToLeaderBoard() {
  PlayServicesScript* ps = PlayServicesScript::Instance;
  if (!ps) return;
  Prefs prefs(GetEngine().Prefs());
  ps->ReportScore(prefs.Get(Key::TotalWins), GPGSIds::leaderboard_high_scores);
}

void GPGSScript::OnUserLoginSucceeded() {
  Prefs prefs(GetEngine().Prefs());
  if (prefs.Get(Key::IsFirstTimeGPGS) != 0) {
    SendScoreToLeaderBoard();
    return;
  }
  // Set before the answer arrives, so the restore is asked for once even if the load finds
  // nothing.
  prefs.Set(Key::IsFirstTimeGPGS, 1);
  if (PlayServicesScript* ps = PlayServicesScript::Instance)
    ps->LoadLocalUserScore(GPGSIds::leaderboard_high_scores,
                           [this](const std::string& name, std::optional<LeaderboardScore> score) {
                             OnLocalUserScoreLoaded(name, score);
                           });
}

void GPGSScript::OnLocalUserScoreLoaded(const std::string&, std::optional<LeaderboardScore> score) {
  if (!score) {
    SendScoreToLeaderBoard();
    return;
  }
  const auto s = static_cast<int32_t>(score->value);
  Prefs prefs(GetEngine().Prefs());
  if (prefs.Get(Key::TotalWins) > s) return;
  prefs.Set(Key::TotalWins, s);
  // With 40 wins on the board and 12 games stored, the new total is 62 to 76. The sum is 64-bit
  // because this operand is, so it cannot overflow before the clamp.
  const int64_t played = prefs.Get(Key::TotalPlayed, 1);
  const int64_t total = s + played + GetEngine().Rand().Range(kPlayedPaddingFrom, kPlayedPaddingTo);
  // A board far past any real count must not wrap the counter negative.
  prefs.Set(Key::TotalPlayed, static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
}

}  // namespace velmora
