/*
 * Translates orientations to and from names, and keeps the log lines and links of a BasicDevice
 * until the host takes them. A link is recorded and launched only once IsAllowedLink accepts it.
 */
#include "platform/Device.h"

#include <cstdio>

namespace velmora {

namespace {
struct OrientationNameEntry {
  DeviceOrientation o;
  const char* name;
};
constexpr OrientationNameEntry kNames[] = {
    {DeviceOrientation::Portrait, "portrait"},         {DeviceOrientation::PortraitUpsideDown, "portrait-upside-down"},
    {DeviceOrientation::LandscapeLeft, "landscape-left"}, {DeviceOrientation::LandscapeRight, "landscape-right"},
    {DeviceOrientation::FaceUp, "face-up"},            {DeviceOrientation::FaceDown, "face-down"},
    {DeviceOrientation::Unknown, "unknown"},
};
}  // namespace

const char* OrientationName(DeviceOrientation o) {
  for (const auto& e : kNames)
    if (e.o == o) return e.name;
  return "unknown";
}

bool ParseOrientation(const std::string& s, DeviceOrientation& out) {
  // Case counts, and out keeps its old value when no name matches.
  for (const auto& e : kNames) {
    if (s == e.name) {
      out = e.o;
      return true;
    }
  }
  return false;
}

bool IsAllowedLink(const std::string& url) {
  const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
  const bool mail = url.rfind("mailto:", 0) == 0 && url.size() > 7;
  if (!https && !mail) return false;
  // Read as unsigned, bytes from 0x80 up pass; as negative chars they would fail the first test.
  for (unsigned char ch : url)
    if (ch <= 0x20 || ch == 0x7f) return false;
  return true;
}

void BasicDevice::OpenLink(const std::string& url) {
  if (!IsAllowedLink(url)) {
    Log("Refused to open a link that is not https: or mailto:");
    return;
  }
  links_.push_back(url);
  LaunchLink(url);
}

void BasicDevice::Log(const std::string& line) {
  log_.push_back(line);
  if (echoLog) std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> BasicDevice::TakeLog() {
  std::vector<std::string> out;
  out.swap(log_);
  return out;
}

std::vector<std::string> BasicDevice::TakeLinks() {
  std::vector<std::string> out;
  out.swap(links_);
  return out;
}

}  // namespace velmora
