// How a tile of a room differs from the same world tile of its alternate: a
// flip swaps the two, so a start there can change under her.
#pragma once

#include <cstdint>

#include "level/floor_data_table.h"
#include "level/level.h"

namespace startset {

enum class SectorKind { kMissing, kWall, kFloor, kDoorway, kPit };

// What a sector is, as the game meets it: a doorway first (the game follows
// it before anything else), then a wall ("no height"), then an opening into a
// room below, else a floor. kMissing outside the room's table.
SectorKind sectorKind(const FloorDataTable& floors, const Room& room, std::int64_t zi,
                      std::int64_t xi);

struct FlipDifference {
  bool kind = false;
  bool floor = false;  // height in clicks or floor slope
  bool water = false;
  bool any() const { return kind || floor || water; }
};

// Tile `zi`, `xi` (from 0) of room `room` against the tile at the same world
// position of its alternate. No alternate, or one the level lacks: no
// difference.
FlipDifference flipDifference(const FloorDataTable& floors, int room, std::int64_t zi,
                              std::int64_t xi);

}  // namespace startset
