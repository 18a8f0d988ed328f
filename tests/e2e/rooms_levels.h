// Levels for the end-to-end tests of startset-rooms, beside the demo level.
#pragma once

#include "tests/level_builder.h"

namespace startset::testing {

// Damaged floor data of every kind the survey names, a room with a table of
// 0 × 3, a room wider than one band of the map, a room flipped from another,
// and Lara in a room the level does not have.
LevelPlan damagedRoomsLevel();

}  // namespace startset::testing
