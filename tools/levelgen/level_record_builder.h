// Turns a scrambled board into the level record the game loads.
#pragma once

#include <vector>

#include "board/level_records.h"
#include "solver/solver.h"
#include "scrambler.h"

namespace bs::levelgen {

// Record colour of a scrambler colour: the scrambler numbers colours 0..11 and shows 0 in black;
// records hold 1..12, where 12 is the black one, so 0 becomes 12 and the rest keep their id.
int recordColour(int scramblerColour);

// Buckets "Bucket_0".. with bucket_id 0..n-1 at bucketPositions(n), unit scale, every ball on its
// slot point; the floor keeps its default transform (bottom_position.x is 0).
LevelItem buildLevelRecord(const std::vector<ScrambledStack>& stacks, const std::vector<bool>& blank);

// The colours of a record as the solver sees them, bucket by bucket.
solver::Layout layoutOf(const LevelItem& record);

// True when some bucket already holds four balls of one colour.
bool hasCompleteBucket(const solver::Layout& layout);

}  // namespace bs::levelgen
