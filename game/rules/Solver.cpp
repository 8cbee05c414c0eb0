#include "game/rules/Solver.h"

#include <algorithm>
#include <bit>
#include <chrono>

namespace velmora::rules {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kAllSlots = (1u << kPyramidSlots) - 1;
constexpr int kTimeCheckEvery = 1024;
constexpr int kInitialSetBits = 14;

constexpr uint32_t Bit(int i) { return 1u << i; }

// Per slot: the two covering slots, and every slot it can never pair with
// because one of the two must go before the other is free.
struct SlotMasks {
  std::array<uint32_t, kPyramidSlots> covers{};
  std::array<uint32_t, kPyramidSlots> related{};
};

SlotMasks MakeSlotMasks() {
  SlotMasks m;
  std::array<uint32_t, kPyramidSlots> below{};
  for (int s = kLastPyramidSlot; s >= 0; --s) {
    for (int b : BlockerTable()[size_t(s)]) {
      if (b < 0) continue;
      m.covers[size_t(s)] |= Bit(b);
      below[size_t(s)] |= Bit(b) | below[size_t(b)];
    }
  }
  for (int s = 0; s < kPyramidSlots; ++s) {
    m.related[size_t(s)] = below[size_t(s)];
    for (int a = 0; a < kPyramidSlots; ++a)
      if (below[size_t(a)] & Bit(s)) m.related[size_t(s)] |= Bit(a);
  }
  return m;
}

const SlotMasks& Masks() {
  static const SlotMasks masks = MakeSlotMasks();
  return masks;
}

// Positions already searched: an open-addressing set of 64-bit keys. It
// grows by doubling, and moves the old table's keys over a few at each
// insert rather than all at once, so no one position pays for the growth
// (the search runs in slices that must stay short).
class SeenSet {
 public:
  void Reset() {
    if (slots_.size() != size_t(1) << kInitialSetBits || used_ != 0) {
      slots_.assign(size_t(1) << kInitialSetBits, 0);
      shift_ = 64 - kInitialSetBits;
    }
    std::vector<uint64_t>().swap(old_);
    used_ = 0;
    moved_ = 0;
  }
  // Adds key; false when it was there already.
  bool Insert(uint64_t key) {
    const uint64_t stored = key | kOccupied;
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    if (!old_.empty()) {
      if (Contains(old_, shift_ + 1, stored)) return false;
      MoveSome();
    }
    return Place(stored);
  }

 private:
  static constexpr uint64_t kOccupied = uint64_t(1) << 63;
  // Slots of the old table moved at each insert: all are moved well before
  // the new table is half full.
  static constexpr size_t kMovedPerInsert = 4;

  static size_t Home(uint64_t stored, int shift) { return size_t((stored * 0x9E3779B97F4A7C15ULL) >> shift); }

  static bool Contains(const std::vector<uint64_t>& table, int shift, uint64_t stored) {
    const size_t mask = table.size() - 1;
    for (size_t i = Home(stored, shift);; i = (i + 1) & mask) {
      if (table[i] == stored) return true;
      if (table[i] == 0) return false;
    }
  }
  bool Place(uint64_t stored) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(stored, shift_);; i = (i + 1) & mask) {
      if (slots_[i] == stored) return false;
      if (slots_[i] == 0) {
        slots_[i] = stored;
        ++used_;
        return true;
      }
    }
  }
  void MoveSome() {
    const size_t end = std::min(old_.size(), moved_ + kMovedPerInsert);
    for (; moved_ < end; ++moved_)
      if (old_[moved_]) Place(old_[moved_]);
    if (moved_ == old_.size()) std::vector<uint64_t>().swap(old_);
  }
  void Grow() {
    while (!old_.empty()) MoveSome();
    old_.swap(slots_);
    slots_.assign(old_.size() * 2, 0);
    --shift_;
    used_ = 0;
    moved_ = 0;
  }

  std::vector<uint64_t> slots_;
  std::vector<uint64_t> old_;  // the table before the last doubling, while its keys move
  size_t used_ = 0;
  size_t moved_ = 0;
  int shift_ = 64 - kInitialSetBits;
};

}  // namespace

struct Solver::Search {
  // The table being solved.
  std::array<uint8_t, kPyramidSlots> slotValue{};
  std::array<uint8_t, kStockSize> stockValue{};
  std::array<uint32_t, kKing + 1> slotsOfValue{};
  std::array<uint32_t, kKing + 1> stockOfValue{};
  uint32_t stockAll = 0;

  SeenSet seen;
  // One step of the line: a pyramid move, or a pair with stock card q
  // (a is the slot), played after drawing from pos with removed as it was.
  struct Step {
    MoveKind kind;
    int a, b;
    int pos;
    uint32_t removed;
    bool stock;
  };

  int64_t nodes = 0;
  int64_t maxNodes = 0;
  bool timed = false;
  Clock::time_point deadline;
  bool stopped = false;

  // The live stock card after pos (or the first), -1 when none.
  int After(uint32_t removed, int pos) const {
    const uint32_t ahead = stockAll & ~removed & ~((Bit(pos + 1)) - 1);
    return ahead ? std::countr_zero(ahead) : -1;
  }
  // The live stock card before pos, -1 when none.
  int Before(uint32_t removed, int pos) const {
    const uint32_t behind = stockAll & ~removed & (Bit(pos) - 1);
    return behind ? 31 - std::countl_zero(behind) : -1;
  }

  bool Hopeless(uint32_t cleared, uint32_t removed) const {
    const SlotMasks& m = Masks();
    for (int v = 1; v <= 6; ++v) {
      const int w = kPairSum - v;
      const int pv = std::popcount(slotsOfValue[size_t(v)] & ~cleared);
      const int pw = std::popcount(slotsOfValue[size_t(w)] & ~cleared);
      const int sv = std::popcount(stockOfValue[size_t(v)] & ~removed);
      const int sw = std::popcount(stockOfValue[size_t(w)] & ~removed);
      if (pv > pw + sw || pw > pv + sv) return true;
    }
    for (uint32_t left = kAllSlots & ~cleared; left; left &= left - 1) {
      const int s = std::countr_zero(left);
      const int v = slotValue[size_t(s)];
      if (v == kKing) continue;
      const int w = kPairSum - v;
      if ((slotsOfValue[size_t(w)] & ~cleared & ~m.related[size_t(s)]) == 0 && (stockOfValue[size_t(w)] & ~removed) == 0)
        return true;
    }
    return false;
  }

  // One position of the search, with where its moves have got to: the
  // stages try a free king alone, or pyramid pairs, then stock pairs.
  enum class Stage : uint8_t { Enter, King, Pairs, Stock, Done };
  struct Frame {
    uint32_t cleared = 0;
    uint32_t removed = 0;
    int pos = -1;
    Stage stage = Stage::Enter;
    uint32_t free = 0;
    uint32_t a = 0;  // free cards still to try as the first of a pair
    uint32_t b = 0;  // partners still to try for a's lowest (b set: bReady)
    bool bReady = false;
    int pass = 0;                     // stock: waste's top onwards, then from the start
    std::array<uint32_t, 2> order{};  // stock cards still to try, per pass
  };

  // Every move clears a pyramid card: the line is never longer than the pyramid.
  static constexpr int kMaxDepth = kPyramidSlots + 1;
  std::array<Frame, kMaxDepth> stack;
  std::array<Step, kMaxDepth> path;  // path[i]: the move from stack[i] to stack[i + 1]
  int depth = 0;
  bool finished = true;
  SolveResult result;
  double msLeft = 0;  // of the time limit, across slices

  void PushChild(const Step& step, uint32_t cleared, uint32_t removed, int pos) {
    path[size_t(depth - 1)] = step;
    stack[size_t(depth++)] = {cleared, removed, pos};
  }
  // A position that was searched to no win: back to the one before it.
  void PopFrame() { --depth; }

  // Counts the position; false when it need not be searched (seen, hopeless)
  // or a limit stopped the search.
  bool EnterFrame(Frame& fr) {
    ++nodes;
    if (maxNodes > 0 && nodes > maxNodes) stopped = true;
    if (timed && nodes % kTimeCheckEvery == 0 && Clock::now() > deadline) stopped = true;
    if (stopped) return false;
    if (!seen.Insert(uint64_t(fr.cleared) | uint64_t(fr.removed) << kPyramidSlots)) return false;
    if (Hopeless(fr.cleared, fr.removed)) return false;
    const SlotMasks& m = Masks();
    const uint32_t cleared = fr.cleared;
    uint32_t free = 0;
    for (uint32_t left = kAllSlots & ~cleared; left; left &= left - 1) {
      const int s = std::countr_zero(left);
      if ((cleared & m.covers[size_t(s)]) == m.covers[size_t(s)]) free |= Bit(s);
    }
    fr.free = free;
    // A free king goes at once: its removal takes no choice away.
    for (uint32_t f = free; f; f &= f - 1) {
      if (slotValue[size_t(std::countr_zero(f))] == kKing) {
        fr.stage = Stage::King;
        fr.a = f & -f;
        return true;
      }
    }
    fr.stage = Stage::Pairs;
    fr.a = free;
    return true;
  }

  // Pushes the position's next move to try; false when none is left.
  // Draws and recycles reach every live stock card from any stock position,
  // so whether a table can be won does not depend on the position: it is
  // left out of the key, and any live stock card may pair (the line draws to
  // it). Stock cards are tried nearest first.
  bool PushNextMove(Frame& fr) {
    switch (fr.stage) {
      case Stage::King: {
        fr.stage = Stage::Done;
        const int s = std::countr_zero(fr.a);
        PushChild({MoveKind::King, s, -1, fr.pos, fr.removed, false}, fr.cleared | Bit(s), fr.removed, fr.pos);
        return true;
      }
      case Stage::Pairs:
        for (; fr.a; fr.a &= fr.a - 1, fr.bReady = false) {
          const int a = std::countr_zero(fr.a);
          if (!fr.bReady) {
            fr.b = fr.a & (fr.a - 1) & slotsOfValue[size_t(kPairSum - slotValue[size_t(a)])];
            fr.bReady = true;
          }
          if (fr.b) {
            const int b = std::countr_zero(fr.b);
            fr.b &= fr.b - 1;
            PushChild({MoveKind::Pair, a, b, fr.pos, fr.removed, false}, fr.cleared | Bit(a) | Bit(b), fr.removed,
                      fr.pos);
            return true;
          }
        }
        StartStockPairs(fr);
        [[fallthrough]];
      case Stage::Stock:
        for (; fr.pass < 2; ++fr.pass) {
          uint32_t& order = fr.order[size_t(fr.pass)];
          for (; order; order &= order - 1, fr.bReady = false) {
            const int q = std::countr_zero(order);
            if (!fr.bReady) {
              fr.b = fr.free;
              fr.bReady = true;
            }
            for (; fr.b; fr.b &= fr.b - 1) {
              const int a = std::countr_zero(fr.b);
              if (slotValue[size_t(a)] + stockValue[size_t(q)] != kPairSum) continue;
              fr.b &= fr.b - 1;
              PushChild({MoveKind::Pair, a, q, fr.pos, fr.removed, true}, fr.cleared | Bit(a), fr.removed | Bit(q),
                        Before(fr.removed, q));
              return true;
            }
          }
        }
        fr.stage = Stage::Done;
        return false;
      case Stage::Enter:
      case Stage::Done: break;
    }
    return false;
  }

  // The waste's top first, then the stock in drawing order, then from the start again.
  void StartStockPairs(Frame& fr) {
    uint32_t wanted = 0;
    for (uint32_t f = fr.free; f; f &= f - 1)
      wanted |= stockOfValue[size_t(kPairSum - slotValue[size_t(std::countr_zero(f))])];
    wanted &= ~fr.removed;
    const uint32_t fromTop = fr.pos >= 0 ? ~(Bit(fr.pos) - 1) : ~0u;
    fr.order = {wanted & fromTop, wanted & ~fromTop};
    fr.pass = 0;
    fr.bReady = false;
    fr.stage = Stage::Stock;
  }

  // The depth-first search on its own stack, up to sliceNodes more
  // positions (0: to its end); true once the search is over.
  bool Run(int64_t sliceNodes) {
    const int64_t sliceEnd = nodes + sliceNodes;
    while (depth > 0) {
      Frame& fr = stack[size_t(depth - 1)];
      if (fr.stage == Stage::Enter) {
        if (fr.cleared == kAllSlots) {
          Finish(Verdict::Winnable);
          return true;
        }
        if (sliceNodes > 0 && nodes >= sliceEnd) return false;
        if (!EnterFrame(fr)) {
          if (stopped) break;
          PopFrame();
          continue;
        }
      }
      if (!PushNextMove(fr)) PopFrame();
    }
    Finish(stopped ? Verdict::Unknown : Verdict::Lost);
    return true;
  }

  void Finish(Verdict verdict) {
    finished = true;
    result.verdict = verdict;
    if (verdict == Verdict::Winnable) result.line = Line();
    result.nodes = nodes;
    depth = 0;
  }

  // The moves of the line on the table: a stock pair gets the draws (and
  // the recycle) that bring its card onto the waste's top.
  std::vector<Move> Line() const {
    std::vector<Move> line;
    for (int i = 0; i + 1 < depth; ++i) {
      const Step& step = path[size_t(i)];
      if (!step.stock) {
        line.push_back({step.kind, step.a, step.b});
        continue;
      }
      for (int at = step.pos; at != step.b;) {
        const int next = After(step.removed, at);
        line.push_back({next < 0 ? MoveKind::Recycle : MoveKind::Draw});
        at = next;
      }
      line.push_back({MoveKind::Pair, step.a, kPlaceWaste});
    }
    return line;
  }

  void Start(const Table& t, const SolveLimits& limits) {
    result = {};
    depth = 0;
    nodes = 0;
    finished = true;
    if (t.list.size() > size_t(kStockSize) || t.top >= int(t.list.size()) || t.top < -1) return;
    slotsOfValue.fill(0);
    stockOfValue.fill(0);
    uint32_t cleared = 0;
    for (int s = 0; s < kPyramidSlots; ++s) {
      slotValue[size_t(s)] = uint8_t(ValueOf(t.slotCard[size_t(s)]));
      if (t.slotEmpty[size_t(s)])
        cleared |= Bit(s);
      else
        slotsOfValue[slotValue[size_t(s)]] |= Bit(s);
    }
    const int n = int(t.list.size());
    stockAll = n == 32 ? ~0u : Bit(n) - 1;
    for (int i = 0; i < n; ++i) {
      stockValue[size_t(i)] = uint8_t(ValueOf(t.list[size_t(i)]));
      stockOfValue[stockValue[size_t(i)]] |= Bit(i);
    }
    seen.Reset();
    maxNodes = limits.maxNodes;
    timed = limits.maxMilliseconds > 0;
    msLeft = limits.maxMilliseconds;
    stopped = false;
    finished = false;
    stack[0] = {cleared, 0, t.top};
    depth = 1;
  }

  bool Continue(int64_t sliceNodes) {
    if (finished) return true;
    const Clock::time_point start = Clock::now();
    deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(msLeft));
    const bool over = Run(sliceNodes);
    const double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    result.ms += spent;
    msLeft -= spent;
    return over;
  }
};

Solver::Solver() : search_(std::make_unique<Search>()) {}
Solver::~Solver() = default;

SolveResult Solver::Solve(const Table& table, const SolveLimits& limits) {
  Start(table, limits);
  Continue();
  return Result();
}

void Solver::Start(const Table& table, const SolveLimits& limits) { search_->Start(table, limits); }

bool Solver::Continue(int64_t nodes) { return search_->Continue(nodes); }

bool Solver::Done() const { return search_->finished; }

const SolveResult& Solver::Result() const { return search_->result; }

SolveResult Solve(const Table& table, const SolveLimits& limits) {
  Solver solver;
  return solver.Solve(table, limits);
}

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Winnable: return "winnable";
    case Verdict::Lost: return "lost";
    case Verdict::Unknown: return "unknown";
  }
  return "unknown";
}

}  // namespace velmora::rules
