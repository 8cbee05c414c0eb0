#pragma once
// The saved game in the page's localStorage, under a key beside the
// preferences', replaced whole at each save as the desktop replaces its file.
// A text that cannot be used is set aside under a key of its own.

#include <functional>
#include <string>

#include "platform/SaveStore.h"

namespace velmora {

class WebSaveStore : public SaveStore {
 public:
  using LogFn = std::function<void(const std::string&)>;
  static constexpr const char* kKey = "velmora.save";

  explicit WebSaveStore(LogFn log) : log_(std::move(log)) {}

  std::optional<std::string> Load() override;
  void Save(std::string_view text) override;
  void Clear() override;
  void SetAside(const std::string& why) override;

 private:
  void Log(const std::string& line) const;
  LogFn log_;
  bool failing_ = false;  // the last save was refused, so a repeat stays quiet
};

}  // namespace velmora
