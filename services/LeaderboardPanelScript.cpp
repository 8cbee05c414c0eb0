/*
 * Fills and closes the panel with three score sections. Show resets the texts, activates the node,
 * has the game hold and sends one query for each section, whose answer Fill writes into that
 * section. The generation counter ties answers to an opening: both Show and CloseBtn raise it, so
 * an answer that arrives after closing changes nothing.
 */
#include "services/LeaderboardPanelScript.h"

#include <memory>

#include "game/GameScript.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "screens/PanelAccess.h"

namespace velmora {

namespace {

// In the order of the panel's sections, as one index picks both the scope and the section to fill.
constexpr TimeScope kScopes[] = {TimeScope::Today, TimeScope::Week, TimeScope::AllTime};

std::string Wins(int64_t n) { return std::to_string(n) + (n == 1 ? " win" : " wins"); }

std::string Row(const LeaderboardScore& s) { return "#" + std::to_string(s.rank) + "  " + s.userName + "  " + Wins(s.value); }

void SetText(Text* t, std::string s) {
  if (t) t->text = std::move(s);
}

}  // namespace

void LeaderboardPanelScript::Update() {
  const Device& device = GetEngine().GetDevice();
  // The key may stay held for several frames; CloseBtn ignores those after the first because the
  // node is inactive by then.
  if (device.IsPhonePlatform() && device.BackKeyHeld()) CloseBtn();
}

void LeaderboardPanelScript::Show() {
  Services* services = GetEngine().GetServices();
  GameServicesSdk* sdk = services ? services->games : nullptr;
  for (Section& s : sections) {
    for (Text* t : s.rows) SetText(t, "");
    SetText(s.own, "Loading...");
  }
  GetNode().SetActive(true);
  if (GameScript::Instance) GameScript::Instance->HoldForServiceScreen();
  if (!sdk) return;
  // Answers to an earlier opening are dropped.
  const int generation = ++generation_;
  for (size_t i = 0; i < sections.size(); ++i) {
    ScoreQuery q;
    q.id = leaderboardId;
    q.timeScope = kScopes[i];
    q.userScope = UserScope::Global;
    q.fromRank = 1;
    q.scoreCount = kRows;
    sdk->LoadScores(q, [this, i, generation](const ScoreQueryResult& r) {
      // Opening, closing and opening again gives generations 1, 2 and 3, so an answer carrying 1
      // no longer matches.
      if (generation == generation_) Fill(sections[i], r);
    });
  }
}

void LeaderboardPanelScript::Fill(Section& section, const ScoreQueryResult& result) const {
  const std::vector<LeaderboardScore> none;
  // A result without a list counts as an empty one, which blanks the rows.
  const std::vector<LeaderboardScore>& scores = result.scores ? *result.scores : none;
  // With two scores the third row is cleared, so no text of an earlier fill remains.
  for (int r = 0; r < kRows; ++r) SetText(section.rows[size_t(r)], r < int(scores.size()) ? Row(scores[size_t(r)]) : "");
  if (!result.success)
    SetText(section.own, "Scores cannot be read now");
  else if (result.localUserScore)
    SetText(section.own, "You: #" + std::to_string(result.localUserScore->rank) + ", " +
                             Wins(result.localUserScore->value));
  else
    SetText(section.own, "No wins reported yet");
}

void LeaderboardPanelScript::CloseBtn() {
  if (!GetNode().ActiveSelf()) return;
  access.PlayClick();
  ++generation_;
  GetNode().SetActive(false);
  if (GameScript::Instance) GameScript::Instance->ServiceScreenClosed();
}

}  // namespace velmora
