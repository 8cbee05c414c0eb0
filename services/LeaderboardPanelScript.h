#pragma once
// The leaderboard screen of the game's own services: the best scores of today,
// this week and all time, with their ranks and the player's own place.

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameServices.h"
#include "screens/PanelAccess.h"

namespace velmora {

class Text;

class LeaderboardPanelScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  static constexpr int kRows = 3;
  struct Section {
    std::array<Text*, kRows> rows{};
    Text* own = nullptr;
  };
  // Today, this week, all time.
  std::array<Section, 3> sections;
  std::string leaderboardId;

  void Update() override;
  void Show();
  void CloseBtn();

 private:
  void Fill(Section& section, const ScoreQueryResult& result) const;
  int generation_ = 0;
};

}  // namespace velmora
