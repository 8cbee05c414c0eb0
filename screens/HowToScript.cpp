/*
 * Pages through two parallel picture lists with one shared index. Enabling resets the index to 0,
 * each button step adds to it, and both paths redraw the images and then the buttons from it. No
 * step is clamped here: the range is kept by hiding the button that would step past either end.
 */
#include "screens/HowToScript.h"

#include "game/Codes.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "screens/PanelAccess.h"

namespace velmora {

namespace {

constexpr int kHowToCloseCode = Code(CloseCode::HowTo);

// A page beyond the scene's lists leaves the image as it was.
void PutPage(Image* img, const std::vector<PictureRef>& pages, int index) {
  if (!img || index < 0 || index >= int(pages.size())) return;
  img->picture = pages[index];
  img->SetNativeSize();
}

void SetShown(Node* n, bool shown) {
  if (n) n->SetActive(shown);
}

}  // namespace

void HowToScript::OnEnable() {
  index = 0;
  SetImages();
}

void HowToScript::BtnFn(int i) {
  access.PlayClick();
  index += i;
  SetImages();
}

void HowToScript::SetImages() {
  PutPage(graphImg, graphImages, index);
  PutPage(txtImg, txtImages, index);
  SetButtons();
}

void HowToScript::SetButtons() {
  // The middle-page state is set first, so the end pages only state their difference: index 4
  // swaps next for done, index 0 hides previous.
  SetShown(prevBtn, true);
  SetShown(nextBtn, true);
  SetShown(doneBtn, false);
  if (index == kPageCount - 1) {
    SetShown(nextBtn, false);
    SetShown(doneBtn, true);
  } else if (index == 0) {
    SetShown(prevBtn, false);
  }
}

void HowToScript::DoneFn() {
  access.PlayClick();
  access.CloseThroughGamePanel(kHowToCloseCode);
}

}  // namespace velmora
