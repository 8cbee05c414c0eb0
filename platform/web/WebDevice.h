#pragma once
// The browser as the device: the canvas' pixel size and shape, links opened
// by the page, log lines to the console.

#include "platform/Device.h"

namespace velmora {

class WebDevice : public BasicDevice {
 public:
  // Also to the console, as a warning: these lines tell of something amiss.
  void Log(const std::string& line) override;

 protected:
  void LaunchLink(const std::string& url) override;
};

}  // namespace velmora
