#pragma once
// The one table of preference keys: every key the game stores, its exact name
// and the default its readers use when the key is absent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

// One entry per stored key, in table order.
enum class Key : uint8_t {
  FirstTime,
  TotalPlayed,
  TotalWins,
  BestScore,
  LeastMoves,
  BestTime,
  GlobalTime,
  BestLevel,
  CurrLevel,
  CurrScore,
  ShuffleCount,
  PresentCount,
  RateDone,
  Sounds,
  BgMusic,
  Notif,
  AutoMove,
  CardFace,
  CardBack,
  BackgroundInFocus,
  Orient,
  LeftHand,
  IsFirstTimeGPGS,
  // The desktop window's place and size in screen points (a width of 0: none
  // remembered yet), and whether it covered the screen.
  WindowX,
  WindowY,
  WindowWidth,
  WindowHeight,
  WindowFullScreen,
  WinnableOnly,
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::WinnableOnly) + 1;

struct KeyInfo {
  Key key;
  const char* name;      // case-sensitive name under which the store keeps it
  int32_t defaultValue;  // what a reader gets when the key is absent
};

// The stored name of key, e.g. "BackgroundInFocus".
const char* KeyName(Key key);
// The key stored under exactly this name, or nothing for any other name.
std::optional<Key> KeyFromName(std::string_view name);
// The whole table, indexed by the key's enum value.
std::span<const KeyInfo> AllKeys();

}  // namespace velmora
