/*
 * Passes a component's sequence calls on to the engine, with this as owner where sequences are
 * started, counted or stopped together.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Node.h"

namespace velmora {

Component::~Component() = default;

// node_ is null until Node or Engine sets it, so neither this nor the sequence calls may run in a
// constructor.
Engine& Component::GetEngine() const { return node_->GetEngine(); }

bool Component::IsActiveAndEnabled() const { return enabledInHierarchy_; }

SequenceId Component::StartSequence(Sequence sequence, std::string tag) {
  return GetEngine().Sequences().Start(this, std::move(sequence), std::move(tag));
}

void Component::StopSequence(SequenceId id) { GetEngine().Sequences().Stop(id); }

void Component::StopAllSequences() { GetEngine().Sequences().StopAll(this); }

int Component::RunningSequences(const std::string& tag) const {
  return GetEngine().Sequences().Count(this, tag);
}

}  // namespace velmora
