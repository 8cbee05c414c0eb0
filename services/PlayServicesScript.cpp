/*
 * Passes sign-in, score reports and score loads on to the game-services SDK, which is looked up
 * anew for each use. Init authenticates, and the result goes out through the two login lists.
 * Loads wait in a static queue: DoNextLoadScoreRequest sends the front one, and FinishLoad
 * delivers its answer and starts the next, so isLoadingScore stays up from sending to delivery.
 */
#include "services/PlayServicesScript.h"

#include "platform/Engine.h"
#include "platform/Services.h"

namespace velmora {

PlayServicesScript* PlayServicesScript::Instance = nullptr;
CallbackList PlayServicesScript::UserLoginSucceeded;
CallbackList PlayServicesScript::UserLoginFailed;
bool PlayServicesScript::isLoadingScore = false;
std::deque<LoadScoreRequest> PlayServicesScript::loadScoreRequests;

void PlayServicesScript::Awake() {
  // A second one stays out of the way: everything goes through Instance.
  if (!Instance) Instance = this;
}

void PlayServicesScript::OnDestroy() {
  // A duplicate that never became Instance must not clear the queue the live one is using.
  if (Instance != this) return;
  Instance = nullptr;
  // The queued callbacks reach into the scene that is going away.
  loadScoreRequests.clear();
  isLoadingScore = false;
}

GameServicesSdk* PlayServicesScript::Sdk() const {
  Services* s = GetEngine().GetServices();
  return s ? s->games : nullptr;
}

bool PlayServicesScript::IsInitialized() const {
  GameServicesSdk* sdk = Sdk();
  return sdk && sdk->IsAuthenticated();
}

std::optional<velmora::LocalUser> PlayServicesScript::LocalUser() const {
  if (!IsInitialized()) return std::nullopt;
  // IsInitialized is true only when there is an SDK, so the pointer needs no check of its own.
  return Sdk()->GetLocalUser();
}

void PlayServicesScript::Init() {
  GameServicesSdk* sdk = Sdk();
  if (!sdk) return;
  // Activation has to come before authentication and is skipped when already done, so Init may be
  // called again.
  if (!sdk->IsActive()) sdk->Activate();
  sdk->Authenticate([this](bool success) { ProcessAuthentication(success); });
}

void PlayServicesScript::ProcessAuthentication(bool success) {
  if (!success) {
    UserLoginFailed.Invoke();
    return;
  }
  // Listeners run inside this call, so a score load may already be queued or sent before the popup
  // position is set.
  UserLoginSucceeded.Invoke();
  if (GameServicesSdk* sdk = Sdk()) sdk->SetPopupPosition(PopupPosition::Top);
}

void PlayServicesScript::ShowLeaderboardUI() {
  if (IsInitialized()) Sdk()->ShowLeaderboardUI();
}

void PlayServicesScript::LoadLocalUserScore(const std::string& name, LocalScoreCallback callback) {
  if (!IsInitialized()) {
    if (callback) callback(name, std::nullopt);
    return;
  }
  GetEngine().GetDevice().Log(name);
  LoadScoreRequest r;
  r.useLeaderboardDefault = false;
  r.loadLocalUserScore = true;
  r.leaderboardName = name;
  r.leaderboardId = name;
  // Values that are not positive leave the query's own range in place. Only the local user's score
  // is taken from the answer, so the range of the list does not matter.
  r.fromRank = -1;
  r.scoreCount = -1;
  r.timeScope = TimeScope::AllTime;
  r.userScope = UserScope::FriendsOnly;
  // Narrows the list to a single score: a missing list and an empty one both reach the caller as
  // no score.
  r.callback = [callback](const std::string& n, Scores scores) {
    if (!callback) return;
    if (scores && !scores->empty())
      callback(n, scores->front());
    else
      callback(n, std::nullopt);
  };
  loadScoreRequests.push_back(std::move(r));
  DoNextLoadScoreRequest();
}

void PlayServicesScript::DoNextLoadScoreRequest() {
  GameServicesSdk* sdk = Sdk();
  // A request that cannot start yet stays queued; when a load is running, its FinishLoad calls
  // here again.
  if (isLoadingScore || loadScoreRequests.empty() || !sdk) return;
  // Raised, and the request taken off the queue, before the SDK is called. If the SDK answered
  // within the call, FinishLoad would lower the flag first, and raising it afterwards would block
  // the queue for good.
  isLoadingScore = true;
  LoadScoreRequest request = std::move(loadScoreRequests.front());
  loadScoreRequests.pop_front();
  ScoreQuery query;
  query.id = request.leaderboardId;
  if (request.useLeaderboardDefault) {
    // The request is captured by value because the local one is gone when the answer comes later.
    sdk->LoadScores(query.id, [this, request](Scores scores) { FinishLoad(request, std::move(scores)); });
    return;
  }
  query.timeScope = request.timeScope;
  query.userScope = request.userScope;
  if (request.fromRank > 0 && request.scoreCount > 0) {
    query.fromRank = request.fromRank;
    query.scoreCount = request.scoreCount;
  }
  sdk->LoadScores(query, [this, request](const ScoreQueryResult& result) {
    if (!request.loadLocalUserScore) {
      FinishLoad(request, result.scores);
      return;
    }
    // A one-element array holding the local user's score, or nothing when none.
    std::vector<LeaderboardScore> own;
    if (result.localUserScore) own.push_back(*result.localUserScore);
    FinishLoad(request, std::move(own));
  });
}

void PlayServicesScript::FinishLoad(const LoadScoreRequest& request, Scores scores) {
  // Called while the flag is still up, so a load requested from inside the callback only joins the
  // queue; the call below then starts it in its turn.
  if (request.callback) request.callback(request.leaderboardName, std::move(scores));
  isLoadingScore = false;
  DoNextLoadScoreRequest();
}

void PlayServicesScript::ReportScore(int64_t score, const std::string& name, std::function<void(bool)> callback) {
  if (name.empty()) {
    GetEngine().GetDevice().Log("Failed to report score: unknown leaderboard name.");
    return;
  }
  DoReportScore(score, name, std::move(callback));
}

void PlayServicesScript::DoReportScore(int64_t score, const std::string& id, std::function<void(bool)> callback) {
  if (IsInitialized()) {
    Sdk()->ReportScore(score, id, [callback](bool ok) {
      if (callback) callback(ok);
    });
    return;
  }
  GetEngine().GetDevice().Log("Failed to report score to leaderboard " + id + ": user is not logged in.");
  // Without a sign-in the caller gets its answer at once, before this method returns.
  if (callback) callback(false);
}

}  // namespace velmora
