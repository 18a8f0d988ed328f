#include "level/room_exits.h"

#include "level/sectors.h"
#include "level/tiles.h"

namespace startset {
namespace {

// A way out leads into another room: a doorway into its own room, or one
// whose doorways at that place lead back into it (the game goes on through
// the doorways it meets there until one ends), is none, nor an opening into
// itself.
bool ownWayOut(const RoomWalk& walk, int index, const Room& room) {
  const Level& level = walk.floors().level();
  for (std::int64_t xi = 0; xi < room.xSectors; ++xi) {
    for (std::int64_t zi = 0; zi < room.zSectors; ++zi) {
      const auto sector = sectorAt(room, zi, xi);
      if (!sector) return false;  // past the table the record holds
      for (const std::uint8_t next : {sector->roomBelow, sector->roomAbove})
        if (next != kNoRoom && next != index && roomAt(level, next)) return true;
      const auto door = walk.floors().brief(sector->floorDataIndex).doorTo;
      if (!door || *door == index) continue;
      const RoomWalk::Walk beyond =
          walk.throughDoorways(index, tileCorner(xi, room.info.x) + kTileSize / 2,
                               tileCorner(zi, room.info.z) + kTileSize / 2);
      if (beyond.problem.empty() && beyond.cell->room != index) return true;
    }
  }
  return false;
}

}  // namespace

bool roomHasWayOut(const RoomWalk& walk, int room) {
  const Level& level = walk.floors().level();
  const Room* own = roomAt(level, room);
  if (own == nullptr) return false;
  if (ownWayOut(walk, room, *own)) return true;
  const auto alternate = alternateIndex(*own);
  if (!alternate || *alternate == room) return false;
  const Room* flipped = roomAt(level, *alternate);
  return flipped != nullptr && ownWayOut(walk, *alternate, *flipped);
}

std::optional<int> baseRoomOf(const Level& level, int room) {
  for (int i = 0; const Room* base = roomAt(level, i); ++i) {
    if (i == room) continue;
    // An empty optional never equals a number, so rooms without an alternate are passed over; the
    // lowest matching index wins.
    if (alternateIndex(*base) == room) return i;
  }
  return std::nullopt;
}

}  // namespace startset
