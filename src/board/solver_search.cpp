/*
 * Searches for a short move sequence from a board to a solved one: A* when the weight is 1, a
 * greedier weighted variant otherwise. Boards live in one growing node list, a hash table maps a
 * board to its index there, and open entries sit in stacks indexed by key. The main loop expands a
 * node from the lowest filled stack and pushes the children that are new or were reached more
 * cheaply. Parent indices then lead from the goal back to the root.
 */
#include "board/solver_search.h"

#include <algorithm>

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
};

// Open addressing over node indices; the nodes themselves hold the keys.
class StateTable {
public:
    // The slot count must stay a power of two, because a hash is cut to a slot index with a mask
    // of size minus one.
    explicit StateTable(std::vector<Node>& nodes) : nodes_(nodes) { slots_.assign(1u << 12, kNoNode); }

    // Index of the node holding `state`, or the slot where it belongs (as ~slot).
    std::uint32_t find(const State& state, std::uint64_t hash, std::size_t& slot) const {
        slot = hash & (slots_.size() - 1);
        while (slots_[slot] != kNoNode) {
            if (nodes_[slots_[slot]].state == state) return slots_[slot];
            slot = (slot + 1) & (slots_.size() - 1);
        }
        // On a miss `slot` is left at the free slot found; use it before another insertion fills
        // it or resizes the table.
        return kNoNode;
    }

    void insertAt(std::size_t slot, std::uint32_t node) {
        slots_[slot] = node;
        // Keeping half of the slots free lets every probe end. With 4096 slots the 2049th
        // insertion doubles the table, and that rehashes boards through nodes_, so a node must be
        // in the list before its index is inserted.
        if (++used_ * 2 > slots_.size()) grow();
    }

private:
    void grow() {
        std::vector<std::uint32_t> old(slots_.size() * 2, kNoNode);
        old.swap(slots_);
        for (std::uint32_t idx : old) {
            if (idx == kNoNode) continue;
            std::size_t s = hashState(nodes_[idx].state) & (slots_.size() - 1);
            while (slots_[s] != kNoNode) s = (s + 1) & (slots_.size() - 1);
            slots_[s] = idx;
        }
    }

    std::vector<Node>& nodes_;
    std::vector<std::uint32_t> slots_;
    std::size_t used_ = 0;
};

// Nothing is cleared between runs, so an instance serves a single call of run.
class Search {
public:
    Search(int n, const LowerBound& bound, const SearchOptions& options)
        : n_(n), bound_(bound), options_(options), table_(nodes_) {}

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
        table_.find(root, hashState(root), slot);
        nodes_.push_back(Node{root, kNoNode, 0, 0});
        table_.insertAt(slot, 0);
        push(key(0, h0, 0), 0, 0);

        std::uint32_t goal = kNoNode;
        int upper = options_.upperBound;
        std::uint64_t popped = 0;
        for (;;) {
            // A reference, so that a push during expansion can take the loop back to a lower key.
            std::size_t& level = level_;
            while (level < open_.size() && open_[level].empty()) ++level;
            // With weight 1 nothing still open can beat `upper` once the level reaches it. A root
            // bound of 11 with an upper bound of 9 ends the loop before any expansion and reports
            // min(11, 9) = 9.
            const bool proofDone = options_.weight == 1 && int(level) >= upper;
            if (level >= open_.size() || proofDone) {
                out.states = nodes_.size();
                out.lowerBound = options_.weight == 1 ? std::min<int>(int(level), upper) : 0;
                if (goal != kNoNode) return found(out, goal, options_.weight == 1);
                out.kind = SearchOutcome::Kind::Exhausted;
                return out;
            }
            const OpenEntry entry = open_[level].back();
            open_[level].pop_back();
            if (nodes_[entry.node].g != entry.g) continue;
            // The clock is read once per 256 live entries to keep the loop cheap, so the deadline
            // can be overrun by that many expansions.
            if ((++popped & 255) == 0 && std::chrono::steady_clock::now() >= options_.deadline) {
                return outOfBudget(out, int(level), goal);
            }
            const std::uint32_t done = expand(entry.node, int(level), upper, goal);
            if (done != kNoNode) {
                out.states = nodes_.size();
                out.lowerBound = nodes_[done].g;
                return found(out, done, options_.weight == 1);
            }
            if (nodes_.size() >= options_.stateBudget) return outOfBudget(out, int(level), goal);
        }
    }

private:
    // With weight 1, a child with g 9 and h 10 under a parent key of 20 gets 20, not 19. With
    // weight 2, g 5 and h 7 give 5 + 14 = 19, which may overstate the true length and so proves no
    // bound.
    int key(int g, int h, int parentKey) const {
        if (options_.weight == 1) return std::max(g + h, parentKey);  // pathmax keeps keys monotone
        return g + options_.weight * h;
    }

    void push(int k, std::uint32_t node, std::uint16_t g) {
        if (std::size_t(k) >= open_.size()) open_.resize(k + 1);
        open_[k].push_back({node, g});
        level_ = std::min(level_, std::size_t(k));  // weighted keys can drop below the current level
    }

    // Expands one node; returns a goal node when the search can stop at once.
    std::uint32_t expand(std::uint32_t idx, int level, int& upper, std::uint32_t& goal) {
        // Copied, because reach may append to nodes_ and move its storage, which would leave a
        // reference dangling.
        const State s = nodes_[idx].state;
        const int g = nodes_[idx].g + 1;
        const BucketCode lastTarget = nodes_[idx].lastTarget;
        for (int i = 0; i < n_; ++i) {
            const BucketCode src = s.codes[i];
            const BucketFacts& fs = facts(src);
            // Moving the ball just placed once more only splits one move into two, so that source
            // is skipped; the test is by code because sorting loses bucket positions. The
            // neighbour test drops repeated sources: of codes A, A, B only the first A is tried.
            if (fs.count == 0 || src == lastTarget || (i > 0 && s.codes[i - 1] == src)) continue;
            const BucketCode srcAfter = withoutTop(src, fs.count);
            BucketCode lastTried = 0xFFFF;
            for (int j = 0; j < n_; ++j) {
                const BucketCode dst = s.codes[j];
                if (j == i || dst == lastTried) continue;
                const BucketFacts& fd = facts(dst);
                if (fd.count == kBucketCapacity) continue;
                lastTried = dst;
                // A lone ball moved to an empty bucket only swaps two buckets, which is the same
                // board once sorted.
                if (fs.count == 1 && fd.count == 0) continue;
                State child = s;
                child.codes[i] = srcAfter;
                child.codes[j] = withTop(dst, fd.count, fs.top);
                // Read before resort moves the buckets; it becomes the child's lastTarget.
                const BucketCode filled = child.codes[j];
                const int h = bound_(child, n_);
                // The limit is exclusive: with an upper bound of 20, only solutions of 19 moves or
                // fewer are kept. Pruning here also spares the sorting and hashing.
                if (g + h >= upper) continue;
                resort(child, n_);
                const std::uint32_t c = reach(child, idx, g, filled);
                if (c == kNoNode) continue;
                if (h == 0) {
                    if (options_.weight != 1 || g <= level) return c;
                    upper = g;  // a shorter one may still exist between level and g
                    goal = c;
                    continue;
                }
                push(key(g, h, level), c, std::uint16_t(g));
            }
        }
        return kNoNode;
    }

    // Records `child` reached with cost g; returns its node unless it was already reached as cheaply.
    std::uint32_t reach(const State& child, std::uint32_t parent, int g, BucketCode filled) {
        std::size_t slot;
        const std::uint32_t known = table_.find(child, hashState(child), slot);
        if (known != kNoNode) {
            Node& node = nodes_[known];
            if (node.g <= g) return kNoNode;
            // A cheaper route rewrites the node in place. If its cost drops from 9 to 7, the open
            // entry carrying 9 goes stale and the caller pushes a new one. lastTarget belongs to
            // the route, so it changes along with the parent.
            node.g = std::uint16_t(g);
            node.parent = parent;
            node.lastTarget = filled;
            return known;
        }
        const std::uint32_t idx = std::uint32_t(nodes_.size());
        nodes_.push_back(Node{child, parent, std::uint16_t(g), filled});
        table_.insertAt(slot, idx);
        return idx;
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
        out.lowerBound = options_.weight == 1 ? level : 0;
        if (goal != kNoNode) {
            found(out, goal, false);
        }
        out.kind = SearchOutcome::Kind::OutOfBudget;
        return out;
    }

    const int n_;
    const LowerBound& bound_;
    const SearchOptions options_;
    std::vector<Node> nodes_;
    StateTable table_;
    std::vector<std::vector<OpenEntry>> open_;
    std::size_t level_ = 0;  // lowest key that may still have open entries
};

}  // namespace

SearchOutcome bestFirstSearch(const State& root, int n, const LowerBound& bound, const SearchOptions& options) {
    Search search(n, bound, options);
    return search.run(root);
}

}  // namespace bs::solver::detail
