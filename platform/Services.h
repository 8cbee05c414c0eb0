#pragma once
// The outside services a host hands the engine, and the screens of the game's
// own that the desktop and headless services show.

#include <functional>

#include "platform/Picture.h"

namespace velmora {

class AdsSdk;
class GameServicesSdk;
class LocalNotifications;
class WallClock;

// Set by the panels that draw them; empty until the scene is built.
struct ServiceScreens {
  std::function<void(PictureRef picture, std::function<void()> closed)> showInterstitial;
  std::function<void()> showLeaderboard;
  // Makes the picture of the n-th interstitial; called away from the frame,
  // so it reads only what never changes.
  std::function<PictureRef(int n)> makeInterstitialPicture;
};

struct Services {
  AdsSdk* ads = nullptr;
  GameServicesSdk* games = nullptr;
  LocalNotifications* notifications = nullptr;
  WallClock* clock = nullptr;
  ServiceScreens screens;
};

}  // namespace velmora
