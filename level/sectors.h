// A room's sectors and the floor data they point to, read with bounds:
// whatever the record holds, nothing is read outside its arrays, and damaged
// floor data is reported, never followed past the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level/trunit.h"
#include "level/units.h"

namespace startset {

constexpr std::uint8_t kNoRoom = 255;    // no room below or above
constexpr std::int8_t kNoHeight = -127;  // a wall's floor and ceiling, in clicks

// One 8-byte sector as the file stores it.
struct Sector {
  std::uint16_t floorDataIndex = 0;  // 0: no floor data
  std::int16_t box = 0;
  std::uint8_t roomBelow = kNoRoom;  // room index from 0
  std::int8_t floor = kNoHeight;     // clicks
  std::uint8_t roomAbove = kNoRoom;
  std::int8_t ceiling = kNoHeight;
};

// The room's sectors that its table holds: zSectors × xSectors, no more than
// the record's capacity.
std::int64_t sectorCount(const Room& room);

// The sector at z index `zi` and x index `xi` (both from 0; z is the inner
// index of the table), or none outside the table.
std::optional<Sector> sectorAt(const Room& room, std::int64_t zi, std::int64_t xi);

// The room at `index` (from 0), or null when the level has no such room.
const Room* roomAt(const Level& level, std::int64_t index);

// Room flags and the alternate room.
bool isWaterRoom(const Room& room);
std::optional<int> alternateIndex(const Room& room);  // from 0; none for -1

struct FloorSlope {
  int x = 0;  // signed clicks
  int z = 0;
};

struct FloorTrigger {
  int type =
      0;  // 0 trigger, 1 pad, 2 switch, 3 key, 4 pickup, 5 heavy, 6 antipad, 7 combat, 8 dummy
  bool endsLevel = false;  // an action 7
  bool current = false;    // an action 2
};

// What one sector's floor-data entries say.
struct FloorData {
  std::optional<int> doorTo;  // room index from 0
  std::optional<FloorSlope> floorSlope;
  std::optional<FloorSlope> ceilingSlope;
  std::optional<FloorTrigger> trigger;
  bool kill = false;
  std::string damage;  // why the entries cannot be read; empty when they can
};

// Walks the entries that start at word `index` of the level's floor data.
// Index 0 means none. The walk stops at the entry with the last-entry flag; an
// index or entry past the end of the words, or an unknown function, ends it
// with a damage reason and what was read so far.
FloorData readFloorData(const Level& level, std::uint16_t index);

}  // namespace startset
