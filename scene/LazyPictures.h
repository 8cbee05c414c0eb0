#pragma once
// A numbered run of pictures, each made the first time it is asked for and
// then kept: for art a start may never show. Safe to ask from any thread (the
// house interstitial is made away from the frame).

#include <functional>
#include <vector>

#include "platform/Lock.h"
#include "platform/Picture.h"

namespace velmora {

class LazyPictures {
 public:
  using Maker = std::function<PictureRef(int index)>;
  LazyPictures(int count, Maker make);

  // Picture i, the same every time; no picture outside 0..Count()-1.
  PictureRef Get(int i) const;
  int Count() const { return int(made_.size()); }
  // How many of pictures first .. first+count-1 have been made so far.
  int MadeCount(int first, int count) const;

 private:
  Maker make_;
  mutable Mutex mutex_;
  mutable std::vector<PictureRef> made_;
};

}  // namespace velmora
