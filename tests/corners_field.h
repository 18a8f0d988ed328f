// A level of many kinds of corner side by side, for tests that compare a
// shortcut over plain corners with judging every tile: flat floors at two
// heights, a low ceiling, a slope, a trigger, a kill, an opening into a
// water room below, a block, a door, statics with collision (turned and
// not, one whose box reaches two tiles from its own) and a plant, and a room
// with an alternate.
#pragma once

#include <cstdint>

#include "tests/level_builder.h"

namespace startset::testing {

constexpr std::uint16_t kFieldStatueMesh = 20;  // a collision box 600 wide
constexpr std::uint16_t kFieldPlantMesh = 21;   // no collision
constexpr std::uint16_t kFieldBeamMesh = 22;    // a collision box 5,200 long along x
constexpr std::uint16_t kFieldAwayMesh = 23;    // a collision box 2,500 to 3,000 units to -z

// Lara stands in room 1 facing `facing`.
LevelPlan cornersField(std::uint16_t facing);

}  // namespace startset::testing
