/*
 * Provides interstitials whose picture the game makes itself. LoadAd has the worker make the
 * picture and takes it over on the main thread, Show hands it to the scene's panel, and the
 * panel's closing raises OnAdClosed. Showing uses the picture up, so the next Show needs another
 * LoadAd.
 */
#include "services/HouseAds.h"

#include "platform/MainThreadQueue.h"
#include "platform/Services.h"
#include "platform/Worker.h"

namespace velmora {

namespace {

class HouseInterstitial : public Interstitial {
 public:
  HouseInterstitial(Worker& work, const ServiceScreens& screens, int showcase)
      : work_(work), screens_(screens), showcase_(showcase) {}
  ~HouseInterstitial() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    // A running load, a picture not yet shown or a destroyed ad turns the call into nothing, so an
    // ad has at most one load in flight.
    if (loading_ || picture_ || !alive_->live) return;
    loading_ = true;
    // The picture is made where the work runs and handed over on the main
    // thread; an interstitial destroyed meanwhile takes nothing.
    auto made = std::make_shared<PictureRef>();
    // The maker and the number are copied so that the work touches no member of an ad that may be
    // gone by then.
    std::function<PictureRef(int)> maker = screens_.makeInterstitialPicture;
    const int showcase = showcase_;
    std::shared_ptr<Alive> alive = alive_;
    work_.Post(
        [made, maker, showcase] {
          if (maker) *made = maker(showcase);
        },
        [this, made, alive] {
          // Tested through the captured copy before any member is used, since this may already
          // dangle.
          if (!alive->live) return;
          loading_ = false;
          // No picture: the load failed.
          if (!*made) return;
          picture_ = *made;
          if (OnAdLoaded) OnAdLoaded();
        });
  }

  bool IsLoaded() const override { return picture_ != nullptr; }

  void Show() override {
    if (!picture_ || !screens_.showInterstitial) return;
    // Emptied before the panel opens, so IsLoaded is false and a new load may start while the
    // picture is on screen.
    PictureRef shown = std::move(picture_);
    picture_.reset();
    std::shared_ptr<Alive> alive = alive_;
    screens_.showInterstitial(shown, [this, alive] {
      if (alive->live && OnAdClosed) OnAdClosed();
    });
  }

  void Destroy() override {
    alive_->live = false;
    picture_.reset();
  }

 private:
  // Shared with the callbacks in flight, so the flag can still be read after the ad is deleted.
  struct Alive {
    bool live = true;
  };
  Worker& work_;
  const ServiceScreens& screens_;
  int showcase_;
  std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
  PictureRef picture_;
  bool loading_ = false;
};

}  // namespace

HouseAds::HouseAds(MainThreadQueue& mainThread, Worker& work, const ServiceScreens& screens)
    : mainThread_(mainThread), work_(work), screens_(screens) {}

void HouseAds::Initialize(std::function<void(const AdapterStatusMap&)> onComplete) {
  AdapterStatusMap status;
  status[kAdapterName] = {AdapterState::Ready, "the game's own showcase"};
  if (onComplete) onComplete(status);
}

std::unique_ptr<Interstitial> HouseAds::CreateInterstitial(const std::string&) {
  // The first ad gets showcase 0, the second 1, and so on.
  return std::make_unique<HouseInterstitial>(work_, screens_, made_++);
}

void HouseAds::ExecuteInUpdate(std::function<void()> step) { mainThread_.Post(std::move(step)); }

}  // namespace velmora
