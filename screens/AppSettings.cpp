#include "screens/AppSettings.h"

namespace velmora {

const AppSettings& DefaultAppSettings() {
  static const AppSettings settings{
      "https://velmora.example/store",
      "https://velmora.example/terms",
      "https://velmora.example/privacy",
      "feedback@velmora.example",
      "VELMORA-LB-0000001",
      "velmora-interstitial-0001",
  };
  return settings;
}

}  // namespace velmora
