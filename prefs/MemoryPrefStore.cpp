/*
 * Keeps the values in a sorted map that lives and dies with the object.
 */
#include "prefs/MemoryPrefStore.h"

namespace velmora {

int32_t MemoryPrefStore::GetInt(const std::string& key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool MemoryPrefStore::HasKey(const std::string& key) const { return values_.contains(key); }

void MemoryPrefStore::SetInt(const std::string& key, int32_t value) {
  if (!IsStorableKey(key)) return;
  // A new key counts as a change even when its value is 0; setting 5 over a stored 5 returns
  // uncounted.
  const auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    if (it->second == value) return;
    it->second = value;
  }
  ++writeCount_;
}

std::vector<std::pair<std::string, int32_t>> MemoryPrefStore::Entries() const {
  return {values_.begin(), values_.end()};
}

}  // namespace velmora
