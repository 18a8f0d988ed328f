// Lara's start item: finding it, and moving it to the corner of one tile of
// one room as startset does.
#pragma once

#include <cstdint>

#include "level/level.h"
#include "level/units.h"

namespace startset {

// Lara's start item: the highest-numbered entity whose type is 0, or null
// when the level has none.
Entity* findStartEntity(Level& level);
const Entity* findStartEntity(const Level& level);

// True when `roomNumber`, counted from 1, names a room of the level.
bool hasRoom(const Level& level, std::int32_t roomNumber);

// The world x and z of the corner (lowest x and z) of tile `tilerow`,
// `tilecol` of a room whose origin is `room`, in 32-bit arithmetic that wraps.
struct StartCorner {
  std::int32_t x;
  std::int32_t z;
};
StartCorner startCorner(const RoomInfo& room, std::int32_t tilerow, std::int32_t tilecol);

// Moves Lara's start item to the corner (lowest x and z) of tile `tilerow`,
// `tilecol` of room `roomNumber`, all counted from 1; the row moves along z and
// the column along x. Tile numbers are not compared with the room's size. Does
// nothing when the room does not exist or the level has no start item.
void placeStart(Level& level, std::int32_t roomNumber, std::int32_t tilerow, std::int32_t tilecol);

}  // namespace startset
