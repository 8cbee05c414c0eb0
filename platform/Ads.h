#pragma once
// The ads SDK as the game sees it: a start with a report of each adapter's
// state, a main-thread executor, and interstitials that load, report
// themselves loaded, show, and tell when they have loaded and when the player
// closed them.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velmora {

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
};

using AdapterStatusMap = std::map<std::string, AdapterStatus>;

// A plain request: no keywords, no extras, no targeting.
struct AdRequest {};

class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // After this the interstitial raises no more events.
  virtual void Destroy() = 0;

  // Raised on the main thread.
  std::function<void()> OnAdLoaded;
  std::function<void()> OnAdClosed;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  virtual void Initialize(std::function<void(const AdapterStatusMap&)> onComplete) = 0;
  virtual std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) = 0;
  // Runs the step at the next frame update, on the main thread.
  virtual void ExecuteInUpdate(std::function<void()> step) = 0;
};

}  // namespace velmora
