/*
 * Owns suspended coroutine frames and resumes them when due. Start takes the frame out of a
 * Sequence, links its promise to a heap entry and runs it to its first suspension; Wait writes the
 * next due frame and time into that entry, which ResumeDue compares with the clock. Stopping marks
 * an entry dead, and Collect destroys dead frames once no sequence is executing.
 */
#include "platform/Sequence.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {
// A wait resumes on the first frame whose time has reached its end; the
// tolerance absorbs the rounding of summed frame times.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
  SequenceEntry* e = h.promise().entry;
  if (!e) return;
  const Scheduler& s = *e->scheduler;
  // At least one frame ahead, so even Wait(0) cannot resume twice within one frame.
  e->wakeFrame = s.Frame() + 1;
  e->wakeTime = seconds > 0 ? s.Now() + seconds : s.Now();
}

Scheduler::~Scheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

SequenceId Scheduler::Start(const void* owner, Sequence sequence, std::string tag) {
  auto entry = std::make_unique<SequenceEntry>();
  entry->handle = sequence.Release();
  entry->owner = owner;
  entry->tag = std::move(tag);
  entry->id = nextId_++;
  entry->scheduler = this;
  // Must precede Resume: Wait finds its entry through this link, and without it the delay would be
  // lost.
  entry->handle.promise().entry = entry.get();
  SequenceEntry& e = *entry;
  entries_.push_back(std::move(entry));
  // Copied before Collect, which frees the entry if the sequence finished in its first step.
  const SequenceId id = e.id;
  Resume(e);
  Collect();
  return id;
}

void Scheduler::Resume(SequenceEntry& e) {
  e.running = true;
  ++depth_;
  e.handle.resume();
  --depth_;
  e.running = false;
  // A finished coroutine stays parked at its final suspend, so its frame lives until Collect
  // destroys it.
  if (e.handle.done()) e.dead = true;
}

void Scheduler::Stop(SequenceId id) {
  for (auto& e : entries_)
    if (e->id == id) e->dead = true;
  Collect();
}

void Scheduler::StopAll(const void* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->dead = true;
  Collect();
}

bool Scheduler::IsRunning(SequenceId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const auto& e) { return e->id == id && !e->dead; });
}

int Scheduler::Count(const void* owner, const std::string& tag) const {
  return int(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
    return !e->dead && e->owner == owner && (tag.empty() || e->tag == tag);
  }));
}

int Scheduler::CountTag(const std::string& tag) const {
  return int(std::count_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return !e->dead && e->tag == tag; }));
}

int Scheduler::Size() const {
  return int(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void Scheduler::ResumeDue(double now, int64_t frame) {
  now_ = now;
  frame_ = frame;
  // Sequences started during this pass wait for the next frame.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    // The entry is on the heap, so this reference survives entries_ growing when the sequence
    // starts another. Collect does nothing during a resume, so indices below count stay valid too.
    SequenceEntry& e = *entries_[i];
    if (e.dead || e.running) continue;
    if (frame < e.wakeFrame || now + kTimeTolerance < e.wakeTime) continue;
    Resume(e);
  }
  Collect();
}

// A live entry due at 2.0 while the clock reads 2.5 reports 2.5, not a time in the past.
double Scheduler::NextWakeTime() const {
  double best = std::numeric_limits<double>::infinity();
  for (const auto& e : entries_)
    if (!e->dead) best = std::min(best, std::max(e->wakeTime, now_));
  return best;
}

void Scheduler::Collect() {
  if (depth_ > 0) return;  // never free a frame that may be executing
  std::erase_if(entries_, [](const std::unique_ptr<SequenceEntry>& e) {
    if (!e->dead || e->running) return false;
    e->handle.destroy();
    return true;
  });
}

}  // namespace velmora
