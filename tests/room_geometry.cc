/*
 * Builds rooms, items and floor data from small numbers, turning tiles into 1024 units and clicks
 * into 256. The entry helpers each return the words of one floor-data entry, and
 * FloorDataPlan::add joins such entries into a list and returns the index by which a sector can
 * refer to it.
 */
#include "tests/room_geometry.h"

namespace startset::testing {

RoomPlan walledRoom(std::int32_t xTile, std::int32_t zTile, std::uint16_t rows, std::uint16_t cols,
                    std::int8_t floor, std::int8_t ceiling) {
  RoomPlan room;
  room.x = xTile * 1024;
  room.z = zTile * 1024;
  room.yBottom = floor * 256;
  room.yTop = ceiling * 256;
  room.zSectors = rows;
  room.xSectors = cols;
  room.sectors.assign(std::size_t{rows} * cols, SectorPlan{});
  // Only inner tiles are set, so the outer ring keeps the defaults of SectorPlan. A 3 x 3 room
  // gets one open tile, a room 2 tiles wide none.
  for (int zi = 1; zi + 1 < rows; ++zi) {
    for (int xi = 1; xi + 1 < cols; ++xi) {
      SectorPlan& sector = sectorOf(room, zi, xi);
      sector.floor = floor;
      sector.ceiling = ceiling;
    }
  }
  room.alternateRoom = -1;
  room.flags = 0;
  return room;
}

SectorPlan& tile(RoomPlan& room, int row, int col) { return sectorOf(room, row - 1, col - 1); }

EntityPlan itemAt(std::uint16_t type, int zi, int xi, std::int32_t y, std::uint16_t flags,
                  std::uint16_t angle, std::uint16_t room) {
  EntityPlan item;
  item.typeId = type;
  item.room = room;
  item.x = xi * 1024 + 512;
  item.y = y;
  item.z = zi * 1024 + 512;
  item.angle = angle;
  item.flags = flags;
  return item;
}

Entry doorway(int roomIndex) { return {1, static_cast<std::uint16_t>(roomIndex)}; }

// Packs two signed bytes, x low and z high: x = -1, z = 2 gives 0x02FF.
static std::uint16_t slopeWord(int x, int z) {
  return static_cast<std::uint16_t>((x & 0xFF) | ((z & 0xFF) << 8));
}

Entry floorSlope(int x, int z) { return {2, slopeWord(x, z)}; }
Entry ceilingSlope(int x, int z) { return {3, slopeWord(x, z)}; }
Entry kill() { return {5}; }

std::uint16_t action(int kind, int value) {
  return static_cast<std::uint16_t>((kind << 10) | (value & 0x3FF));
}

Entry trigger(int type, std::vector<std::uint16_t> actions, std::uint16_t item) {
  Entry entry{static_cast<std::uint16_t>(4 | (type << 8)), 0x3E00};
  // The item word has to come before the actions, and the last-action flag goes on an action word,
  // not on it.
  if (type == 2 || type == 3 || type == 4) entry.push_back(item);
  if (!actions.empty()) actions.back() |= 0x8000;
  entry.insert(entry.end(), actions.begin(), actions.end());
  return entry;
}

std::uint16_t FloorDataPlan::add(const std::vector<Entry>& entries) {
  const auto index = static_cast<std::uint16_t>(words.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t setup = words.size();
    words.insert(words.end(), entries[i].begin(), entries[i].end());
    // The end flag belongs on the setup word of the last entry, not on its last word. A slope and
    // a kill added to a new plan give 0, 2, the slope word, 0x8005, and the index returned is 1.
    if (i + 1 == entries.size()) words[setup] |= 0x8000;
  }
  return index;
}

LevelPlan asymmetricLevel() {
  LevelPlan plan;
  RoomPlan room = walledRoom(3, -2, 5, 7, 0, -100);
  for (int zi = 0; zi < 5; ++zi) {
    for (int xi = 0; xi < 7; ++xi) {
      // The factor 8 exceeds the highest column index, 6, so no two tiles share a height. The
      // floors run from 0 to -38, which stays below the ceiling at -100 because y grows downwards.
      sectorOf(room, zi, xi).floor = static_cast<std::int8_t>(-(8 * zi + xi));
      sectorOf(room, zi, xi).ceiling = -100;
    }
  }
  plan.rooms = {walledRoom(0, 0, 3, 3, 0, -16), room};
  EntityPlan lara;
  lara.room = 1;
  // Both offsets lie close to a tile edge, 1000 and 1 of 1024, so a rounding slip lands in another
  // tile. From the room's origin z is 1025, which is index 1.
  lara.x = 3 * 1024 + 4 * 1024 + 1000;  // column 5
  lara.z = -2 * 1024 + 1 * 1024 + 1;    // row 2
  plan.entities = {lara};
  return plan;
}

}  // namespace startset::testing
