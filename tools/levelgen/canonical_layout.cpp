#include "canonical_layout.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace bs::levelgen {

namespace {

// Renamings tried at most; past this (boards far more symmetric than shaken ones) the renaming
// within groups of look-alike colours is left as found, which can only miss a duplicate.
constexpr long kMaxRenamings = 40320;

// What a colour looks like without its name: for each of its balls, its height and the pattern of
// its bucket (empty, this colour, another colour) slot by slot.
std::vector<int> colourShape(const solver::Layout& layout, int colour) {
    std::vector<int> shape;
    for (const solver::BallStack& stack : layout) {
        int pattern = 0;
        for (int k = 0; k < solver::kBucketCapacity; ++k) {
            const int cell = k >= int(stack.size()) ? 0 : stack[std::size_t(k)] == colour ? 1 : 2;
            pattern = pattern * 3 + cell;
        }
        for (std::size_t k = 0; k < stack.size(); ++k) {
            if (stack[k] == colour) shape.push_back(int(k) * 81 + pattern);
        }
    }
    std::sort(shape.begin(), shape.end());
    return shape;
}

std::string keyFor(const solver::Layout& layout, const std::map<int, int>& rename) {
    std::vector<std::string> buckets;
    for (const solver::BallStack& stack : layout) {
        std::string b;
        for (int c : stack) b += char('a' + rename.at(c));
        buckets.push_back(b);
    }
    std::sort(buckets.begin(), buckets.end());
    std::string key;
    for (const std::string& b : buckets) key += b + '/';
    return key;
}

}  // namespace

std::string canonicalKey(const solver::Layout& layout) {
    std::vector<int> colours;
    for (const solver::BallStack& stack : layout) {
        for (int c : stack) {
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
    }
    // Order colours by shape; only colours of equal shape can trade names in the canonical form.
    std::vector<std::pair<std::vector<int>, int>> shaped;
    for (int c : colours) shaped.push_back({colourShape(layout, c), c});
    std::sort(shaped.begin(), shaped.end());
    std::vector<std::vector<int>> groups;
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        if (i == 0 || shaped[i].first != shaped[i - 1].first) groups.emplace_back();
        groups.back().push_back(shaped[i].second);
    }
    long renamings = 1;
    for (auto& g : groups) {
        std::sort(g.begin(), g.end());
        for (std::size_t f = 2; f <= g.size() && renamings <= kMaxRenamings; ++f) renamings *= long(f);
    }
    const bool exhaustive = renamings <= kMaxRenamings;

    std::string best;
    for (bool more = true; more;) {
        std::map<int, int> rename;
        for (const auto& g : groups) {
            for (int c : g) rename.emplace(c, int(rename.size()));
        }
        std::string key = keyFor(layout, rename);
        if (best.empty() || key < best) best = std::move(key);
        // Next combination of orders within the groups, like an odometer.
        more = false;
        if (!exhaustive) break;
        for (auto& g : groups) {
            if (std::next_permutation(g.begin(), g.end())) {
                more = true;
                break;
            }
        }
    }
    return best;
}

}  // namespace bs::levelgen
