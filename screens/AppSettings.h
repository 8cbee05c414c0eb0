#pragma once
// The game's settings that are neither stored preferences nor scene pictures:
// the links it opens, its contact address and its service identifiers.

#include <string>

namespace velmora {

struct AppSettings {
  std::string storeLink;
  std::string termsLink;
  std::string privacyLink;
  std::string contactAddress;
  std::string leaderboardId;
  // The interstitial unit the ads component asks for.
  std::string adUnitId;
};

// The settings this build ships with; the same object for the whole process.
const AppSettings& DefaultAppSettings();

}  // namespace velmora
