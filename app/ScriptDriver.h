#pragma once
// Runs a text script against the headless game: one command a line, "#"
// starts a comment. Pointer commands are delivered and then one frame runs.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Damage.h"
#include "platform/Geometry.h"
#include "scene/SceneBuilder.h"

namespace velmora {

class Engine;
class BasicDevice;
class HeadlessAudio;
class HeadlessHost;
class HeadlessServices;
class Card;
class Node;

// The words of a script line, without its comment.
std::vector<std::string> Words(const std::string& line);

class ScriptDriver {
 public:
  // Writes the screen as a PNG; false with a message when it cannot.
  using ShotFn = std::function<bool(const std::string& path, std::string& error)>;

  ScriptDriver(Engine& engine, BasicDevice& device, HeadlessAudio& audio, Scene& scene, std::ostream& out,
               ShotFn shot);

  // Status of a script run: 0 done, 1 a command could not be carried out,
  // 2 a line is not a valid command. `error` names the line. kRestart: the
  // script asked for a restart; the caller starts the game again and hands
  // the rest of the script to a new driver (see StartAtLine).
  static constexpr int kRestart = -1;
  int Run(std::istream& in, std::string& error);
  // Numbers lines on from those a driver before this one read.
  void StartAtLine(int lines) { lines_ = lines; }
  int LinesRead() const { return lines_; }
  // The scripted services the service and clock commands steer.
  void SetServices(HeadlessServices* services) { services_ = services; }

 private:
  struct Failure {
    int status;
    std::string message;
  };
  void Execute(const std::vector<std::string>& words);
  Vec2 ScreenToWorld(float x, float y) const;
  Vec2 TargetPoint(const std::vector<std::string>& words, size_t& at, bool tapPoint);
  Card& TargetCard(const std::vector<std::string>& words, size_t& at);
  Vec2 CardPoint(const Card& card, bool tapPoint) const;
  Node& ClickTarget(const std::string& name);
  void Drag(const std::vector<std::string>& words);
  void RequireForeground() const;
  void Pointer(char kind, Vec2 p);
  void Key(const std::string& name);
  void Dump();
  void Service(const std::vector<std::string>& words);
  void Clock(const std::vector<std::string>& words);

  Engine& engine_;
  BasicDevice& device_;
  HeadlessAudio& audio_;
  Scene& scene_;
  std::ostream& out_;
  ShotFn shot_;
  int lines_ = 0;
  // The frames' damage, tracked as the window tracks it.
  DamageTracker damage_;
  HeadlessServices* services_ = nullptr;
};

}  // namespace velmora
