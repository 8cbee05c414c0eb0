#pragma once
// Fresh memory faults in a page at a time on first touch: a screen-sized
// block (8 MB) costs milliseconds on the thread that first writes it. These
// touch such blocks once a page from a pool's threads instead, side by side.

#include <cstddef>

#include "platform/TaskPool.h"

namespace velmora {

// Touches each page of bytes at p, in bands over the pool.
void FaultIn(void* p, size_t bytes, TaskPool& pool);

// Routes SDL's allocations through ones that, while a pool is lent to the
// calling thread (see LentPool), fault big blocks in from it before SDL
// clears them. The same allocator underneath, so blocks SDL took before
// stay freeable; call it before other threads use SDL.
void FaultSdlBlocksInFromLentPools();

// Lends the pool to this thread's SDL allocations while it lives.
class LentPool {
 public:
  explicit LentPool(TaskPool* pool);
  ~LentPool();
  LentPool(const LentPool&) = delete;
  LentPool& operator=(const LentPool&) = delete;

 private:
  TaskPool* previous_;
};

}  // namespace velmora
