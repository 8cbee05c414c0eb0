#pragma once
// A mutex for state that other threads may touch. Where the standard library
// has no threads (a WebAssembly build), nothing else can run at the same
// time, so the lock does nothing.

#include <cstddef>  // brings in the library's configuration

#if defined(_LIBCPP_HAS_NO_THREADS)
#define VELMORA_NO_THREADS 1
#else
#include <mutex>
#endif

namespace velmora {

#if defined(VELMORA_NO_THREADS)
class Mutex {
 public:
  void lock() {}
  void unlock() {}
};
template <class M>
class LockGuard {
 public:
  explicit LockGuard(M&) {}
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;
};
#else
using Mutex = std::mutex;
template <class M>
using LockGuard = std::lock_guard<M>;
#endif

}  // namespace velmora
