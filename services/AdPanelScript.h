#pragma once
// The house interstitial's panel: shows the picture over everything, and
// closes on its close button or the back key.

#include <functional>

#include "platform/Component.h"
#include "platform/Picture.h"
#include "screens/PanelAccess.h"

namespace velmora {

class Image;

class AdPanelScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  Image* picture = nullptr;

  void Update() override;
  void Show(PictureRef shown, std::function<void()> closed);
  void CloseBtn();

 private:
  std::function<void()> closed_;
};

}  // namespace velmora
