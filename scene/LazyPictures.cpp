#include "scene/LazyPictures.h"

#include <algorithm>

namespace velmora {

LazyPictures::LazyPictures(int count, Maker make) : make_(std::move(make)), made_(size_t(std::max(count, 0))) {}

PictureRef LazyPictures::Get(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  // Made under the lock, so two threads asking at once get one picture.
  LockGuard<Mutex> lock(mutex_);
  PictureRef& picture = made_[size_t(i)];
  if (!picture) picture = make_(i);
  return picture;
}

int LazyPictures::MadeCount(int first, int count) const {
  LockGuard<Mutex> lock(mutex_);
  int made = 0;
  for (int i = std::max(first, 0); i < std::min(first + count, Count()); ++i) made += made_[size_t(i)] ? 1 : 0;
  return made;
}

}  // namespace velmora
