/*
 * Keeps the coverage rows of scanned outlines in memory and finds them again by hash, then by a
 * bitwise comparison of everything the scan depended on. A caller builds a key and calls Find; on
 * a miss with keep set it records the scan through Add, calls Seal and hands the result to Store.
 * Recording borrows per-thread buffers, which Seal gives back after copying out what was added.
 * Entries sit both in a list ordered by last use and in hash chains, and one mutex guards the two
 * together.
 */
#include "platform/raster/CoverageCache.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/raster/ThreadScratch.h"

namespace velmora::raster {

namespace {

// Coverage kept for reuse at most: a few sizes of a card's shared parts.
constexpr size_t kSharedBudget = size_t{3} << 20;

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

uint64_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// Unlike ==, this tells 0.0 from -0.0 and lets a NaN equal itself, which agrees with a hash made
// from the same bits.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool SameContours(const std::vector<Contour>& a, const std::vector<Contour>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    // Empty contours skip memcmp, since their data() may be null and memcmp must not be given a
    // null pointer even for zero bytes.
    if (!a[i].empty() && std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(Vec2)) != 0) return false;
  }
  return true;
}

size_t ContourBytes(const std::vector<Contour>& contours) {
  size_t bytes = contours.size() * sizeof(Contour);
  for (const Contour& c : contours) bytes += c.size() * sizeof(Vec2);
  return bytes;
}

}  // namespace

CoverageKey::CoverageKey(const std::vector<Contour>& contours, float strokeWidth, float sx, float sy, PixelBox canvas)
    : contours(&contours), strokeWidth(strokeWidth), sx(sx), sy(sy), canvas(canvas) {
  uint64_t h = Mix(Mix(Mix(Bits(strokeWidth), Bits(sx)), Bits(sy)), contours.size());
  // Only the canvas's width and height are hashed, so bands of equal size share a hash; Matches
  // tells them apart by their corners.
  h = Mix(Mix(h, uint64_t(uint32_t(canvas.x1 - canvas.x0))), uint64_t(uint32_t(canvas.y1 - canvas.y0)));
  for (const Contour& c : contours) {
    // Hashing each length before its points makes the same points, split differently into
    // contours, hash differently.
    h = Mix(h, c.size());
    for (Vec2 p : c) h = Mix(h, Bits(p.x) << 32 | Bits(p.y));
  }
  hash = h;
}

bool CoverageKey::Matches(const CoverageKey& other) const {
  // The cheap tests come first; SameContours, which walks the points, runs only when all else
  // agrees.
  return hash == other.hash && SameBits(strokeWidth, other.strokeWidth) && SameBits(sx, other.sx) &&
         SameBits(sy, other.sy) && canvas.x0 == other.canvas.x0 && canvas.y0 == other.canvas.y0 &&
         canvas.x1 == other.canvas.x1 && canvas.y1 == other.canvas.y1 && SameContours(*contours, *other.contours);
}

struct ScannedCoverage::Buffers {
  std::vector<Row> rows;
  std::vector<CoverageRun> runs;
  std::vector<int32_t> offsets;
  std::vector<float> values;
  bool inUse = false;
  // Past this, what one large outline grew is freed once it is kept.
  static constexpr size_t kMaxBytes = 256 << 10;
  size_t Bytes() const {
    return rows.capacity() * sizeof(Row) + runs.capacity() * sizeof(CoverageRun) +
           offsets.capacity() * sizeof(int32_t) + values.capacity() * sizeof(float);
  }
};

ScannedCoverage::ScannedCoverage() {
  Buffers& mine = ThreadScratch<Buffers>();
  // Another recording on this thread holds the buffers: lent_ stays null and this one grows
  // vectors of its own.
  if (mine.inUse) return;
  mine.inUse = true;
  lent_ = &mine;
  rows_.swap(mine.rows);
  runs_.swap(mine.runs);
  offsets_.swap(mine.offsets);
  values_.swap(mine.values);
}

ScannedCoverage::~ScannedCoverage() { GiveBack(); }

void ScannedCoverage::GiveBack() {
  // Seal has already given the buffers back by the time the destructor calls this, so a sealed
  // coverage can be destroyed on another thread without touching the recorder's buffers.
  if (!lent_) return;
  Buffers& mine = *lent_;
  lent_ = nullptr;
  rows_.swap(mine.rows);
  runs_.swap(mine.runs);
  offsets_.swap(mine.offsets);
  values_.swap(mine.values);
  mine.inUse = false;
  if (mine.Bytes() > Buffers::kMaxBytes) {
    mine = Buffers();
    return;
  }
  // clear() keeps the capacity, which is what the next recording reuses.
  mine.rows.clear();
  mine.runs.clear();
  mine.offsets.clear();
  mine.values.clear();
}

size_t ScannedCoverage::ThreadBufferBytes() { return ThreadScratch<Buffers>().Bytes(); }

void ScannedCoverage::ReleaseThreadBuffers() {
  Buffers& mine = ThreadScratch<Buffers>();
  // Resetting buffers that are lent out would also clear inUse, and a second recording could then
  // borrow them before the first gave its storage back.
  if (!mine.inUse) mine = Buffers();
}

void ScannedCoverage::Add(const CoverageRow& row) {
  // first is the index the row's first run is about to get: rows of 2 and 3 runs are stored as (0,
  // 2) and (2, 3).
  rows_.push_back({row.y, uint32_t(runs_.size()), uint32_t(row.runs.size())});
  for (const CoverageRun& run : row.runs) {
    runs_.push_back({run.x0, run.x1, nullptr, run.level});
    if (!run.cov) {
      offsets_.push_back(-1);
      continue;
    }
    // An offset, not a pointer: values_ may reallocate while rows are still being added.
    offsets_.push_back(int32_t(values_.size()));
    values_.insert(values_.end(), run.cov, run.cov + (run.x1 - run.x0));
  }
}

void ScannedCoverage::Seal() {
  std::vector<Row> rows(rows_.begin(), rows_.end());
  std::vector<CoverageRun> runs(runs_.begin(), runs_.end());
  std::vector<float> values(values_.begin(), values_.end());
  // Must come before GiveBack, which can swap offsets_ away. The pointers survive the moves below
  // because moving a vector hands over its heap block.
  for (size_t i = 0; i < runs.size(); ++i)
    if (offsets_[i] >= 0) runs[i].cov = values.data() + offsets_[i];
  GiveBack();
  rows_ = std::move(rows);
  runs_ = std::move(runs);
  values_ = std::move(values);
  offsets_ = {};
}

size_t ScannedCoverage::Bytes() const {
  return sizeof(*this) + rows_.capacity() * sizeof(Row) + runs_.capacity() * sizeof(CoverageRun) +
         values_.capacity() * sizeof(float);
}

CoverageCache& CoverageCache::Shared() {
  static CoverageCache cache(kSharedBudget);
  return cache;
}

std::shared_ptr<const ScannedCoverage> CoverageCache::Find(const CoverageKey& key, bool* keep) {
  *keep = false;
  LockGuard<Mutex> lock(mutex_);
  if (budget_ == 0) return nullptr;
  for (Entry* e = Bucket(key.hash); e; e = e->next) {
    if (!e->key.Matches(key)) continue;
    // splice relinks the node without allocating or copying, so e->self stays valid.
    lru_.splice(lru_.begin(), lru_, e->self);
    e->lastUse = ++uses_;
    ++hits_;
    return e->coverage;
  }
  // Reached on a miss only. The first lookup leaves its hash here and the second finds it and sets
  // keep. Hashes 5 and 4101 share slot 5, so looking up one makes the other count as unseen again.
  uint64_t& slot = seen_[key.hash % kSeenSlots];
  *keep = slot == key.hash;
  slot = key.hash;
  return nullptr;
}

// The entry is made, and what the budget pushes out is freed, outside the
// lock: the threads that look coverage up meanwhile would otherwise wait on
// the copy's allocations too.
void CoverageCache::Store(const CoverageKey& key, std::shared_ptr<const ScannedCoverage> coverage) {
  const size_t bytes = sizeof(Entry) + ContourBytes(*key.contours) + coverage->Bytes();
  {
    LockGuard<Mutex> lock(mutex_);
    // With the shared budget of 3 MiB the limit is 768 KiB; with a budget of 0 everything is
    // refused.
    if (bytes > budget_ / 4) return;  // one outline may not push out the many
  }
  Lru made;
  made.push_front({key, *key.contours, std::move(coverage), bytes, 0});
  Entry& entry = made.front();
  // Until here the key points at the caller's outlines, which need not outlive this call.
  entry.key.contours = &entry.contours;
  entry.self = made.begin();  // stays valid as it moves to lru_
  // made and dropped are declared before the lock, so they are destroyed after it is released, on
  // the early return too.
  Lru dropped;
  LockGuard<Mutex> lock(mutex_);
  Entry*& bucket = Bucket(key.hash);
  for (Entry* e = bucket; e; e = e->next)
    if (e->key.Matches(key)) return;  // another thread scanned it too
  entry.lastUse = ++uses_;
  entry.next = bucket;
  bucket = &entry;
  lru_.splice(lru_.begin(), made);
  bytes_ += bytes;
  // The budget may have changed since the first check, so it is applied again; the new entry is at
  // the front and would go last.
  DropPastBudget(dropped);
}

void CoverageCache::SetBudget(size_t bytes) {
  Lru dropped;
  LockGuard<Mutex> lock(mutex_);
  budget_ = bytes;
  if (bytes == 0) std::fill(seen_.begin(), seen_.end(), 0);
  DropPastBudget(dropped);
}

uint64_t CoverageCache::BeginSize() {
  LockGuard<Mutex> lock(mutex_);
  std::fill(seen_.begin(), seen_.end(), 0);
  // Later uses get higher numbers: with a mark of 40 the next find or store is 41, and
  // DropUnusedSince(40) drops entries at 40 or below.
  return uses_;
}

void CoverageCache::DropUnusedSince(uint64_t mark) {
  Lru dropped;
  LockGuard<Mutex> lock(mutex_);
  // The least recently used are last, so the unused since the mark are the tail.
  while (!lru_.empty() && lru_.back().lastUse <= mark) DropOldest(dropped);
}

size_t CoverageCache::Budget() const {
  LockGuard<Mutex> lock(mutex_);
  return budget_;
}

size_t CoverageCache::Bytes() const {
  LockGuard<Mutex> lock(mutex_);
  return bytes_;
}

int64_t CoverageCache::Hits() const {
  LockGuard<Mutex> lock(mutex_);
  return hits_;
}

void CoverageCache::DropPastBudget(Lru& dropped) {
  while (bytes_ > budget_ && !lru_.empty()) DropOldest(dropped);
}

void CoverageCache::DropOldest(Lru& dropped) {
  Entry& oldest = lru_.back();
  // Needs a non-empty lru_. Walking the links rather than the entries lets the bucket's head and a
  // later entry be unlinked the same way.
  Entry** link = &Bucket(oldest.key.hash);
  while (*link != &oldest) link = &(*link)->next;
  *link = oldest.next;
  bytes_ -= oldest.bytes;
  dropped.splice(dropped.begin(), lru_, oldest.self);
}

}  // namespace velmora::raster
