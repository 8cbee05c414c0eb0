#pragma once
// Typed access to the preference store through the key table, with the
// counter and toggle patterns the game's writers share.

#include <cstdint>

#include "platform/PrefStore.h"
#include "prefs/Keys.h"

namespace velmora {

class Prefs {
 public:
  explicit Prefs(PrefStore& store) : store_(store) {}

  // The stored value, or the key's table default when absent.
  int32_t Get(Key key) const;
  // The stored value, or otherDefault when absent (for readers with their own default).
  int32_t Get(Key key, int32_t otherDefault) const;
  bool Has(Key key) const;
  void Set(Key key, int32_t value);
  // Stores 0 when the value read (with the table default) is exactly 1, else 1;
  // returns the stored value.
  int32_t Toggle(Key key);
  // Reads with the table default, adds delta (stopping at the int32 limits),
  // stores and returns the sum.
  int32_t Add(Key key, int32_t delta);
  // A new run: the run's score, level, gifts and shuffles back to their table defaults.
  void StartRun();
  // As Add, but the sum stays in memory until the store's next write or
  // Flush (see PrefStore::SetIntLater).
  int32_t AddLater(Key key, int32_t delta);
  void Flush() { store_.Flush(); }

  PrefStore& Store() { return store_; }

 private:
  // The stored value (with the table default) plus delta.
  int32_t Sum(Key key, int32_t delta) const;

  PrefStore& store_;
};

}  // namespace velmora
