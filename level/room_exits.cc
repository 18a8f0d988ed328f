#include "level/room_exits.h"

#include "level/sectors.h"
#include "level/tiles.h"

namespace startset {
namespace {

// Where the doorway at tile zi, xi of room `from` takes her: the game goes on
// through the doorways it meets at that place until one ends (GetFloor,
// control.c). None when they lead round in a loop or into a room the level
// lacks.
std::optional<int> beyondDoorway(const FloorDataTable& floors, int from, std::int64_t zi,
                                 std::int64_t xi, int door) {
  const Level& level = floors.level();
  const Room& own = *roomAt(level, from);
  const std::int32_t x = tileCorner(xi, own.info.x) + kTileSize / 2;
  const std::int32_t z = tileCorner(zi, own.info.z) + kTileSize / 2;
  for (int room = door, steps = 0; steps <= level.roomCount; ++steps) {
    const Room* r = roomAt(level, room);
    if (r == nullptr) return std::nullopt;
    const auto sector = sectorAt(*r, tileIndexAt(z, r->info.z), tileIndexAt(x, r->info.x));
    const auto next = sector ? floors.at(sector->floorDataIndex)->doorTo : std::nullopt;
    if (!next) return room;
    room = *next;
  }
  return std::nullopt;
}

// A way out leads into another room: a doorway into its own room, or one
// whose doorways at that place lead back into it, is none, nor an opening
// into itself.
bool ownWayOut(const FloorDataTable& floors, int index, const Room& room) {
  const Level& level = floors.level();
  for (std::int64_t xi = 0; xi < room.xSectors; ++xi) {
    for (std::int64_t zi = 0; zi < room.zSectors; ++zi) {
      const auto sector = sectorAt(room, zi, xi);
      if (!sector) return false;  // past the table the record holds
      for (const std::uint8_t next : {sector->roomBelow, sector->roomAbove})
        if (next != kNoRoom && next != index && roomAt(level, next)) return true;
      const auto door = floors.at(sector->floorDataIndex)->doorTo;
      if (!door || *door == index) continue;
      const auto beyond = beyondDoorway(floors, index, zi, xi, *door);
      if (beyond && *beyond != index) return true;
    }
  }
  return false;
}

}  // namespace

bool roomHasWayOut(const FloorDataTable& floors, int room) {
  const Level& level = floors.level();
  const Room* own = roomAt(level, room);
  if (own == nullptr) return false;
  if (ownWayOut(floors, room, *own)) return true;
  const auto alternate = alternateIndex(*own);
  if (!alternate || *alternate == room) return false;
  const Room* flipped = roomAt(level, *alternate);
  return flipped != nullptr && ownWayOut(floors, *alternate, *flipped);
}

std::optional<int> baseRoomOf(const Level& level, int room) {
  for (int i = 0; const Room* base = roomAt(level, i); ++i) {
    if (i == room) continue;
    if (alternateIndex(*base) == room) return i;
  }
  return std::nullopt;
}

}  // namespace startset
