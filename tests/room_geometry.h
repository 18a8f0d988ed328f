// Rooms with real sector tables and the floor data their sectors point to,
// for the demo level and the tests of the room survey.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/level_builder.h"

namespace startset::testing {

// A room of `rows` (along z) by `cols` (along x) tiles whose origin is
// `xTile`, `zTile` tiles: walls on the outer ring, inside a floor and a
// ceiling at the heights given in clicks.
RoomPlan walledRoom(std::int32_t xTile, std::int32_t zTile, std::uint16_t rows, std::uint16_t cols,
                    std::int8_t floor, std::int8_t ceiling);

// The sector at tile `row`, `col` (from 1, as startset numbers them).
SectorPlan& tile(RoomPlan& room, int row, int col);

// An item of `type` at the centre of tile (zi, xi), counted from 0, of a room
// at the origin, at height `y`.
EntityPlan itemAt(std::uint16_t type, int zi, int xi, std::int32_t y = 0, std::uint16_t flags = 0,
                  std::uint16_t angle = 0, std::uint16_t room = 0);

// One floor-data entry: a setup word and the words that follow it.
using Entry = std::vector<std::uint16_t>;

Entry doorway(int roomIndex);
Entry floorSlope(int x, int z);
Entry ceilingSlope(int x, int z);
Entry kill();
// A trigger of `type` (0 trigger, 1 pad, 2 switch, 3 key, 4 pickup, ...)
// with the action words given; the last one gets the last-action flag. Switch,
// key and pickup triggers take `item` first.
Entry trigger(int type, std::vector<std::uint16_t> actions, std::uint16_t item = 0);
// An action word: `action` in bits 10 to 14, `value` below.
std::uint16_t action(int action, int value);

// The level's floor data, built entry list by entry list. Word 0 is a dummy,
// since a sector's index 0 means none.
class FloorDataPlan {
 public:
  // Appends the entries, the last one flagged, and returns their index.
  std::uint16_t add(const std::vector<Entry>& entries);

  std::vector<std::uint16_t> words{0};
};

// Two rooms; the second, 5 rows × 7 columns without walls at a negative
// origin, has each tile's floor at its own height: -(8 × zi + xi) clicks, so
// a swap of x and z, or a tile off by one either way, shows as a wrong height.
// Lara stands in its row 2, column 5.
LevelPlan asymmetricLevel();

}  // namespace startset::testing
