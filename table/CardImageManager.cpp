#include "table/CardImageManager.h"

namespace velmora {

CardImageManager* CardImageManager::instance = nullptr;

namespace {

// Entry index of a list, or no picture when the list is too short for it.
PictureRef EntryOrNone(const std::vector<PictureRef>& list, int index) {
  if (index < 0 || index >= int(list.size())) return nullptr;
  return list[size_t(index)];
}

// The face set a stored choice picks: 1..4 as they are, anything else the first.
int FaceSetOf(int faceListNumber) { return faceListNumber >= 1 && faceListNumber <= 4 ? faceListNumber : 0; }

}  // namespace

void CardImageManager::Start() { instance = this; }

void CardImageManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

PictureRef CardImageManager::GetCardWithIndex(int faceListNumber, int index) const {
  return faces ? faces(FaceSetOf(faceListNumber), index) : nullptr;
}

PictureRef CardImageManager::GetCoverWithIndex(int faceListNumber) const {
  return EntryOrNone(coverImages, FaceSetOf(faceListNumber));
}

PictureRef CardImageManager::GetCardBackWithIndex(int index) const { return EntryOrNone(cardBacks, index); }

}  // namespace velmora
