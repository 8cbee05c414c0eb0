#pragma once
// The game's own interstitials: a full-screen panel drawn by the game (a
// showcase of a face set), whose picture is made off the frame when it loads.
// The panel and the picture maker are the scene's (ServiceScreens).

#include <memory>

#include "platform/Ads.h"

namespace velmora {

class MainThreadQueue;
class Worker;
struct ServiceScreens;

class HouseAds : public AdsSdk {
 public:
  HouseAds(MainThreadQueue& mainThread, Worker& work, const ServiceScreens& screens);

  void Initialize(std::function<void(const AdapterStatusMap&)> onComplete) override;
  std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) override;
  void ExecuteInUpdate(std::function<void()> step) override;

  static constexpr const char* kAdapterName = "HouseAds";

 private:
  MainThreadQueue& mainThread_;
  Worker& work_;
  const ServiceScreens& screens_;
  int made_ = 0;
};

}  // namespace velmora
