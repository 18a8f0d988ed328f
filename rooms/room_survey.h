// What startset-rooms finds in a level: its rooms, each room's tiles, and what
// the game would do with a start item put on one tile. The survey is computed
// once from the level record; the text, JSON and SVG renderers (rooms/svg.h)
// only read these structures and never look at the record themselves.
//
// Numbering is startset's: rooms from 1 in file order, rows along z and
// columns along x from 1 (row = the sector's z index + 1, column = its x
// index + 1). Heights are world y: 256 units a click, a smaller y is higher.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/trunit.h"

namespace startset {

enum class TileKind { kWall, kFloor, kDoor, kPit, kOutside };
enum class Verdict { kGood, kCaution, kBad };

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
  std::string kind;        // "trigger", "pad", "switch", "key", "pickup", "heavy",
                           // "antipad", "combat", "dummy", or "type N" for others
  bool endsLevel = false;  // one of its actions ends the level
  bool current = false;    // one of its actions is an underwater current
};

// One tile of a room, or a place outside it (kind kOutside, every height none).
struct TileSurvey {
  std::int64_t row = 0;  // from 1; outside the room any number
  std::int64_t col = 0;
  TileKind kind = TileKind::kOutside;
  std::optional<std::int32_t> floor;    // world y; none for a wall or outside
  std::optional<std::int32_t> ceiling;  // world y; none for a wall or outside
  std::optional<Slope> slope;           // the floor's, when it has one
  std::optional<int> doorTo;            // room numbers from 1
  std::optional<int> roomBelow;
  std::optional<int> roomAbove;
  bool kill = false;
  std::optional<TileTrigger> trigger;
  std::string damage;  // why the tile's data cannot be trusted (shown as `?`); empty if sound
  Verdict verdict = Verdict::kBad;
  std::vector<std::string> reasons;  // why the verdict is not good; empty for good
  bool lara = false;                 // Lara's start item stands on this tile now
};

// One room as the list shows it.
struct RoomSummary {
  int room = 0;        // from 1
  int index = 0;       // from 0, as viewers number rooms
  std::int32_t x = 0;  // origin in tiles (world x / 1024, rounded down)
  std::int32_t z = 0;
  int rows = 0;  // zSectors
  int cols = 0;  // xSectors
  std::int32_t yTop = 0;
  std::int32_t yBottom = 0;
  bool water = false;
  std::optional<int> alternate;  // the room it flips with, from 1
  std::vector<int> doorsTo;      // rooms its doorways lead to, from 1, ascending, once each
  int startTiles = 0;            // tiles whose verdict is good or caution
};

// Where Lara's start item is now.
struct LaraPlace {
  int room = 0;  // from 1 (the item's room field + 1)
  // Tile of that room holding the item, by floor division of its offset from
  // the room's origin; none when the item names a room the level lacks.
  std::optional<std::int64_t> row;
  std::optional<std::int64_t> col;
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
  std::vector<TileSurvey> tiles;  // rows × cols, row 1 first, columns ascending within a row
  std::optional<LaraPlace> lara;  // where Lara is now, whichever room she is in

  // The tile at `row`, `col` (from 1), or null outside the room.
  const TileSurvey* at(std::int64_t row, std::int64_t col) const;
};

// A tile named as startset takes it.
struct TilePlace {
  int room = 0;  // from 1
  std::int64_t row = 0;
  std::int64_t col = 0;
};

// Where the game puts Lara after following doorways and rooms below.
struct Landing {
  int room = 0;  // from 1
  std::int64_t row = 0;
  std::int64_t col = 0;
  std::int32_t y = 0;  // the floor she stands on
};

// What startset would write to the start item.
struct StartWrite {
  int room = 0;  // from 1
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
};

// The dry run of `startset LEVEL ROOM ROW COL`.
struct TileCheck {
  int room = 0;  // from 1
  std::int32_t row = 0;
  std::int32_t col = 0;
  StartWrite writes;
  TileSurvey tile;                      // its verdict and reasons are the check's
  std::optional<Landing> landsIn;       // none for a wall, outside or damaged data
  std::optional<TilePlace> suggestion;  // for a bad tile: the nearest good tile of the room
};

// A room whose floor plan holds a world position, and the tile there.
struct PositionHit {
  TilePlace place;
  TileKind kind = TileKind::kOutside;
  std::optional<std::int32_t> floor;
};

// The whole level: every room and where Lara is now.
LevelSurvey surveyLevel(const Level& level, Layout layout);

// One room's tiles. `room` must name a room of the level (hasRoom).
RoomSurvey surveyRoom(const Level& level, int room);

// What startset would write for `room`, `row`, `col` and what the game would
// do with it. Any row and column, also outside the room. `room` must name a
// room of the level.
TileCheck checkTile(const Level& level, int room, std::int32_t row, std::int32_t col);

// Every room whose plan holds world position `x`, `z`, in file order.
std::vector<PositionHit> roomsAt(const Level& level, std::int32_t x, std::int32_t z);

}  // namespace startset
