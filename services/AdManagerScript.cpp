/*
 * Runs a chain that keeps an interstitial on hand: SDK initialization leads to a delayed load, and
 * closing the shown ad starts the next one. Each load destroys the previous ad before creating its
 * successor. Without services or an SDK every step ends quietly.
 */
#include "services/AdManagerScript.h"

#include "platform/Engine.h"
#include "platform/Services.h"

namespace velmora {

namespace {
constexpr double kLoadDelay = 2.0;
}

AdsSdk* AdManagerScript::Sdk() const {
  Services* s = GetEngine().GetServices();
  return s ? s->ads : nullptr;
}

void AdManagerScript::Start() {
  if (AdsSdk* sdk = Sdk()) sdk->Initialize([this](const AdapterStatusMap& m) { HandleInitCompleteAction(m); });
}

void AdManagerScript::OnDestroy() { DestroyInterstitial(); }

void AdManagerScript::HandleInitCompleteAction(const AdapterStatusMap& status) {
  Device& device = GetEngine().GetDevice();
  for (const auto& [name, adapter] : status) {
    if (adapter.initializationState == AdapterState::NotReady) device.Log("Adapter: " + name + " not ready.");
    if (adapter.initializationState == AdapterState::Ready) device.Log("Adapter: " + name + " is initialized.");
  }
  // Loading is handed to the SDK's update queue rather than started inside the initialization
  // callback.
  if (AdsSdk* sdk = Sdk()) sdk->ExecuteInUpdate([this] { LoadAd(); });
}

void AdManagerScript::LoadAd() { StartSequence(RequestAndLoadInterstitialAd(), "RequestAndLoadInterstitialAd"); }

Sequence AdManagerScript::RequestAndLoadInterstitialAd() {
  co_await Wait(kLoadDelay);
  AdsSdk* sdk = Sdk();
  if (!sdk) co_return;
  DestroyInterstitial();
  interstitialAd = sdk->CreateInterstitial(AdUnitId);
  if (!interstitialAd) co_return;
  // The handlers are attached before the load is asked for, so an early event is not missed.
  interstitialAd->OnAdLoaded = [this] { AdLoadedHandle(); };
  interstitialAd->OnAdClosed = [this] { AdClosedHandle(); };
  ++loadsStarted;
  interstitialAd->LoadAd(CreateAdRequest());
}

void AdManagerScript::AdClosedHandle() { LoadAd(); }

void AdManagerScript::ShowAd() {
  // The first call only counts, since showCount is still 0. The count grows even when no ad was
  // ready, so it measures calls, not ads shown.
  if (interstitialAd && interstitialAd->IsLoaded() && showCount > 0) interstitialAd->Show();
  ++showCount;
}

void AdManagerScript::DestroyInterstitial() {
  if (!interstitialAd) return;
  interstitialAd->Destroy();
  interstitialAd.reset();
}

}  // namespace velmora
