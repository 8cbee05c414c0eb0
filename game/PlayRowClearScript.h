#pragma once
// The row-cleared flash: runs its frames twice, then hides its object.

#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace velmora {

class PlayRowClearScript : public Component {
 public:
  std::vector<PictureRef> rowImages;
  int currInd = 0;

  void OnEnable() override;
  Sequence PlayAnimation();
  void SetFace(int last);
};

}  // namespace velmora
