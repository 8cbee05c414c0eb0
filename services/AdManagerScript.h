#pragma once
// Shows an interstitial before each new game but the first of a launch, and
// keeps one loaded in advance. It owns the one interstitial.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Ads.h"
#include "platform/Component.h"

namespace velmora {

class AdManagerScript : public Component {
 public:
  int32_t showCount = 0;
  std::string AdUnitId;
  std::unique_ptr<Interstitial> interstitialAd;
  // Loads asked of the SDK in this run: what a test watches the chain by.
  int loadsStarted = 0;

  void Start() override;
  void OnDestroy() override;

  void ShowAd();
  void LoadAd();
  AdRequest CreateAdRequest() const { return {}; }
  void AdLoadedHandle() {}
  void AdClosedHandle();
  void HandleInitCompleteAction(const AdapterStatusMap& status);

 private:
  AdsSdk* Sdk() const;
  Sequence RequestAndLoadInterstitialAd();
  void DestroyInterstitial();
};

}  // namespace velmora
