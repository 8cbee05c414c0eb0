#pragma once
// A whole frame's fills and copies held back, in order, instead of being
// queued on a software renderer one by one; then either composed straight
// into the renderer's target memory in bands over a pool, to the pixels the
// renderer would make on one thread, or handed to the renderer as they came.

#include <SDL.h>

#include <vector>

#include "platform/TaskPool.h"

namespace velmora {

class BandedFrame {
 public:
  // Starts holding a frame's steps back.
  void Begin() {
    steps_.clear();
    holding_ = true;
  }
  bool Holding() const { return holding_; }
  // A fill of the whole target.
  void AddClear(SDL_Color colour);
  // A copy as SDL_RenderCopyF would make it with the texture's modulation
  // and blend mode set to these.
  void AddCopy(SDL_Texture* texture, const SDL_FRect& to, SDL_Color mod, bool blend);
  // Draws what was held into target, the renderer's own surface, in bands
  // over the pool; false (nothing drawn, still holding) when the target or
  // a texture is not plain memory of a format composed here, or a stretched
  // copy's texture is smoothed.
  bool Compose(SDL_Renderer* renderer, SDL_Surface* target, TaskPool* pool);
  // Queues what was held on the renderer, in order, and stops holding.
  void Release(SDL_Renderer* renderer);

 private:
  struct Step {
    SDL_Texture* texture = nullptr;  // null: a clear
    SDL_FRect to{};
    SDL_Color colour{};
    bool blend = true;
  };
  std::vector<Step> steps_;
  bool holding_ = false;
};

}  // namespace velmora
