#pragma once
// The game-services console's identifiers: the one leaderboard the game keeps
// and the achievements set up beside it (which no code uses yet).

namespace velmora::GPGSIds {

inline constexpr const char* leaderboard_high_scores = "VELMORA-LB-0000001";
inline constexpr const char* achievement_5_wins = "VELMORA-AC-0000005";
inline constexpr const char* achievement_10_wins = "VELMORA-AC-0000010";
inline constexpr const char* achievement_25_wins = "VELMORA-AC-0000025";
inline constexpr const char* achievement_50_wins = "VELMORA-AC-0000050";
inline constexpr const char* achievement_100_wins = "VELMORA-AC-0000100";

}  // namespace velmora::GPGSIds
