/*
 * Finds the start item by scanning the entities, and moves it in place once both it and the target
 * room are known to exist.
 */
#include "level/start_item.h"

#include <algorithm>
#include <type_traits>

#include "level/sectors.h"
#include "level/tiles.h"

namespace startset {
Entity* findStartEntity(Level& level) {
  // The cast only gives back the write access the caller already had to `level`.
  return const_cast<Entity*>(findStartEntity(static_cast<const Level&>(level)));
}

const Entity* findStartEntity(const Level& level) {
  for (int i = entityCount(level); i > 0; --i) {
    if (level.entities[i - 1].typeId == 0) return &level.entities[i - 1];
  }
  return nullptr;
}

StartCorner startCorner(const RoomInfo& room, std::int32_t tilerow, std::int32_t tilecol) {
  // The command's numbers count from 1.
  return {tileCorner(std::int64_t{tilecol} - 1, room.x),
          tileCorner(std::int64_t{tilerow} - 1, room.z)};
}

bool hasRoom(const Level& level, std::int32_t roomNumber) {
  // Both limits apply: the stored count and what the array can hold.
  return roomNumber >= 1 && roomNumber <= level.roomCount &&
         roomNumber <= static_cast<std::int32_t>(std::extent_v<decltype(Level::rooms)>);
}

void placeStart(Level& level, std::int32_t roomNumber, std::int32_t tilerow, std::int32_t tilecol) {
  Entity* lara = findStartEntity(level);
  // Must come before any write and before roomNumber - 1 is used as an index.
  if (lara == nullptr || !hasRoom(level, roomNumber)) return;
  const StartCorner corner = startCorner(level.rooms[roomNumber - 1].info, tilerow, tilecol);
  lara->room = static_cast<std::uint16_t>(roomNumber - 1);
  lara->x = corner.x;
  lara->y = kStartHeight;
  lara->z = corner.z;
  // Clears the high byte only: 0x4012 becomes 0x0012.
  lara->angle = static_cast<std::uint16_t>(lara->angle & 0x00FF);
  lara->intensity = 0xFFFF;
}

}  // namespace startset
