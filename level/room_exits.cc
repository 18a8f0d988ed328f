/*
 * Decides whether a room can be left, by scanning its sectors for a link down, up or through a
 * door to a room the level holds, then scanning its alternate room likewise; a reverse search
 * finds which room names a given one as its alternate.
 */
#include "level/room_exits.h"

#include "level/sectors.h"

namespace startset {
namespace {

bool ownWayOut(const FloorDataTable& floors, const Room& room) {
  const Level& level = floors.level();
  for (std::int64_t xi = 0; xi < room.xSectors; ++xi) {
    for (std::int64_t zi = 0; zi < room.zSectors; ++zi) {
      const auto sector = sectorAt(room, zi, xi);
      if (!sector) return false;  // past the table the record holds
      if (sector->roomBelow != kNoRoom && roomAt(level, sector->roomBelow)) return true;
      if (sector->roomAbove != kNoRoom && roomAt(level, sector->roomAbove)) return true;
      const auto door = floors.at(sector->floorDataIndex).doorTo;
      if (door && roomAt(level, *door)) return true;
    }
  }
  return false;
}

}  // namespace

bool roomHasWayOut(const FloorDataTable& floors, int room) {
  const Level& level = floors.level();
  const Room* own = roomAt(level, room);
  if (own == nullptr) return false;
  if (ownWayOut(floors, *own)) return true;
  const auto alternate = alternateIndex(*own);
  // A room that names itself would only repeat the scan that just failed.
  if (!alternate || *alternate == room) return false;
  const Room* flipped = roomAt(level, *alternate);
  return flipped != nullptr && ownWayOut(floors, *flipped);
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
