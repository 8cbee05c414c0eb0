/*
 * Keeps the callbacks in an immutable list behind an atomic pointer. Changes edit a copy, while
 * Invoke walks the snapshot it loaded, so a callback may add or remove entries during the walk.
 */
#include "services/CallbackList.h"

#include <algorithm>

namespace velmora {

template <class Change>
void CallbackList::Swap(Change change) {
  std::shared_ptr<const List> old = list_.load();
  for (;;) {
    auto next = std::make_shared<List>(*old);
    change(*next);
    if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
  }
}

void CallbackList::Add(const void* owner, std::function<void()> fn) {
  // fn is copied, not moved, because Swap runs this again after a failed exchange.
  Swap([&](List& l) { l.emplace_back(owner, fn); });
}

void CallbackList::Remove(const void* owner) {
  Swap([owner](List& l) { std::erase_if(l, [owner](const auto& e) { return e.first == owner; }); });
}

void CallbackList::Invoke() const {
  const std::shared_ptr<const List> now = list_.load();
  for (const auto& entry : *now) entry.second();
}

size_t CallbackList::Size() const { return list_.load()->size(); }

}  // namespace velmora
