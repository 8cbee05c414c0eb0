#pragma once
// The desktop device: links open in the user's browser or mail program.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/Device.h"

namespace velmora {

// A BasicDevice that hands allowed links to xdg-open. The opener runs as a
// child process, started without a shell, and is collected without waiting
// by ReapLinkOpeners, which the window loop calls once a frame.
class SdlDevice : public BasicDevice {
 public:
  SdlDevice() = default;
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  // Collects openers that have exited, logging any that failed; never blocks.
  void ReapLinkOpeners();
  // Openers started and not yet collected.
  int RunningLinkOpeners() const { return static_cast<int>(openers_.size()); }

 protected:
  void LaunchLink(const std::string& url) override;

 private:
  std::vector<pid_t> openers_;
};

}  // namespace velmora
