#pragma once
// The persistent preference store: a map from key to 32-bit integer that
// survives restarts. The game asks exactly these four things of it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// A key is 1 to 64 ASCII letters, digits or underscores; a store refuses any other.
constexpr std::size_t kMaxPrefKeyLength = 64;
constexpr bool IsStorableKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxPrefKeyLength) return false;
  for (const char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  // The stored value, or defaultValue when the key is absent.
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue) const = 0;
  // The stored value, or 0 when the key is absent.
  int32_t GetInt(const std::string& key) const { return GetInt(key, 0); }
  virtual bool HasKey(const std::string& key) const = 0;
  // Stores value under key, creating the key if needed. Storing the value a
  // key already holds changes nothing (and writes nothing to disk). A key that
  // is not IsStorableKey is refused: nothing is stored.
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  // Stores value in memory only, for a value that changes too often to be
  // written each time: it reaches the disk with the next write of any key,
  // or at Flush. A store without a disk keeps it as SetInt does.
  virtual void SetIntLater(const std::string& key, int32_t value) { SetInt(key, value); }
  // Writes the values SetIntLater left in memory only, if any.
  virtual void Flush() {}

  // Every key present with its value, sorted by key; for dumps and tests.
  virtual std::vector<std::pair<std::string, int32_t>> Entries() const = 0;
};

}  // namespace velmora
