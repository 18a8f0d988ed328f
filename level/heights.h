// The floor's height at a point inside a tile, as the game computes it.
#pragma once

#include <cstdint>
#include <optional>

#include "level/sectors.h"

namespace startset {

// The world y of the floor at world `x`, `z` of a tile whose floor is `floor`
// clicks and whose floor data gives `slope`. The high byte of the slope word
// tilts along z, the low byte along x. A positive slope lowers the floor
// (larger y) towards the tile's low edge: by slope × 1023 / 4 units at an
// offset of 0 within the tile, nothing at 1023; a negative one lowers it
// towards the high edge: by |slope| × offset / 4, rounded away from zero as
// the game's arithmetic shift does. The sum wraps to 16 bits as the game's
// does; a wall's "no height" is tilted like any floor.
std::int32_t floorHeightAt(std::int8_t floor, const std::optional<FloorSlope>& slope,
                           std::int32_t x, std::int32_t z);

// How far `slope` lowers the floor at world `x`, `z` below the floor byte's
// height, before that wrap: 0 to 65472 units. The two axes add, so the four
// corners of a tile lie in one plane: the drop at its high x, high z corner is
// those at high x, low z and low x, high z less the one at low x, low z.
std::int32_t floorSlopeDrop(const std::optional<FloorSlope>& slope, std::int32_t x, std::int32_t z);

}  // namespace startset
