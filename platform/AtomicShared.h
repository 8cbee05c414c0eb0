#pragma once
// A shared pointer swapped atomically between threads. Where the standard
// library has no threads (a WebAssembly build, whose library also lacks the
// atomic shared pointer), a plain one does, as nothing can interleave.

#include <memory>

#include "platform/Lock.h"

#if !defined(VELMORA_NO_THREADS)
#include <atomic>
#endif

namespace velmora {

#if defined(VELMORA_NO_THREADS)
template <class T>
class AtomicShared {
 public:
  AtomicShared(std::shared_ptr<T> p) : p_(std::move(p)) {}
  std::shared_ptr<T> load() const { return p_; }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    if (p_ != expected) {
      expected = p_;
      return false;
    }
    p_ = std::move(desired);
    return true;
  }

 private:
  std::shared_ptr<T> p_;
};
#else
template <class T>
using AtomicShared = std::atomic<std::shared_ptr<T> >;
#endif

}  // namespace velmora
