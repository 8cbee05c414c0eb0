#pragma once
// What the game asks of the device it runs on.

#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace velmora {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

const char* OrientationName(DeviceOrientation o);
bool ParseOrientation(const std::string& s, DeviceOrientation& out);

class Device {
 public:
  virtual ~Device() = default;
  // Screen size in pixels.
  virtual Vec2 ScreenSize() const = 0;
  virtual DeviceOrientation Orientation() const = 0;
  // Which orientations the screen may turn to by itself.
  virtual void SetAutorotation(bool portrait, bool landscapeLeft, bool landscapeRight) = 0;
  virtual void SetAutoRotationMode() = 0;
  // The phone platform check: whether the back key and its handlers apply.
  virtual bool IsPhonePlatform() const = 0;
  // Whether the back key is held down in this frame.
  virtual bool BackKeyHeld() const = 0;
  // Hands a link to the browser, store or mail application.
  virtual void OpenLink(const std::string& url) = 0;
  virtual void Quit() = 0;
  virtual void Log(const std::string& line) = 0;
  // Whether the game covers the whole screen: a desktop window's full-screen
  // mode, which the host applies; a phone is always full screen.
  virtual void SetFullScreen(bool on) = 0;
  virtual bool FullScreen() const = 0;
};

// Only https: and mailto: links leave the game, and only without control or
// space characters (which no valid link holds).
bool IsAllowedLink(const std::string& url);

// The state both hosts share: what they report and what the game asked for.
class BasicDevice : public Device {
 public:
  Vec2 ScreenSize() const override { return screen_; }
  DeviceOrientation Orientation() const override { return orientation_; }
  void SetAutorotation(bool p, bool l, bool r) override {
    allowPortrait = p;
    allowLandscapeLeft = l;
    allowLandscapeRight = r;
  }
  void SetAutoRotationMode() override { autoRotation = true; }
  bool IsPhonePlatform() const override { return true; }
  bool BackKeyHeld() const override { return backHeld_; }
  void OpenLink(const std::string& url) override;
  void Quit() override { quitRequested = true; }
  void Log(const std::string& line) override;
  void SetFullScreen(bool on) override { fullScreen_ = on; }
  bool FullScreen() const override { return fullScreen_; }

  void SetScreen(Vec2 s) { screen_ = s; }
  void SetOrientation(DeviceOrientation o) { orientation_ = o; }
  void SetBackHeld(bool b) { backHeld_ = b; }
  // Lines logged and links opened since the last call.
  std::vector<std::string> TakeLog();
  std::vector<std::string> TakeLinks();

  bool allowPortrait = true, allowLandscapeLeft = true, allowLandscapeRight = true;
  bool autoRotation = false;
  bool quitRequested = false;
  bool echoLog = false;  // also print log lines to stderr

 protected:
  // Opens an allowed link for real; the headless host only records it.
  virtual void LaunchLink(const std::string& url) {}

 private:
  Vec2 screen_{720, 1280};
  DeviceOrientation orientation_ = DeviceOrientation::Portrait;
  bool backHeld_ = false;
  bool fullScreen_ = false;
  std::vector<std::string> log_, links_;
};

}  // namespace velmora
