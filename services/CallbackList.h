#pragma once
// A list of no-argument callbacks that subscribers join and leave from any
// thread: each change builds a new list and swaps it in by compare-and-swap,
// retrying when another change got there first, so none is lost.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/AtomicShared.h"

namespace velmora {

class CallbackList {
 public:
  // owner names the subscription for Remove.
  void Add(const void* owner, std::function<void()> fn);
  void Remove(const void* owner);
  // Tells every callback subscribed when the call began.
  void Invoke() const;
  size_t Size() const;

 private:
  using List = std::vector<std::pair<const void*, std::function<void()>>>;
  template <class Change>
  void Swap(Change change);
  AtomicShared<const List> list_{std::make_shared<const List>()};
};

}  // namespace velmora
