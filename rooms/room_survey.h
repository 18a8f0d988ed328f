// What startset-rooms finds in a level: its rooms, each room's tiles, and what
// the game would do with a start item put on one tile. The survey is computed
// once from the level record; the text, JSON and SVG renderers only read these
// structures and never look at the record or at a rule themselves.
//
// Inside the survey rooms and tiles are indexes from 0: a room by its place in
// the file, a tile by zi along z and xi along x. Only the renderers number
// them from 1, as startset's command line does. Heights are world y (a
// smaller y is higher).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/trunit.h"

namespace startset {

enum class TileKind { kWall, kFloor, kDoor, kPit, kOutside };
enum class Verdict { kGood, kCaution, kBad };

// Why a tile is not good. Each code has one verdict (verdictOf) and up to two
// numbers, named beside it; the renderers own the words, marks and colours.
enum class ReasonCode {
  kNoTiles,       // a: the index of the room, which has no tiles
  kOutside,       // outside the room's table: the game reads past it
  kDamaged,       // damaged floor data or room links (the tile's `damage` says how)
  kWall,          // no floor under her
  kDoorway,       // a: the room index the doorway leads to
  kPit,           // a: the room index below
  kKill,          // a kill tile
  kSteepSlope,    // a, b: the slope along x and z, clicks
  kGentleSlope,   // a, b: the slope along x and z, clicks
  kLowCeiling,    // a: units between floor and ceiling
  kEndsLevel,     // a trigger under her ends the level
  kCurrent,       // a trigger under her starts an underwater current
  kTriggerFires,  // a: the trigger type, which fires on the first frame
  kWater,         // she starts swimming
  kWallAtCorner,  // a wall shares her corner, also one seen through a doorway there
  kAlternate,     // a: the index of the room this one is the alternate of
  kWallOverRoom,  // a: the room index below a wall sector, where the game puts her
  kClosedRoom,    // no doorway, no room above or below, and no alternate with one
  kFlipChanges,   // a: what a flip of the room changes here: kFlipKind | kFlipFloor | kFlipWater
  kTriggerIdle,   // a: the trigger type, which does not fire under a standing Lara
  kTriggerNeedsItem,  // a: the trigger type (switch, key, pickup), which fires by its item
  kStaticBlocks,      // a: the mesh id of a static whose collision box holds her corner
  kStaticNearby,      // a: the mesh id of a static with collision on a tile beside her corner
  kItemRaisesFloor,   // a: the item's type id, b: the rise in units, on her own tile
  kItemBlocks,        // a: the item's type id: a closed door or a raised drawbridge on her tile
  kItemBeside,        // a: the item's type id: a block, door or drawbridge on a tile beside her
  kItemOverhead,      // a: the item's type id: a bridge, trapdoor or collapsing floor over
                      // her tile, which a start from below passes under
};

// What a flip changes (kFlipChanges' a).
constexpr int kFlipKind = 1;
constexpr int kFlipFloor = 2;
constexpr int kFlipWater = 4;

struct Reason {
  ReasonCode code;
  std::int64_t a = 0;
  std::int64_t b = 0;
};

// The verdict a reason gives; a tile's verdict is the worst of its reasons'.
Verdict verdictOf(ReasonCode code);

// Stable names for scripts: "noTiles", "steepSlope", ...
const char* reasonCodeName(ReasonCode code);

// "wall", "floor", "door", "pit", "outside"; "good", "caution", "bad".
const char* tileKindName(TileKind kind);
const char* verdictName(Verdict verdict);

// A floor slope in signed clicks along x and along z.
struct Slope {
  int x = 0;
  int z = 0;
};

// A trigger in a tile's floor data.
struct TileTrigger {
  int type = 0;            // 0 trigger, 1 pad, 2 switch, 3 key, 4 pickup, 5 heavy, 6 antipad,
                           // 7 combat, 8 dummy; others as the data says
  bool endsLevel = false;  // one of its actions ends the level
  bool current = false;    // one of its actions is an underwater current
};

// A tile of a room: the room's index and the tile's, all from 0.
struct TileRef {
  int room = 0;
  std::int64_t zi = 0;
  std::int64_t xi = 0;
};

// Where the game puts Lara after following doorways and rooms below.
struct Landing {
  TileRef tile;
  std::int32_t y = 0;  // the floor she stands on
};

// One tile of a room, or a place outside it (kind kOutside, every height none).
struct TileSurvey {
  std::int64_t zi = 0;  // from 0; outside the room any index
  std::int64_t xi = 0;
  TileKind kind = TileKind::kOutside;
  std::optional<std::int32_t> floor;    // world y; none for a wall or outside
  std::optional<std::int32_t> ceiling;  // world y; none for a wall or outside
  std::optional<Slope> slope;           // the floor's, when it has one
  std::optional<int> doorTo;            // room indexes
  std::optional<int> roomBelow;
  std::optional<int> roomAbove;
  bool kill = false;
  std::optional<TileTrigger> trigger;
  std::string damage;  // why the tile's data cannot be trusted; empty if sound
  Verdict verdict = Verdict::kBad;
  std::vector<Reason> reasons;     // why the verdict is what it is; a good tile may have notes
  std::optional<Landing> landing;  // where a start here ends; none for a wall, outside or damage
  bool lara = false;               // Lara's start item stands on this tile now

  // True when one of the reasons has `code`.
  bool has(ReasonCode code) const;
};

// One room as the list shows it.
struct RoomSummary {
  int index = 0;             // from 0, in file order
  std::int32_t originX = 0;  // world units
  std::int32_t originZ = 0;
  int rows = 0;  // zSectors
  int cols = 0;  // xSectors
  std::int32_t yTop = 0;
  std::int32_t yBottom = 0;
  bool water = false;
  std::optional<int> alternate;  // the room index it flips with
  std::optional<int> baseRoom;   // the room index whose alternate this room is
  bool closed = false;           // no way out: no doorway, opening or alternate with one
  std::vector<int> doorsTo;      // room indexes its doorways lead to, ascending, once each
  int startTiles = 0;            // tiles whose verdict is good or caution
};

// Where Lara's start item is now.
struct LaraPlace {
  int room = 0;  // the item's room index
  // Tile of that room holding the item; none when the item names a room the
  // level lacks.
  std::optional<std::int64_t> zi;
  std::optional<std::int64_t> xi;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
};

// The whole level as the list shows it.
struct LevelSurvey {
  Layout layout = Layout::kStandard;
  std::vector<RoomSummary> rooms;
  std::optional<LaraPlace> lara;  // none when the level has no start item
};

// One room's floor as the map shows it.
struct RoomSurvey {
  RoomSummary summary;
  std::vector<TileSurvey> tiles;  // rows × cols, zi 0 first, xi ascending within a row
  std::optional<LaraPlace> lara;  // where Lara is now, whichever room she is in

  // The tile at `zi`, `xi`, or null outside the room.
  const TileSurvey* at(std::int64_t zi, std::int64_t xi) const;
};

// What startset would write to the start item.
struct StartWrite {
  int room = 0;  // index
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
};

// The dry run of `startset LEVEL ROOM ROW COL`.
struct TileCheck {
  int room = 0;          // index
  std::int32_t row = 0;  // as the command gives them, from 1
  std::int32_t col = 0;
  StartWrite writes;
  TileSurvey tile;                    // its verdict, reasons and landing are the check's
  std::optional<Landing> landsIn;     // the tile's landing
  std::optional<TileRef> suggestion;  // for a bad tile: the nearest good tile of the room
};

// A room whose floor plan holds a world position, and the tile there.
struct PositionHit {
  TileRef place;
  TileKind kind = TileKind::kOutside;
  std::optional<std::int32_t> floor;
};

// The whole level: every room and where Lara is now.
LevelSurvey surveyLevel(const Level& level, Layout layout);

// One room's tiles. `room` must be the index of a room of the level.
RoomSurvey surveyRoom(const Level& level, int room);

// Every room's tiles, in file order: what surveyRoom gives for each, with the
// level's floor data, items and room facts worked out once, not for each room.
std::vector<RoomSurvey> surveyRooms(const Level& level);

// What startset would write for the room at index `room` and the command's
// `row` and `col` (from 1, any value, also outside the room), and what the
// game would do with it. The level must have a start item.
TileCheck checkTile(const Level& level, int room, std::int32_t row, std::int32_t col);

// Every room whose plan holds world position `x`, `z`, in file order.
std::vector<PositionHit> roomsAt(const Level& level, std::int32_t x, std::int32_t z);

}  // namespace startset
