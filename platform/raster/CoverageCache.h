#pragma once
// Scanned coverage kept for reuse: many pictures draw the same outline at the
// same scale (every card face has the same blank and edge line, a set's court
// figures share their bust across suits, its index shows the same suit on
// thirteen cards), each in its own colours. The coverage of such an outline
// depends only on the outline, the scale and the canvas, so it is scanned
// once and replayed, and the pixels are those a fresh scan gives.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/Lock.h"
#include "platform/Picture.h"
#include "platform/raster/Coverage.h"

namespace velmora::raster {

// What a coverage depends on: the outlines (a stroke's centre lines and its
// width; 0 for a fill), their scale onto the pixels and the canvas they are
// clipped to. Equal only when every value is the same to the bit.
struct CoverageKey {
  CoverageKey(const std::vector<Contour>& contours, float strokeWidth, float sx, float sy, PixelBox canvas);
  bool Matches(const CoverageKey& other) const;

  const std::vector<Contour>* contours;  // the drawing's, while it is looked up; a copy once stored
  float strokeWidth;
  float sx, sy;
  PixelBox canvas;
  uint64_t hash;
};

// The rows of one scan, as CoverageScanner::NextRow gave them.
class ScannedCoverage {
 public:
  // Records into this thread's buffers until sealed (unless another
  // recording has them): they are grown once, not for every outline kept.
  ScannedCoverage();
  ~ScannedCoverage();
  ScannedCoverage(const ScannedCoverage&) = delete;  // its runs point into itself
  ScannedCoverage& operator=(const ScannedCoverage&) = delete;
  // Appends a row (copying its data).
  void Add(const CoverageRow& row);
  // Gives each row to each(row), in the order they were added.
  template <class Each>
  void ForEachRow(Each&& each) const {
    for (const Row& r : rows_) {
      CoverageRow row;
      row.y = r.y;
      row.runs = std::span<const CoverageRun>(runs_.data() + r.first, r.count);
      each(row);
    }
  }
  // Keeps just what was added and points the runs at their stored values;
  // call once every row is added.
  void Seal();
  size_t Bytes() const;
  // This thread's recording buffers: what they hold, and freeing them.
  static size_t ThreadBufferBytes();
  static void ReleaseThreadBuffers();

 private:
  struct Buffers;
  struct Row {
    int y;
    uint32_t first;
    uint32_t count;
  };
  std::vector<Row> rows_;
  std::vector<CoverageRun> runs_;
  std::vector<int32_t> offsets_;  // where each run's values start in values_; -1: none
  std::vector<float> values_;
  Buffers* lent_ = nullptr;  // the thread's, while recording into them
  void GiveBack();
};

// Coverages by key, the least recently used dropped past a byte budget. An
// outline is kept only once it is seen a second time: most outlines are
// drawn once (the pips of each card), and their recording would be wasted.
// Any thread may use it.
class CoverageCache {
 public:
  explicit CoverageCache(size_t budgetBytes) : budget_(budgetBytes) {}
  // The one Rasterize uses.
  static CoverageCache& Shared();

  // The coverage stored under key; null when there is none, with *keep set
  // to whether it is worth storing once scanned (the key was looked up
  // before).
  std::shared_ptr<const ScannedCoverage> Find(const CoverageKey& key, bool* keep);
  // Keeps the coverage under a copy of key, if it fits the budget.
  void Store(const CoverageKey& key, std::shared_ptr<const ScannedCoverage> coverage);
  // 0 keeps nothing (and drops what is kept, and forgets what was seen).
  void SetBudget(size_t bytes);
  // The window changed size: the outlines seen so far count as unseen, so
  // that the new size keeps only those its own pictures draw again (a
  // picture made again at a size it had before would keep all it draws,
  // pips and all). Returns a mark of the finds and stores so far.
  uint64_t BeginSize();
  // Drops every coverage neither found nor stored since the mark: once a
  // new size's pictures are made, what the sizes before kept goes, which
  // only their own scales could replay.
  void DropUnusedSince(uint64_t mark);
  size_t Budget() const;
  size_t Bytes() const;
  // How many Find calls found a coverage.
  int64_t Hits() const;

 private:
  struct Entry;
  using Lru = std::list<Entry>;  // most recently used first
  struct Entry {
    CoverageKey key;
    std::vector<Contour> contours;  // key.contours points here
    std::shared_ptr<const ScannedCoverage> coverage;
    size_t bytes;
    uint64_t lastUse;       // uses_ when it was last found or stored
    Lru::iterator self{};   // where it stands in lru_
    Entry* next = nullptr;  // the next of its hash bucket
  };
  // Move what they drop to dropped, to be freed once the lock is let go.
  void DropPastBudget(Lru& dropped);
  void DropOldest(Lru& dropped);

  mutable Mutex mutex_;
  size_t budget_;
  size_t bytes_ = 0;
  int64_t hits_ = 0;
  uint64_t uses_ = 0;
  // The keys looked up lately, by hash, one a slot (a newer one takes an
  // older one's slot): a key found here was seen before.
  static constexpr size_t kSeenSlots = 4096;
  std::vector<uint64_t> seen_ = std::vector<uint64_t>(kSeenSlots, 0);
  Lru lru_;
  // The entries by hash, chained through Entry::next: linking one allocates
  // nothing, so nothing under the lock waits on malloc's.
  static constexpr size_t kBuckets = 1024;
  std::vector<Entry*> buckets_ = std::vector<Entry*>(kBuckets, nullptr);
  Entry*& Bucket(uint64_t hash) { return buckets_[hash % kBuckets]; }
};

}  // namespace velmora::raster
