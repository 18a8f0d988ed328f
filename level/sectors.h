// A room's sectors and the floor data they point to, read with bounds:
// whatever the record holds, nothing is read outside its arrays, and damaged
// floor data is reported, never followed past the end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "level/damage.h"
#include "level/level.h"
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
// Inline, as every tile's rules ask for several sectors.
inline std::int64_t sectorCount(const Room& room) {
  const std::int64_t count = std::int64_t{room.zSectors} * room.xSectors;
  return std::min<std::int64_t>(count, std::extent_v<decltype(Room::sectors)>);
}

// The sector at z index `zi` and x index `xi` (both from 0; z is the inner
// index of the table), or none outside the table.
inline std::optional<Sector> sectorAt(const Room& room, std::int64_t zi, std::int64_t xi) {
  if (zi < 0 || xi < 0 || zi >= room.zSectors || xi >= room.xSectors) return std::nullopt;
  const std::int64_t index = zi + xi * room.zSectors;
  if (index >= sectorCount(room)) return std::nullopt;
  const std::uint8_t* bytes = room.sectors[index].bytes;
  const auto word = [&](int at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));  // little-endian
  };
  Sector sector;
  sector.floorDataIndex = word(0);
  sector.box = static_cast<std::int16_t>(word(2));
  sector.roomBelow = bytes[4];
  sector.floor = static_cast<std::int8_t>(bytes[5]);
  sector.roomAbove = bytes[6];
  sector.ceiling = static_cast<std::int8_t>(bytes[7]);
  return sector;
}

// The room at `index` (from 0), or null when the level has no such room.
inline const Room* roomAt(const Level& level, std::int64_t index) {
  const std::int64_t count =
      std::min<std::int64_t>(level.roomCount, std::extent_v<decltype(Level::rooms)>);
  if (index < 0 || index >= count) return nullptr;
  return &level.rooms[index];
}

// The entities the record holds: its count, no more than its array.
inline int entityCount(const Level& level) {
  return std::clamp<int>(level.entityCount, 0, std::extent_v<decltype(Level::entities)>);
}

// Room flags and the alternate room.
bool isWaterRoom(const Room& room);
std::optional<int> alternateIndex(const Room& room);  // from 0; none for -1

struct FloorSlope {
  int x = 0;  // signed clicks
  int z = 0;
};

// Trigger types: the setup word's bits 8-13 (TRX, libtrx rooms/enum.h, TRIGGER_TYPE).
enum TriggerType : int {
  kTriggerPlain = 0,
  kTriggerPad = 1,
  kTriggerSwitch = 2,
  kTriggerKey = 3,
  kTriggerPickup = 4,
  kTriggerHeavy = 5,
  kTriggerAntipad = 6,
  kTriggerCombat = 7,
  kTriggerDummy = 8,
};

// Action kinds: an action word's bits 10-13 (TRX, libtrx rooms/enum.h, TRIGGER_OBJECT).
enum ActionKind : int {
  kActionObject = 0,  // value: the item index it activates (or, under a dummy, whose floor it is)
  kActionCamera = 1,  // followed by one extra word
  kActionCurrent = 2,
  kActionFlipMap = 3,
  kActionFlipOn = 4,
  kActionFlipOff = 5,
  kActionTarget = 6,
  kActionEndLevel = 7,
  kActionMusic = 8,
  kActionFlipEffect = 9,
  kActionSecret = 10,
};

// Floor-data functions: a setup word's low bits.
enum class FloorFunction : int {
  kDoorway = 1,
  kFloorSlope = 2,
  kCeilingSlope = 3,
  kTrigger = 4,
  kKill = 5,
};

struct TriggerAction {
  int kind = 0;                             // an ActionKind
  int value = 0;                            // bits 0-9
  std::optional<std::uint16_t> cameraWord;  // the extra word of a camera action
};

struct FloorTrigger {
  int type = 0;             // a TriggerType
  bool endsLevel = false;   // an action 7
  bool current = false;     // an action 2
  std::uint16_t mask = 0;   // the trigger word: timer (bits 0-7), one shot, activation mask
  std::optional<int> item;  // switch, key and pickup: the item whose state it needs
  // The item word whole: the height loops read it as one more action (its
  // bits 10-13 the kind), not as an item.
  std::optional<std::uint16_t> itemWord;
  std::vector<TriggerAction> actions;
};

// The item indexes the trigger's object actions name, in order.
std::vector<int> listedItems(const FloorTrigger& trigger);

// The items whose floor and ceiling functions the height loops call
// (control.c, GetHeight and GetCeiling in the early port; room.c,
// Room_GetHeight and Room_GetCeiling now): every word after the trigger word
// is read as an action there, so a switch's, key's or pickup's item word is
// one more object action when its kind bits are 0. In order.
std::vector<int> heightItems(const FloorTrigger& trigger);

// No real level chains more words from one sector: two slopes (4 words), a
// doorway (2), a kill (1), a trigger's setup, trigger and item words (3), an
// object action for every one of the record's 200 items and a camera action
// (2 words) for each of its 15 cameras: 240 words. A longer chain is damage,
// and the cap keeps every tile's walk short whatever the level says.
constexpr std::uint32_t kMaxChainWords = 256;

// One entry as the chain holds it.
struct FloorEntry {
  FloorFunction function = FloorFunction::kKill;
  std::uint32_t at = 0;  // the word of its setup
};

// What one sector's floor-data entries say.
struct FloorData {
  std::vector<FloorEntry> entries;  // in order, as far as they can be read
  // The doorway as the game reads it: only the first entry, after an optional
  // floor slope and then an optional ceiling slope.
  std::optional<int> doorTo;         // room index from 0
  std::optional<int> ignoredDoorTo;  // a doorway entry elsewhere, which the game never reads
  std::optional<FloorSlope> floorSlope;
  std::optional<FloorSlope> ceilingSlope;
  // The ceiling's tilt as the original reads it (control.c, GetCeiling,
  // early port): the first word's type, or, after a floor slope, the type of
  // the word after its value, masked with 0xFF and so read even past a floor
  // slope flagged last; a ceiling slope there gives the next word.
  std::optional<FloorSlope> ceilingTilt;
  std::vector<FloorTrigger> triggers;  // every trigger entry, in order
  bool kill = false;
  // Room_TestTriggers after a kill that is not the last entry reads the words
  // that follow it as a trigger, whatever entry they are; none when the kill
  // is last, or those words run out, which is then the chain's damage.
  std::optional<FloorTrigger> afterKill;

  // The trigger Room_GetHeight leaves for Room_TestTriggers to test. In the
  // original the index is set by a trigger only while it is empty and by a
  // kill always (control.c, GetHeight, early port): after a kill the entry
  // that follows the last one, else the first trigger. The current open
  // engine keeps one trigger a sector when it loads the level
  // (Room_PopulateSectorData): in its release builds, the last.
  const FloorTrigger* originalTrigger() const;
  const FloorTrigger* currentTrigger() const;
  // The first trigger entry: what the tile's data holds, as maps show it.
  const FloorTrigger* firstTrigger() const;
  Damage damage;                // why the entries cannot be read; empty when they can
  std::uint32_t wordsRead = 0;  // how many words the walk read
};

// The floor-data words the record holds: its count, no more than its array.
std::uint32_t floorDataWordCount(const Level& level);

// Walks the entries that start at word `index` of the level's floor data.
// Index 0 means none. The walk stops at the entry with the last-entry flag; an
// index or entry past the end of the words, a chain longer than
// kMaxChainWords, or an unknown function ends it with a damage reason and
// what was read so far.
FloorData readFloorData(const Level& level, std::uint16_t index);

}  // namespace startset
