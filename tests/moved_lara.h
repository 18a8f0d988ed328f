// The level a run should leave: the level builder's description with Lara
// moved as the tool moves her, worked out here by hand.
#pragma once

#include "tests/level_builder.h"

namespace startset::testing {

// `plan` with its last entity of type 0 at the lowest corner of tile
// (row, col) of room `room` (all counted from 1), at height 32000.
LevelPlan withLaraAt(LevelPlan plan, int room, int row, int col);

}  // namespace startset::testing
