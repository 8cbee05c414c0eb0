#pragma once
// The how-to-play carousel: five pages of an illustration and a caption.

#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"
#include "screens/PanelAccess.h"

namespace velmora {

class Image;
class Node;

class HowToScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  static constexpr int kPageCount = 5;

  Image* graphImg = nullptr;
  Image* txtImg = nullptr;
  // Current page, 0 .. kPageCount - 1.
  int index = 0;
  std::vector<PictureRef> graphImages;
  std::vector<PictureRef> txtImages;
  Node* prevBtn = nullptr;
  Node* nextBtn = nullptr;
  Node* doneBtn = nullptr;

  // Every showing starts at page 0.
  void OnEnable() override;
  // Moves by i pages: -1 previous, 1 next.
  void BtnFn(int i);
  // Puts the current page's pictures up, at their natural size, and sets the buttons.
  void SetImages();
  // Previous hidden on the first page; done in place of next on the last.
  void SetButtons();
  // Hides the panel and resumes the game (close code 4).
  void DoneFn();
};

}  // namespace velmora
