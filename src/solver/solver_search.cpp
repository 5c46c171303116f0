#include "solver/solver_search.h"

#include <algorithm>
#include <array>

namespace bs::solver::detail {

namespace {

constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

struct Node {
    State state;
    std::uint32_t parent = kNoNode;
    std::uint16_t g = 0;
    BucketCode lastTarget = 0;  // code of the bucket the last move filled; 0 (never a source) at the root
};

struct OpenEntry {
    std::uint32_t node;
    std::uint16_t g;  // the entry is stale once the node was reached more cheaply
    bool sharp;       // its key already counts the sharp bound
};

// Open addressing over node indices; the nodes themselves hold the keys. A slot keeps the high half
// of its state's hash beside the node index, and the slot is chosen from that half too: a probe
// touches a node only when the halves match, and growing the table reads no node at all.
class StateTable {
public:
    // `slots` and `spare` are reused buffers: only their capacity survives from an earlier search.
    StateTable(const std::vector<Node>& nodes, std::vector<std::uint64_t>& slots, std::vector<std::uint64_t>& spare)
        : nodes_(nodes), slots_(slots), spare_(spare) {
        slots_.assign(1u << 12, kEmpty);
    }

    // Index of the node holding `state`, or kNoNode and the slot where it belongs.
    std::uint32_t find(const State& state, std::uint64_t hash, std::size_t& slot) const {
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = tagOf(hash);
        for (slot = tag & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = slots_[slot];
            if (entry == kEmpty) return kNoNode;
            const std::uint32_t idx = std::uint32_t(entry);
            if (std::uint32_t(entry >> 32) == tag && nodes_[idx].state == state) return idx;
        }
    }

    void insertAt(std::size_t slot, std::uint64_t hash, std::uint32_t node) {
        slots_[slot] = std::uint64_t(tagOf(hash)) << 32 | node;
        if (++used_ * 2 > slots_.size()) grow();
    }

    // Asks the memory for the first slot `hash` probes, and for its node when the tag there matches;
    // a later find then mostly waits for nothing.
    void prefetchSlot(std::uint64_t hash) const { __builtin_prefetch(&slots_[tagOf(hash) & (slots_.size() - 1)]); }
    void prefetchNode(std::uint64_t hash) const {
        const std::uint64_t entry = slots_[tagOf(hash) & (slots_.size() - 1)];
        if (entry != kEmpty && std::uint32_t(entry >> 32) == tagOf(hash)) __builtin_prefetch(&nodes_[std::uint32_t(entry)]);
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);
    static std::uint32_t tagOf(std::uint64_t hash) { return std::uint32_t(hash >> 32); }

    void grow() {
        spare_.assign(slots_.size() * 2, kEmpty);
        const std::size_t mask = spare_.size() - 1;
        for (const std::uint64_t entry : slots_) {
            if (entry == kEmpty) continue;
            std::size_t s = (entry >> 32) & mask;
            while (spare_[s] != kEmpty) s = (s + 1) & mask;
            spare_[s] = entry;
        }
        slots_.swap(spare_);
    }

    const std::vector<Node>& nodes_;
    std::vector<std::uint64_t>& slots_;
    std::vector<std::uint64_t>& spare_;
    std::size_t used_ = 0;
};

// A board one move away from the one being expanded, waiting for its table lookup.
struct Child {
    State state;
    std::uint64_t hash;
    BucketCode filled;  // code of the bucket the move filled
    // Its bound but for the blocking cycles; the whole bound when the parent is not bounded
    // incrementally.
    LowerBound::ChildBound bound;
};

// What a search allocates, kept per thread from one search to the next: the generator and the
// checks solve hundreds of boards on each thread, and fresh multi-megabyte buffers for every one
// cost more in page faults than the search spends on many boards.
struct Workspace {
    std::vector<Node> nodes;
    std::vector<std::uint64_t> slots, spare;
    std::vector<std::vector<OpenEntry>> open;
    std::array<Child, kMaxBuckets * (kMaxBuckets - 1)> children;
};

class Search {
public:
    Search(int n, const LowerBound& bound, const SearchOptions& options, Workspace& work)
        : n_(n),
          bound_(bound),
          options_(options),
          nodes_(work.nodes),
          table_(work.nodes, work.slots, work.spare),
          open_(work.open),
          children_(work.children) {
        nodes_.clear();
        for (auto& entries : open_) entries.clear();
    }

    SearchOutcome run(const State& root) {
        SearchOutcome out;
        const int h0 = bound_(root, n_);
        if (h0 == 0) {
            out.kind = SearchOutcome::Kind::Found;
            out.path = {root};
            out.proven = true;
            return out;
        }
        std::size_t slot;
        const std::uint64_t hash = hashState(root);
        table_.find(root, hash, slot);
        nodes_.push_back(Node{root, kNoNode, 0, 0});
        table_.insertAt(slot, hash, 0);
        push(key(0, h0, 0), 0, 0);

        std::uint32_t goal = kNoNode;
        int upper = options_.upperBound;
        std::uint64_t popped = 0;
        for (;;) {
            std::size_t& level = level_;
            while (level < open_.size() && open_[level].empty()) ++level;
            const bool proofDone = options_.admissible() && int(level) >= upper;
            if (level >= open_.size() || proofDone) {
                out.states = nodes_.size();
                out.examined = examined_;
                out.lowerBound = options_.admissible() ? std::min<int>(int(level), upper) : 0;
                if (goal != kNoNode) return found(out, goal, options_.admissible());
                out.kind = SearchOutcome::Kind::Exhausted;
                return out;
            }
            const OpenEntry entry = open_[level].back();
            open_[level].pop_back();
            if (nodes_[entry.node].g != entry.g) continue;
            // Children are keyed by the cheap bound; the sharp one, far dearer, only for the boards
            // about to be expanded. Where it says more, the board waits at its truer key (or goes,
            // when that reaches the cap), and most of the boards a proof would expand never are.
            if (options_.sharpBound && options_.admissible() && !entry.sharp) {
                const int sharpKey = entry.g + bound_.sharp(nodes_[entry.node].state, n_);
                if (sharpKey > int(level)) {
                    ++sharpened_;
                    if (sharpKey < upper) push(sharpKey, entry.node, entry.g, true);
                    continue;
                }
            }
            // A board of twelve colours has up to 180 children: 32 expansions are well under a
            // millisecond, so a hint's deadline is kept to within that.
            if ((++popped & 31) == 0 && std::chrono::steady_clock::now() >= options_.deadline) {
                return outOfBudget(out, int(level), goal);
            }
            const std::uint32_t done = expand(entry.node, int(level), upper, goal);
            if (done != kNoNode) {
                out.states = nodes_.size();
                out.examined = examined_;
                out.lowerBound = nodes_[done].g;
                return found(out, done, options_.admissible());
            }
            if (nodes_.size() >= options_.stateBudget || examined_ >= options_.examineBudget) {
                return outOfBudget(out, int(level), goal);
            }
        }
    }

private:
    int key(int g, int h, int parentKey) const {
        if (options_.admissible()) return std::max(g + h, parentKey);  // pathmax keeps keys monotone
        return g * options_.gWeight + h * options_.hWeight;
    }

    void push(int k, std::uint32_t node, std::uint16_t g, bool sharp = false) {
        if (std::size_t(k) >= open_.size()) open_.resize(k + 1);
        open_[k].push_back({node, g, sharp});
        level_ = std::min(level_, std::size_t(k));  // weighted keys can drop below the current level
    }

    // Expands one node; returns a goal node when the search can stop at once.
    std::uint32_t expand(std::uint32_t idx, int level, int& upper, std::uint32_t& goal) {
        bound_.prepare(nodes_[idx].state, n_, parent_);
        const int g = nodes_[idx].g + 1;
        const int count = generateChildren(nodes_[idx], g, upper);
        // The table is far larger than the caches: ask for every child's slot, then for the nodes
        // those slots name, and only then look the children up in turn.
        for (int k = 0; k < count; ++k) table_.prefetchSlot(children_[std::size_t(k)].hash);
        for (int k = 0; k < count; ++k) table_.prefetchNode(children_[std::size_t(k)].hash);
        for (int k = 0; k < count; ++k) {
            const Child& child = children_[std::size_t(k)];
            // Look the child up before counting its blocking cycles: many children are boards
            // already reached as cheaply, and the cycles are the dearest part of the bound.
            std::size_t slot;
            const std::uint32_t known = table_.find(child.state, child.hash, slot);
            if (known != kNoNode && nodes_[known].g <= g) continue;
            const int h = parent_.incremental ? bound_.childBound(parent_, child.bound) : child.bound.base;
            if (g + h >= upper) continue;
            std::uint32_t c = known;
            if (known != kNoNode) {
                Node& node = nodes_[known];
                node.g = std::uint16_t(g);
                node.parent = idx;
                node.lastTarget = child.filled;
            } else {
                c = std::uint32_t(nodes_.size());
                nodes_.push_back(Node{child.state, idx, std::uint16_t(g), child.filled});
                table_.insertAt(slot, child.hash, c);
            }
            if (h == 0) {
                if (!options_.admissible() || g <= level) return c;
                upper = g;  // a shorter one may still exist between level and g
                goal = c;
                continue;
            }
            push(key(g, h, level), c, std::uint16_t(g));
        }
        return kNoNode;
    }

    // Fills children_ with the boards one useful move away from `node`'s, in move order, leaving
    // out those whose bound already shows they cannot finish in fewer than `upper` moves.
    int generateChildren(const Node& node, int g, int upper) {
        const State& s = node.state;
        const BucketCode lastTarget = node.lastTarget;
        // Each bucket's ball count, looked up once rather than once per source.
        std::array<std::uint8_t, kMaxBuckets> counts;
        for (int j = 0; j < n_; ++j) counts[std::size_t(j)] = facts(s.codes[std::size_t(j)]).count;
        int count = 0;
        for (int i = 0; i < n_; ++i) {
            const BucketCode src = s.codes[std::size_t(i)];
            const BucketFacts& fs = facts(src);
            if (fs.count == 0 || src == lastTarget || (i > 0 && s.codes[std::size_t(i - 1)] == src)) continue;
            const BucketCode srcAfter = withoutTop(src, fs.count);
            BucketCode lastTried = 0xFFFF;
            for (int j = 0; j < n_; ++j) {
                const BucketCode dst = s.codes[std::size_t(j)];
                if (j == i || dst == lastTried) continue;
                const int dstCount = counts[std::size_t(j)];
                if (dstCount == kBucketCapacity) continue;
                lastTried = dst;
                if (fs.count == 1 && dstCount == 0) continue;
                const BucketCode filled = withTop(dst, dstCount, fs.top);
                ++examined_;
                LowerBound::ChildBound bound;
                if (parent_.incremental) {
                    bound = bound_.childBase(parent_, i, srcAfter, j, filled);
                    if (g + bound.base >= upper) continue;  // hopeless before its cycles are counted
                }
                Child& child = children_[std::size_t(count)];
                child.state = s;
                child.state.codes[std::size_t(i)] = srcAfter;
                child.state.codes[std::size_t(j)] = filled;
                child.filled = filled;
                resort(child.state, n_, i, j);
                if (!parent_.incremental) {
                    bound.base = bound_(child.state, n_);  // the whole bound
                    if (g + bound.base >= upper) continue;
                }
                child.bound = bound;
                child.hash = hashState(child.state);
                ++count;
            }
        }
        return count;
    }

    SearchOutcome& found(SearchOutcome& out, std::uint32_t goal, bool proven) {
        out.kind = SearchOutcome::Kind::Found;
        out.proven = proven;
        for (std::uint32_t at = goal; at != kNoNode; at = nodes_[at].parent) out.path.push_back(nodes_[at].state);
        std::reverse(out.path.begin(), out.path.end());
        return out;
    }

    SearchOutcome& outOfBudget(SearchOutcome& out, int level, std::uint32_t goal) {
        out.states = nodes_.size();
        out.examined = examined_;
        out.lowerBound = options_.admissible() ? level : 0;
        if (goal != kNoNode) {
            found(out, goal, false);
        }
        out.kind = SearchOutcome::Kind::OutOfBudget;
        return out;
    }

    const int n_;
    const LowerBound& bound_;
    const SearchOptions options_;
    std::vector<Node>& nodes_;
    StateTable table_;
    std::vector<std::vector<OpenEntry>>& open_;  // by key; entries beyond the keys in use stay empty
    std::array<Child, kMaxBuckets * (kMaxBuckets - 1)>& children_;
    LowerBound::Parent parent_;  // the board being expanded, as its children's bounds need it
    std::size_t level_ = 0;  // lowest key that may still have open entries
    std::uint64_t examined_ = 0;
    std::uint64_t sharpened_ = 0;  // boards the sharp bound sent to a later key
};

}  // namespace

SearchOutcome bestFirstSearch(const State& root, int n, const LowerBound& bound, const SearchOptions& options) {
    thread_local Workspace work;
    Search search(n, bound, options, work);
    return search.run(root);
}

}  // namespace bs::solver::detail
