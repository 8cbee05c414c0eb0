#pragma once
// A preference store held in memory only, for tests and the headless driver.

#include <map>

#include "platform/PrefStore.h"

namespace velmora {

class MemoryPrefStore : public PrefStore {
 public:
  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  using PrefStore::GetInt;
  bool HasKey(const std::string& key) const override;
  void SetInt(const std::string& key, int32_t value) override;
  std::vector<std::pair<std::string, int32_t>> Entries() const override;

  // How many SetInt calls changed a value (what a disk store would have written).
  int WriteCount() const { return writeCount_; }

 private:
  std::map<std::string, int32_t, std::less<>> values_;
  int writeCount_ = 0;
};

}  // namespace velmora
