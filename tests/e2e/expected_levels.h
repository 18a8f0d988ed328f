// The levels the end-to-end tests start from and those they expect the tool to
// leave, made with the level builder.
#pragma once

#include <string>

#include "tests/level_builder.h"

namespace startset::testing {

// The demo level as written before a run.
std::string demoBytes(bool tub = false);

// The demo level with Lara (entity 2) moved as the tool should move her.
std::string demoWithLaraAt(int room, int row, int col, bool tub = false);

// The demo level with 150 small rooms: more pieces than one gathered write
// takes, so that the level goes out in more than one write.
LevelPlan manyRoomsLevel();

}  // namespace startset::testing
