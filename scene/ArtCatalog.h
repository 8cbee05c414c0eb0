#pragma once
// Every picture of the scene by name, made once at start-up, but for the
// card faces and the table backgrounds, made as they are first shown. A name
// the catalog does not hold gives a loud placeholder and is remembered, so a
// test can require that the scene asks only for pictures that exist.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "scene/CardArt.h"
#include "scene/LazyPictures.h"
#include "scene/UiArt.h"

namespace velmora {

class ArtCatalog {
 public:
  static ArtCatalog Make();

  PictureRef Get(const std::string& name) const;
  bool Has(const std::string& name) const { return pictures_.count(name) > 0; }
  void Add(PictureRef picture);
  // Pictures prefix0 .. prefix(count-1).
  std::vector<PictureRef> Series(const std::string& prefix, int count) const;
  // A panel picture drawn for the given size.
  PictureRef Panel(float w, float h) const;

  const CardArt& Cards() const { return cards_; }
  // Table background i ("bg/<i>"), made when first asked for; no picture
  // outside 0..BackgroundCount()-1. Shared by the copies of the catalog.
  PictureRef Background(int i) const { return backgrounds_->Get(i); }
  int BackgroundCount() const { return backgrounds_->Count(); }
  const LazyPictures& Backgrounds() const { return *backgrounds_; }
  std::vector<PictureRef> backgroundSwatches;
  std::vector<PictureRef> flashFrames;
  std::vector<PictureRef> howToImages;
  std::vector<PictureRef> howToCaptions;

  // Names asked for that the catalog did not hold.
  const std::vector<std::string>& Missing() const { return missing_; }

 private:
  CardArt cards_;
  std::shared_ptr<const LazyPictures> backgrounds_ =
      std::make_shared<LazyPictures>(kBackgroundCount, MakeTableBackground);
  std::map<std::string, PictureRef> pictures_;
  mutable std::vector<std::string> missing_;
  mutable std::map<std::string, PictureRef> panels_;
};

}  // namespace velmora
