#include "prefs/Prefs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace velmora {
namespace {

// The key names as strings, built once, so the per-frame and per-second
// accesses hand the store a ready string instead of building one each call.
const std::string& StoredName(Key key) {
  static const std::array<std::string, kKeyCount> names = [] {
    std::array<std::string, kKeyCount> out;
    for (const KeyInfo& info : AllKeys()) out[static_cast<std::size_t>(info.key)] = info.name;
    return out;
  }();
  return names[static_cast<std::size_t>(key)];
}

int32_t TableDefault(Key key) { return AllKeys()[static_cast<std::size_t>(key)].defaultValue; }

}  // namespace

int32_t Prefs::Get(Key key) const { return Get(key, TableDefault(key)); }

int32_t Prefs::Get(Key key, int32_t otherDefault) const {
  return store_.GetInt(StoredName(key), otherDefault);
}

bool Prefs::Has(Key key) const { return store_.HasKey(StoredName(key)); }

void Prefs::Set(Key key, int32_t value) { store_.SetInt(StoredName(key), value); }

void Prefs::StartRun() {
  for (Key key : {Key::CurrScore, Key::CurrLevel, Key::PresentCount, Key::ShuffleCount}) Set(key, TableDefault(key));
}

int32_t Prefs::Toggle(Key key) {
  const int32_t next = Get(key) == 1 ? 0 : 1;
  Set(key, next);
  return next;
}

int32_t Prefs::Add(Key key, int32_t delta) {
  const int32_t sum = Sum(key, delta);
  Set(key, sum);
  return sum;
}

int32_t Prefs::AddLater(Key key, int32_t delta) {
  const int32_t sum = Sum(key, delta);
  store_.SetIntLater(StoredName(key), sum);
  return sum;
}

int32_t Prefs::Sum(Key key, int32_t delta) const {
  // A counter stops at the limit: a wrapped one would show a total below zero.
  const int64_t sum = int64_t(Get(key)) + delta;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace velmora
