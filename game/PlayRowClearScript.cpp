/*
 * Steps an image through its frames in a timed sequence started each time the object is enabled,
 * and deactivates the object at the end. ShowOver only places and labels the flash, so it is
 * called before the object is made active.
 */
#include "game/PlayRowClearScript.h"

#include "game/Timings.h"
#include "platform/Node.h"
#include "platform/Ui.h"

#include <string>

namespace velmora {

void PlayRowClearScript::OnEnable() { StartSequence(PlayAnimation(), "RowFlash"); }

Sequence PlayRowClearScript::PlayAnimation() {
  const int frames = int(rowImages.size());
  currInd = 0;
  int cycles = 0;
  SetFace(cycles);
  if (frames == 0) {
    // Nothing to show: the flash ends where it would end after its frames.
    GetNode().SetActive(false);
    co_return;
  }
  co_await Wait(timings::kRowFlashFrame);
  for (;;) {
    // With three frames the pictures run 0 1 2 0 1 2; the next step wraps to 0 and makes cycles 2,
    // at which SetFace hides the object and the sequence ends.
    if (++currInd >= frames) {
      currInd = 0;
      ++cycles;
    }
    SetFace(cycles);
    if (cycles >= 2) co_return;
    co_await Wait(timings::kRowFlashFrame);
  }
}

void PlayRowClearScript::ShowOver(int clearedRow, int amount, float rowY) {
  row = clearedRow;
  Node& node = GetNode();
  const Vec3 at = node.LocalPosition();
  node.SetLocalPosition({at.x, rowY, at.z});
  if (amountText) amountText->text = "+" + std::to_string(amount);
}

void PlayRowClearScript::SetFace(int last) {
  // The range check also covers an empty frame list, where currInd is 0.
  if (currInd >= 0 && currInd < int(rowImages.size()))
    if (auto* image = GetNode().GetComponent<Image>()) image->picture = rowImages[size_t(currInd)];
  if (last == 2) GetNode().SetActive(false);
}

}  // namespace velmora
