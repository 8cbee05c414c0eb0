#include "platform/sdl/PageFaults.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace velmora {

namespace {

constexpr size_t kPage = 4096;
// Below this a block is not worth the pool's threads.
constexpr size_t kBigBlock = size_t{1} << 20;

thread_local TaskPool* lent = nullptr;

void* FaultedIn(void* p, size_t bytes) {
  if (p && lent && bytes >= kBigBlock) FaultIn(p, bytes, *lent);
  return p;
}

void* Malloc(size_t size) { return FaultedIn(std::malloc(size), size); }
void* Calloc(size_t n, size_t size) { return std::calloc(n, size); }  // already zero: nothing touches it
void* Realloc(void* p, size_t size) { return std::realloc(p, size); }

}  // namespace

void FaultIn(void* p, size_t bytes, TaskPool& pool) {
  auto* first = static_cast<volatile uint8_t*>(p);
  // Whole pages from the first aligned one; the partial one before it is the
  // block's header's, already touched.
  const size_t skip = (kPage - reinterpret_cast<uintptr_t>(p) % kPage) % kPage;
  if (bytes <= skip) return;
  constexpr size_t kBandPages = 64;
  const size_t pages = (bytes - skip + kPage - 1) / kPage;
  const int bands = int(std::min<size_t>(pages / kBandPages, size_t(4 * pool.Threads())));
  if (bands < 2) return;
  ForEachIndex(&pool, bands, [&](int b) {
    for (size_t i = pages * size_t(b) / size_t(bands), end = pages * size_t(b + 1) / size_t(bands); i < end; ++i)
      first[skip + i * kPage] = 0;
  });
}

void FaultSdlBlocksInFromLentPools() { SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, std::free); }

LentPool::LentPool(TaskPool* pool) : previous_(lent) { lent = pool; }
LentPool::~LentPool() { lent = previous_; }

}  // namespace velmora
