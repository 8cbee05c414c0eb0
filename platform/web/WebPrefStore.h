#pragma once
// The browser's preference store: the same "key=value" text as the desktop
// file, kept under one localStorage entry and rewritten whole on every
// change. Lines that cannot be read are dropped, every other value kept, and
// one line to the log says which; the original text is set aside first, and
// when no copy can be kept the store is left as it is and the values live in
// memory only, as the desktop file does.

#include <functional>
#include <map>
#include <string>

#include "platform/PrefStore.h"

namespace velmora {

class WebPrefStore : public PrefStore {
 public:
  using LogFn = std::function<void(const std::string&)>;
  using WriteFn = std::function<void(const std::string&)>;
  // Keeps a copy of a text that cannot all be read; where it went, or "".
  using AsideFn = std::function<std::string(const std::string&)>;

  // text: what localStorage held (empty when nothing was stored).
  WebPrefStore(const std::string& text, WriteFn write, LogFn log, AsideFn aside);

  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  using PrefStore::GetInt;
  bool HasKey(const std::string& key) const override;
  void SetInt(const std::string& key, int32_t value) override;
  std::vector<std::pair<std::string, int32_t>> Entries() const override;

  // The stored form of the values.
  std::string Text() const;

 private:
  void Load(const std::string& text);

  void Write() const;

  WriteFn write_;
  LogFn log_;
  AsideFn aside_;
  bool memoryOnly_ = false;  // the stored text could not be copied: never overwrite it
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace velmora
