#pragma once
// Scratch storage kept per thread between calls.

namespace velmora::raster {

// This thread's T, made on first use and kept until the thread ends. The
// browser build runs on one thread and has no thread-local destructors, so
// there it is one T for the program.
template <class T>
T& ThreadScratch() {
#if defined(__wasm__)
  static T value;
#else
  thread_local T value;
#endif
  return value;
}

}  // namespace velmora::raster
