#pragma once
// The row-cleared flash: runs its frames twice, then hides its object.

#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace velmora {

class Text;

class PlayRowClearScript : public Component {
 public:
  std::vector<PictureRef> rowImages;
  int currInd = 0;
  // The bonus written over the streak ("+500"), set in the scene.
  Text* amountText = nullptr;
  // The row the flash was last placed over, or -1.
  int row = -1;

  void OnEnable() override;
  Sequence PlayAnimation();
  void SetFace(int last);
  // Places the flash over `row`, whose cards sit at height `rowY` in the
  // flash's parent, and writes the bonus it brought.
  void ShowOver(int row, int amount, float rowY);
};

}  // namespace velmora
