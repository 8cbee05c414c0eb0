#pragma once
// The base of every behaviour on a screen object. The engine calls the hooks:
// Awake once (when first active), OnEnable each time the node becomes shown,
// Start before the first frame step, Update every frame while shown, OnDisable
// when hidden, OnApplicationPause when the app goes to the background or back.

#include <cstdint>
#include <string>

#include "platform/Sequence.h"

namespace velmora {

class Node;
class Engine;

class Component {
 public:
  virtual ~Component();
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& GetNode() const { return *node_; }
  Engine& GetEngine() const;
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnDestroy() {}

  // What the drawing walk draws of it (Image and Text say so): a frame's
  // walk asks each component this instead of casting it.
  enum class Drawn { Nothing, Picture, Text };
  virtual Drawn DrawnAs() const { return Drawn::Nothing; }

  // Starts a timed sequence owned by this component; its first step runs
  // inside this call. The tag names it for counting and debugging.
  SequenceId StartSequence(Sequence sequence, std::string tag = {});
  void StopSequence(SequenceId id);
  // Ends every sequence this component started (also from inside one of them:
  // that one finishes its current step and never resumes).
  void StopAllSequences();
  int RunningSequences(const std::string& tag) const;

 private:
  friend class Node;
  friend class Engine;
  Node* node_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledInHierarchy_ = false;
};

}  // namespace velmora
