/*
 * Sends log lines and links to the page as pointer and length, logging through the base device
 * first.
 */
#include "platform/web/WebDevice.h"

#include "platform/web/JsImports.h"

namespace velmora {

void WebDevice::Log(const std::string& line) {
  BasicDevice::Log(line);
  velmora_js_log(line.data(), int(line.size()), 1);
}

void WebDevice::LaunchLink(const std::string& url) { velmora_js_open_link(url.data(), int(url.size())); }

}  // namespace velmora
