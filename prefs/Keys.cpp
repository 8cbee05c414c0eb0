/*
 * Holds the key table and answers lookups on it: by enum value as a direct index, by name as a
 * scan from the first row.
 */
#include "prefs/Keys.h"

#include <array>

namespace velmora {
namespace {

// A new key needs its row at its enum position. With a row too few, the last element would be
// zero-filled, its key reading as FirstTime, and the check below would stop the build.
constexpr std::array<KeyInfo, kKeyCount> kKeys{{
    {Key::FirstTime, "FirstTime", 1},
    {Key::TotalPlayed, "TotalPlayed", 0},
    {Key::TotalWins, "TotalWins", 0},
    {Key::BestScore, "BestScore", 0},
    {Key::LeastMoves, "LeastMoves", 0},
    {Key::BestTime, "BestTime", 0},
    {Key::GlobalTime, "GlobalTime", 0},
    {Key::BestLevel, "BestLevel", 1},
    {Key::CurrLevel, "CurrLevel", 1},
    {Key::CurrScore, "CurrScore", 0},
    {Key::ShuffleCount, "ShuffleCount", 3},
    {Key::PresentCount, "PresentCount", 3},
    {Key::RateDone, "RateDone", 0},
    {Key::Sounds, "Sounds", 1},
    {Key::BgMusic, "BgMusic", 0},
    {Key::Notif, "Notif", 1},
    {Key::AutoMove, "AutoMove", 0},
    {Key::CardFace, "CardFace", 0},
    {Key::CardBack, "CardBack", 0},
    {Key::BackgroundInFocus, "BackgroundInFocus", 0},
    {Key::Orient, "Orient", 0},
    {Key::LeftHand, "LeftHand", 0},
    {Key::IsFirstTimeGPGS, "IsFirstTimeGPGS", 0},
    {Key::WindowX, "WindowX", 0},
    {Key::WindowY, "WindowY", 0},
    {Key::WindowWidth, "WindowWidth", 0},
    {Key::WindowHeight, "WindowHeight", 0},
    {Key::WindowFullScreen, "WindowFullScreen", 0},
    {Key::WinnableOnly, "WinnableOnly", 0},
}};

// Lookups index the table by enum value, so the rows must follow the enum.
constexpr bool RowsFollowEnum() {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    // Were TotalWins and BestScore swapped, index 2 would hold key 3 and this would give false.
    if (static_cast<std::size_t>(kKeys[i].key) != i) return false;
  }
  return true;
}
static_assert(RowsFollowEnum());

}  // namespace

const char* KeyName(Key key) { return kKeys[static_cast<std::size_t>(key)].name; }

std::optional<Key> KeyFromName(std::string_view name) {
  for (const KeyInfo& info : kKeys) {
    // Compares the characters, not the pointers, so case and length must match too.
    if (name == info.name) return info.key;
  }
  return std::nullopt;
}

// The span views the static table, so it stays valid for the whole run.
std::span<const KeyInfo> AllKeys() { return kKeys; }

}  // namespace velmora
