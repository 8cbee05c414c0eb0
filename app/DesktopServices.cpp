/*
 * Sets up the services of the windowed game and registers them with the engine as one table of
 * pointers to its own members. Reminders and the score book both write to the device's log, so the
 * device has to outlive this object.
 */
#include "app/DesktopServices.h"

#include "platform/Device.h"
#include "platform/Engine.h"

namespace velmora {

DesktopServices::DesktopServices(Engine& engine, Device& device, const std::string& prefsPath)
    : engine_(engine),
      notifications_([&device](const std::string& line) { device.Log(line); }),
      games_(LocalScoreBook::PathBeside(prefsPath), services_.screens,
             [&device](const std::string& line) { device.Log(line); }),
      ads_(engine.MainThread(), engine.Jobs(), services_.screens) {
  services_.ads = &ads_;
  services_.games = &games_;
  services_.notifications = &notifications_;
  services_.clock = &clock_;
  engine.SetServices(&services_);
  // The reminder falls due while the game stands still in the background.
  pollTask_ = engine.AddBackgroundTask([this](double) { notifications_.Poll(); });
}

DesktopServices::~DesktopServices() {
  engine_.RemoveBackgroundTask(pollTask_);
  // Clears the engine's table only while it is still this one.
  if (engine_.GetServices() == &services_) engine_.SetServices(nullptr);
}

}  // namespace velmora
