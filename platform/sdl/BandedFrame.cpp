#include "platform/sdl/BandedFrame.h"

#include <algorithm>

#include "platform/raster/Compose.h"

namespace velmora {

namespace {

// A texture's pixels, locked while the frame is composed.
struct LockedTexture {
  SDL_Texture* texture = nullptr;
  PixelPlane plane;
};

bool Lock(SDL_Texture* texture, LockedTexture& out) {
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0) return false;
  if (format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  out = {texture, {static_cast<uint8_t*>(pixels), pitch, w, h}};
  return true;
}

// A rectangle on whole pixels, as the software renderer truncates one.
PixelRect Truncated(const SDL_FRect& r) { return {int(r.x), int(r.y), int(r.w), int(r.h)}; }

// Whether the software renderer blends this untinted copy with its fast
// blitter: it does for a copy one to one, and for a stretched one that
// reaches past the target, which it stretches into a picture of its own
// first and then copies one to one.
bool TakesFastBlend(const PixelRect& to, const PixelPlane& from, const SDL_Surface* target) {
  const bool oneToOne = to.w == from.width && to.h == from.height;
  const bool pastEdges = to.x < 0 || to.y < 0 || to.x + to.w > target->w || to.y + to.h > target->h;
  return oneToOne || pastEdges;
}

// A stretched copy takes the nearest pixel only if the texture says so.
bool Nearest(SDL_Texture* texture) {
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  return SDL_GetTextureScaleMode(texture, &mode) == 0 && mode == SDL_ScaleModeNearest;
}

}  // namespace

void BandedFrame::AddClear(SDL_Color colour) { steps_.push_back({nullptr, {}, colour, false}); }

void BandedFrame::AddCopy(SDL_Texture* texture, const SDL_FRect& to, SDL_Color mod, bool blend) {
  steps_.push_back({texture, to, mod, blend});
}

bool BandedFrame::Compose(SDL_Renderer* renderer, SDL_Surface* target, TaskPool* pool) {
  if (!target || !target->pixels || SDL_MUSTLOCK(target)) return false;
  const Uint32 format = target->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
  std::vector<LockedTexture> locked;
  auto unlockAll = [&locked] {
    for (const LockedTexture& l : locked) SDL_UnlockTexture(l.texture);
  };
  for (const Step& s : steps_) {
    if (!s.texture) continue;
    if (std::any_of(locked.begin(), locked.end(), [&](const LockedTexture& l) { return l.texture == s.texture; }))
      continue;
    LockedTexture l;
    if (!Lock(s.texture, l)) {
      unlockAll();
      return false;
    }
    locked.push_back(l);
  }
  std::vector<ComposeStep> steps;
  steps.reserve(steps_.size());
  for (const Step& s : steps_) {
    ComposeStep c;
    c.to = Truncated(s.to);
    if (!s.texture) {
      c.to = {0, 0, target->w, target->h};
      c.fill = SDL_MapRGBA(target->format, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    } else {
      c.from = &std::find_if(locked.begin(), locked.end(), [&](const LockedTexture& l) {
                  return l.texture == s.texture;
                })->plane;
      c.r = s.colour.r;
      c.g = s.colour.g;
      c.b = s.colour.b;
      c.a = s.colour.a;
      c.blend = s.blend;
      c.shifted = TakesFastBlend(c.to, *c.from, target);
      const bool stretched = c.to.w != c.from->width || c.to.h != c.from->height;
      if (stretched && !Nearest(s.texture)) {
        unlockAll();
        return false;
      }
    }
    steps.push_back(c);
  }
  // Anything the renderer still has queued lands first.
  SDL_RenderFlush(renderer);
  const PixelPlane plane{static_cast<uint8_t*>(target->pixels), target->pitch, target->w, target->h};
  ComposeInBands(steps, plane, format == SDL_PIXELFORMAT_ARGB8888, pool);
  unlockAll();
  steps_.clear();
  holding_ = false;
  return true;
}

void BandedFrame::Release(SDL_Renderer* renderer) {
  holding_ = false;
  for (const Step& s : steps_) {
    if (!s.texture) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
      SDL_RenderClear(renderer);
      continue;
    }
    SDL_SetTextureColorMod(s.texture, s.colour.r, s.colour.g, s.colour.b);
    SDL_SetTextureAlphaMod(s.texture, s.colour.a);
    SDL_SetTextureBlendMode(s.texture, s.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer, s.texture, nullptr, &s.to);
  }
  steps_.clear();
}

}  // namespace velmora
