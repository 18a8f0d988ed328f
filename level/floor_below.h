// Where the game finds the floor under a point: it follows the doorway of the
// sector there into the neighbouring room, then rooms below all the way down.
#pragma once

#include <cstdint>
#include <string>

#include "level/damage.h"
#include "level/floor_data_table.h"
#include "level/level.h"
#include "level/sectors.h"
#include "level/tiles.h"
#include "level/walk_ends.h"

namespace startset {

// The sector that holds the floor, with what it says.
struct FloorBelow : TileAddress {
  Sector sector;
  Damage damage;  // why the walk could not end on a sector; empty when it did
};

// The sector that holds the floor under world position `x`, `z` of the room at
// index `room`, seen from the bottom of the world. A doorway or room-below
// chain that loops, names a room the level lacks, or reaches a point outside
// a room's table ends the walk with a damage reason.
FloorBelow findFloorBelow(const FloorDataTable& floors, int room, std::int32_t x, std::int32_t z);

// The same, asked of many points of one level: each doorway and room-below
// chain is walked once. `floors` must outlive it.
class FloorsBelow {
 public:
  explicit FloorsBelow(const FloorDataTable& floors) : floors_(&floors), ends_(floors.level()) {}
  FloorBelow at(int room, std::int32_t x, std::int32_t z) const;

 private:
  const FloorDataTable* floors_;
  mutable WalkEnds<FloorBelow, 2> ends_;  // through doorways, then down
};

}  // namespace startset
