/*
 * Runs the node tree: it sizes the canvas to the screen, wakes and starts components, and advances
 * time step by step. Boot activates the tree once; after that each Step delivers input, runs
 * starts, pending work, updates, scheduled resumes and tweens, and frees destroyed nodes last.
 * Components are called through lists gathered beforehand, because a callback may change the tree,
 * and their flags are checked again just before each call. While paused, a step runs only the
 * background tasks, and the clock stands still.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <functional>

namespace velmora {

Engine::Engine(Device& device, PrefStore& prefs, AudioDevice& audio, uint64_t seed)
    : device_(device), prefs_(prefs), audio_(audio), random_(seed) {
  root_ = std::make_unique<Node>(*this, "Canvas");
  LayoutCanvas();
}

Engine::~Engine() {
  // Components may reach the engine while they are torn down.
  root_.reset();
}

void Engine::SetReferenceResolution(Vec2 r, float minWidth) {
  reference_ = r;
  minCanvasWidth_ = minWidth;
  LayoutCanvas();
}

void Engine::LayoutCanvas() {
  const Vec2 screen = device_.ScreenSize();
  // The height sets the scale unless the canvas would get too narrow. With a reference height of
  // 1280 and a minimum width of 720, a 1080 x 1920 screen gets scale 1.5 and a 720 x 1280 canvas.
  // A 600 x 1280 screen would get a width of 600 at scale 1, so the scale drops to 600 / 720 and
  // the canvas becomes 720 x 1536.
  canvasScale_ = reference_.y > 0 && screen.y > 0 ? screen.y / reference_.y : 1.0f;
  if (minCanvasWidth_ > 0 && screen.x > 0 && screen.x / canvasScale_ < minCanvasWidth_)
    canvasScale_ = screen.x / minCanvasWidth_;
  root_->sizeDelta = {screen.x / canvasScale_, screen.y / canvasScale_};
  root_->pivot = {0.5f, 0.5f};
  root_->SetRootTransform(Affine::Translate(screen.x / 2, screen.y / 2) * Affine::Scale(canvasScale_, canvasScale_));
}

void Engine::Boot() {
  if (booted_) return;
  // Set before the tree wakes, so that a component attached during an Awake is woken at once by
  // ComponentAttached.
  booted_ = true;
  scheduler_.SetClock(time_, frame_);
  NodeActivated(*root_);
}

void Engine::Step(double dt) {
  if (paused_) {
    RunBackgroundTasks(dt);
    return;
  }
  ++frame_;
  dt_ = dt;
  time_ += dt;
  scheduler_.SetClock(time_, frame_);
  // Comes before the input and the callbacks, so that they all see the canvas of the current
  // screen size.
  LayoutCanvas();
  input_.Deliver(*root_);
  worker_->Poll();
  RunStarts();
  mainThread_.RunPending();
  AnnounceCanvasSize();
  RunUpdates();
  scheduler_.ResumeDue(time_, frame_);
  tweens_.Update(dt);
  FlushDestroyed();
}

void Engine::PassIdleTime(double dt) {
  // Written this way round so that a NaN is refused along with zero and negative times.
  if (paused_ || !(dt > 0)) return;
  time_ += dt;
  // What starts before the next step (an event's handler) waits from now.
  scheduler_.SetClock(time_, frame_);
}

void Engine::ApplicationPause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  std::vector<Component*> list;
  CollectComponents(*root_, list);
  for (Component* c : list)
    if (c->enabledInHierarchy_) c->OnApplicationPause(paused);
}

int Engine::AddBackgroundTask(BackgroundTask task) {
  const int id = nextTaskId_++;
  backgroundTasks_.emplace_back(id, std::move(task));
  return id;
}

void Engine::RemoveBackgroundTask(int id) {
  std::erase_if(backgroundTasks_, [id](const auto& t) { return t.first == id; });
}

void Engine::RunBackgroundTasks(double dt) {
  // A task may add or remove tasks: those present at the start run, unless
  // removed before their turn.
  std::vector<int> ids;
  for (const auto& t : backgroundTasks_) ids.push_back(t.first);
  for (int id : ids) {
    auto it = std::find_if(backgroundTasks_.begin(), backgroundTasks_.end(), [id](const auto& t) { return t.first == id; });
    if (it == backgroundTasks_.end()) continue;
    // A copy, because the task may remove itself or add others, which would destroy or move the
    // stored one while it runs.
    const BackgroundTask task = it->second;
    task(dt);
  }
}

int Engine::AddCanvasListener(CanvasListener listener) {
  const int id = nextCanvasListenerId_++;
  canvasListeners_.push_back({id, std::move(listener)});
  // Makes the next step call the new listener even if the size stays the same.
  canvasListenerDue_ = true;
  return id;
}

void Engine::RemoveCanvasListener(int id) {
  std::erase_if(canvasListeners_, [id](const CanvasListenerEntry& l) { return l.id == id; });
}

void Engine::AnnounceCanvasSize() {
  const bool resized = root_->sizeDelta != announcedCanvas_;
  if (!resized && !canvasListenerDue_) return;
  announcedCanvas_ = root_->sizeDelta;
  // Cleared before the calls, so that a listener added by one of them sets it again and is heard
  // in the next step.
  canvasListenerDue_ = false;
  // A listener may add or remove listeners: those present now are called,
  // unless removed before their turn.
  std::vector<int> ids;
  for (const CanvasListenerEntry& l : canvasListeners_)
    if (resized || !l.heard) ids.push_back(l.id);
  for (int id : ids) {
    auto it = std::find_if(canvasListeners_.begin(), canvasListeners_.end(),
                           [id](const CanvasListenerEntry& l) { return l.id == id; });
    if (it == canvasListeners_.end()) continue;
    it->heard = true;
    const CanvasListener listener = it->listener;
    listener();
  }
}

void Engine::CollectComponents(Node& n, std::vector<Component*>& out) {
  if (!n.ActiveSelf()) return;
  for (auto& c : n.components_) out.push_back(c.get());
  for (auto& child : n.children_) CollectComponents(*child, out);
}

// The components shown at the start of a step, in tree order; what a step
// shows or adds waits for the next one.
const std::vector<Component*>& Engine::ShownComponents() {
  if (treeChanged_) {
    treeChanged_ = false;
    shown_.clear();
    CollectComponents(*root_, shown_);
  }
  // Callers loop over this copy, so a rebuild of shown_ cannot disturb them. The next call
  // overwrites it, so finish one loop before asking again.
  scratch_ = shown_;
  return scratch_;
}

void Engine::RunStarts() {
  // Only a component shown since the last starts can be waiting for its own.
  if (!startsPending_) return;
  // Cleared before the loop: a component enabled by a Start sets it again and gets its own Start
  // in a later step.
  startsPending_ = false;
  for (Component* c : ShownComponents()) {
    if (c->enabledInHierarchy_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunUpdates() {
  for (Component* c : ShownComponents())
    if (c->enabledInHierarchy_ && c->started_) c->Update();
}

void Engine::NodeActivated(Node& node) {
  std::vector<Component*> list;
  CollectComponents(node, list);
  for (Component* c : list) {
    // An Awake or OnEnable earlier in the list may have switched this node off, or already enabled
    // the component.
    if (!c->node_->ActiveInHierarchy() || c->enabledInHierarchy_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      // Awake itself may switch the node off. The component then stays awoken but not enabled, and
      // a later activation goes straight to OnEnable.
      if (!c->node_->ActiveInHierarchy()) continue;
    }
    c->enabledInHierarchy_ = true;
    startsPending_ = true;
    c->OnEnable();
  }
}

void Engine::NodeDeactivated(Node& node) {
  std::vector<Component*> list;
  // Gather regardless of the node's own flag: it was just switched off.
  std::function<void(Node&)> gather = [&](Node& n) {
    for (auto& c : n.components_)
      if (c->enabledInHierarchy_) list.push_back(c.get());
    // A child that is switched off itself is passed over with its subtree.
    for (auto& child : n.children_)
      if (child->ActiveSelf()) gather(*child);
  };
  gather(node);
  for (Component* c : list) {
    if (!c->enabledInHierarchy_) continue;
    // Cleared first, so that a nested deactivation from OnDisable does not call it a second time.
    c->enabledInHierarchy_ = false;
    scheduler_.StopAll(c);
    c->OnDisable();
  }
}

void Engine::ComponentAttached(Component& c) {
  // Nothing is lost by returning: Boot or the node's later activation wakes the component through
  // NodeActivated.
  if (!booted_ || !c.node_->ActiveInHierarchy()) return;
  c.awoken_ = true;
  c.Awake();
  if (!c.node_->ActiveInHierarchy() || c.enabledInHierarchy_) return;
  c.enabledInHierarchy_ = true;
  startsPending_ = true;
  c.OnEnable();
}

void Engine::NodeDestroyed(Node& node) {
  TreeChanged();
  tweens_.Kill(node);
  input_.Forget(node);
}

void Engine::ScheduleDestroy(Node& node) { pendingDestroy_.push_back(&node); }

void Engine::FlushDestroyed() {
  // Freeing nodes may schedule further ones, which land in the emptied list and are handled by
  // another round.
  while (!pendingDestroy_.empty()) {
    std::vector<Node*> batch;
    batch.swap(pendingDestroy_);
    // A node below another destroyed node goes with it; free only the tops.
    std::vector<Node*> tops;
    // If a node and its child are both scheduled, only the node is a top, and erasing it frees the
    // child too. All tops are found before the first erase, since the walk up the parents must not
    // meet freed nodes.
    for (Node* n : batch) {
      bool underDestroyed = false;
      for (Node* a = n->Parent(); a; a = a->Parent())
        if (a->IsDestroyed()) underDestroyed = true;
      if (!underDestroyed) tops.push_back(n);
    }
    for (Node* n : tops) {
      auto& sib = n->Parent()->children_;
      auto it = std::find_if(sib.begin(), sib.end(), [n](const auto& p) { return p.get() == n; });
      if (it != sib.end()) sib.erase(it);
    }
    TreeChanged();
  }
}

}  // namespace velmora
