/*
 * Keeps the shipped settings in a function-local static, built on the first call, so HomeScript
 * can hold a pointer to them.
 */
#include "screens/AppSettings.h"

#include "services/GPGSIds.h"

namespace velmora {

const AppSettings& DefaultAppSettings() {
  // The values must follow the field order of AppSettings.
  static const AppSettings settings{
      "https://velmora.example/store",
      "https://velmora.example/terms",
      "https://velmora.example/privacy",
      "feedback@velmora.example",
      GPGSIds::leaderboard_high_scores,
      "velmora-interstitial-0001",
  };
  return settings;
}

}  // namespace velmora
