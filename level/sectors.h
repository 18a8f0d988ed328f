// A room's sectors and the floor data they point to, read with bounds:
// whatever the record holds, nothing is read outside its arrays, and damaged
// floor data is reported, never followed past the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
  std::vector<TriggerAction> actions;
};

// The item indexes the trigger's object actions name, in order.
std::vector<int> listedItems(const FloorTrigger& trigger);

// What a Lara standing on the trigger's tile with nothing in hand makes of it
// on the first frame (TRX, src/tr1/game/room.c, M_TestSectorTrigger).
enum class TriggerFiring {
  kFires,              // trigger, pad, antipad; also a type the game does not know, which
                       // its switch lets through to the actions
  kNeedsItemState,     // switch, key, pickup: only when their item says so
  kNeedsDrawnWeapons,  // combat
  kItemsOnly,          // heavy: fires for items (a boulder), never for Lara
  kNever,              // dummy: lists floor items; fires for nobody
};
TriggerFiring triggerFiring(int type);
bool firesUnderStandingLara(int type);

// No real level chains more words from one sector: two slopes (4 words), a
// doorway (2), a kill (1), a trigger's setup, trigger and item words (3), an
// object action for every one of the record's 200 items and a camera action
// (2 words) for each of its 15 cameras: 240 words. A longer chain is damage,
// and the cap keeps every tile's walk short whatever the level says.
constexpr std::uint32_t kMaxChainWords = 256;

// What one sector's floor-data entries say.
struct FloorData {
  // The doorway as the game reads it: only the first entry, after an optional
  // floor slope and then an optional ceiling slope.
  std::optional<int> doorTo;         // room index from 0
  std::optional<int> ignoredDoorTo;  // a doorway entry elsewhere, which the game never reads
  std::optional<FloorSlope> floorSlope;
  std::optional<FloorSlope> ceilingSlope;
  std::optional<FloorTrigger> trigger;
  bool kill = false;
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
