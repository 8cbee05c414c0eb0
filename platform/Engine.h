#pragma once
// The engine: the tree of screen objects under a canvas, the frame loop's
// steps, and the services handed to the game (device, store, audio, random).
// One frame: deliver input -> components' frame step -> due sequences ->
// tweens -> destroy what was destroyed. Drawing is the host's.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/MainThreadQueue.h"
#include "platform/Node.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"
#include "platform/Worker.h"

namespace velmora {

struct Services;
class SaveStore;

class Engine {
 public:
  Engine(Device& device, PrefStore& prefs, AudioDevice& audio, uint64_t seed);
  ~Engine();

  // The canvas: the root of every screen object; its rectangle is the
  // screen in canvas units.
  Node& Root() { return *root_; }
  // Reference resolution of the canvas scaler; the height is kept, unless
  // that would leave the canvas narrower than minWidth: then the width is
  // kept at minWidth and the canvas grows taller instead.
  void SetReferenceResolution(Vec2 r, float minWidth = 0);
  Vec2 ReferenceResolution() const { return reference_; }
  float CanvasScale() const { return canvasScale_; }
  // Re-fits the canvas to the device's screen size.
  void LayoutCanvas();

  // Runs the created/shown hooks of everything built so far.
  void Boot();
  // One frame of dt seconds.
  void Step(double dt);
  // Lets dt seconds of game time pass without a frame: no input, update,
  // sequence or tween runs. For a host that slept while nothing moved; it
  // stops short of the next due sequence (NextWakeTime), which the next
  // step then runs with a frame's time, as a tween it starts expects.
  void PassIdleTime(double dt);
  // Tells every shown component that the application went to the background
  // (true) or came back (false); a repeat of the current state does nothing.
  // In the background a step runs no frame: game time, sequences, tweens and
  // input all stand still, as on a phone whose app is not in front. Only the
  // background tasks run then.
  void ApplicationPause(bool paused);
  bool Paused() const { return paused_; }
  // Work that goes on while the game is in the background (a reminder due
  // after some time away): each paused step calls every task with its
  // seconds. The id returned removes the task again.
  using BackgroundTask = std::function<void(double seconds)>;
  int AddBackgroundTask(BackgroundTask task);
  void RemoveBackgroundTask(int id);
  // Layout that follows the canvas's size: each listener is called before the
  // component updates of the first frame step after it was added, and again
  // before those of every step whose canvas changed size since (a window
  // resized, the reference resolution switched), shown or not. The id returned
  // removes the listener again.
  using CanvasListener = std::function<void()>;
  int AddCanvasListener(CanvasListener listener);
  void RemoveCanvasListener(int id);
  // The earliest game time at which a sequence is due; infinity when none waits.
  double NextWakeTime() const { return scheduler_.NextWakeTime(); }

  double Time() const { return time_; }
  int64_t FrameCount() const { return frame_; }
  double DeltaTime() const { return dt_; }

  Device& GetDevice() { return device_; }
  PrefStore& Prefs() { return prefs_; }
  AudioDevice& Audio() { return audio_; }
  Random& Rand() { return random_; }
  Scheduler& Sequences() { return scheduler_; }
  Tweens& Tween() { return tweens_; }
  Input& Pointer() { return input_; }
  // Work done off the frame; the engine's own worker runs it at the next
  // frame unless the host hands it another (kept by the host).
  Worker& Jobs() { return *worker_; }
  void SetWorker(Worker* w) { worker_ = w ? w : &inlineWorker_; }
  // The engine's own worker, to give it a frame budget.
  InlineWorker& OwnWorker() { return inlineWorker_; }
  // Outside services (ads, game services, notifications); may be null.
  Services* GetServices() { return services_; }
  void SetServices(Services* s) { services_ = s; }
  // Where the game in progress is saved; may be null (nothing is saved).
  SaveStore* Saves() { return saves_; }
  void SetSaves(SaveStore* s) { saves_ = s; }
  // Steps posted from anywhere, run at the start of the next frame update.
  MainThreadQueue& MainThread() { return mainThread_; }

  // True while a tween runs: the next frame will look different. (A host also
  // wakes for the next due sequence, see NextWakeTime.)
  bool Busy() const { return tweens_.Active() || !mainThread_.Empty() || worker_->Pending(); }
  // True when the next step has work of its own however little time passes:
  // a component shown since the last step waits for its start, or a canvas
  // listener to be heard.
  bool StepPending() const { return startsPending_ || canvasListenerDue_; }

  // --- used by Node and Component ---
  void NodeActivated(Node& node);
  void NodeDeactivated(Node& node);
  void NodeDestroyed(Node& node);
  void ComponentAttached(Component& c);
  void ScheduleDestroy(Node& node);
  // The tree's order or membership changed: the next frame collects its
  // components again.
  void TreeChanged() { treeChanged_ = true; }
  bool Booted() const { return booted_; }

 private:
  const std::vector<Component*>& ShownComponents();
  void RunStarts();
  void RunUpdates();
  void RunBackgroundTasks(double dt);
  void AnnounceCanvasSize();
  void CollectComponents(Node& n, std::vector<Component*>& out);
  void FlushDestroyed();

  Device& device_;
  PrefStore& prefs_;
  AudioDevice& audio_;
  Random random_;
  Scheduler scheduler_;
  Tweens tweens_;
  Input input_;
  Services* services_ = nullptr;
  SaveStore* saves_ = nullptr;
  MainThreadQueue mainThread_;
  InlineWorker inlineWorker_;
  Worker* worker_ = &inlineWorker_;
  std::unique_ptr<Node> root_;
  Vec2 reference_{720, 1280};
  float minCanvasWidth_ = 0;
  float canvasScale_ = 1;
  double time_ = 0;
  double dt_ = 0;
  int64_t frame_ = 0;
  bool booted_ = false;
  bool paused_ = false;
  std::vector<std::pair<int, BackgroundTask>> backgroundTasks_;
  int nextTaskId_ = 1;
  struct CanvasListenerEntry {
    int id;
    CanvasListener listener;
    bool heard = false;
  };
  std::vector<CanvasListenerEntry> canvasListeners_;
  int nextCanvasListenerId_ = 1;
  // The canvas size the listeners last heard of; a new listener is due too.
  Vec2 announcedCanvas_{};
  bool canvasListenerDue_ = false;
  std::vector<Node*> pendingDestroy_;
  std::vector<Component*> scratch_;
  // The shown components in tree order, kept while the tree stands still:
  // a frame of a dragged card walks no tree.
  std::vector<Component*> shown_;
  bool treeChanged_ = true;
  // Some component was shown since the last frame's starts ran.
  bool startsPending_ = false;
};

}  // namespace velmora
