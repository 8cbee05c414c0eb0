#pragma once
// The home screen's buttons: play, help, the store page, terms and privacy.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "screens/PanelAccess.h"

namespace velmora {

struct AppSettings;

class HomeScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  // The links come from here; the scene hands its settings over with UseSettings.
  const AppSettings* settings;
  // [0] the terms-of-service link, [1] the privacy-policy link; filled at construction.
  std::vector<std::string> url;

  HomeScript();
  // Takes the links from s (kept by reference: s must outlive the component).
  void UseSettings(const AppSettings& s);
  // Clicks for every code; 0 play (resets the run and shows the game panel),
  // 2 help over the home screen, 3 the store page.
  void BtnListsner(int i);
  // Open the terms and privacy links, without a click.
  void TermBtn();
  void PPBtn();

 private:
  void FillLinks();
  void OpenLink(const std::string& link);
};

}  // namespace velmora
