// What startset-rooms finds in a level: its rooms, each room's tiles, and what
// the game would do with a start item put on one tile. A Survey works out the
// level's facts once and answers each question from them; the views only read
// these structures and never look at the record or at a rule themselves.
//
// Inside the survey rooms and tiles are indexes from 0: a room by its place in
// the file, a tile by zi along z and xi along x. Only the renderers number
// them from 1, as startset's command line does. Heights are world y (a
// smaller y is higher).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/damage.h"
#include "level/first_frames.h"
#include "level/level.h"
#include "level/tiles.h"
#include "rooms/reasons.h"

namespace startset {

enum class TileKind { kWall, kFloor, kDoor, kPit, kOutside };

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

// Where the game puts Lara after following doorways and rooms below.
struct Landing {
  TileAddress tile;
  std::int32_t y = 0;  // the floor at her point, items' floors included
  // What the game makes of her start there, in the original game's reading,
  // and the height her first frame leaves her at: the floor when she stands,
  // 200 above it when she swims, the height written when she is stuck on
  // land, and under water where the first frame's clamp lifts her to.
  StartOutcome outcome = StartOutcome::kStands;
  std::int32_t restY = 0;
  std::int32_t clampLift = 0;  // stuck under water: each frame lifts her this much more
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
  Damage damage;  // why the tile's data cannot be trusted; empty if sound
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
  int goodTiles = 0;             // those of them whose verdict is good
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
  TileSurvey tile;                        // its verdict, reasons and landing are the check's
  std::optional<Landing> landsIn;         // the tile's landing
  std::optional<TileAddress> suggestion;  // for a bad tile: the nearest good tile of the room
};

// A room whose floor plan holds a world position, and the tile there.
struct PositionHit {
  TileAddress place;
  TileKind kind = TileKind::kOutside;
  std::optional<std::int32_t> floor;
};

struct SurveyFacts;

// A level surveyed: the facts that every tile's rules read, worked out once
// when it is made, and the answers to the questions of startset-rooms. The
// level must outlive it and stay as it is.
class Survey {
 public:
  // Whether the tiles of a room whose corners are plain (level/plain_corners.h)
  // and share a floor and ceiling are judged once and the answer moved to
  // each, or each judged in full. The answers are the same either way;
  // judging each is there to show it.
  enum class Corners { kJudgedOnce, kJudgedEach };

  Survey(const Level& level, Layout layout, Corners corners = Corners::kJudgedOnce);
  ~Survey();
  Survey(const Survey&) = delete;
  Survey& operator=(const Survey&) = delete;

  // The whole level: every room and where Lara is now.
  LevelSurvey level() const;

  // The same from the maps of every room, already made.
  LevelSurvey level(const std::vector<RoomSurvey>& rooms) const;

  // One room's tiles. `room` must be the index of a room of the level.
  RoomSurvey room(int room) const;
  // The same into `into`, whatever it held, its tiles' storage reused.
  void roomInto(int room, RoomSurvey& into) const;

  // Every room's tiles, in file order.
  std::vector<RoomSurvey> rooms() const;

  // How many rooms the level has.
  int roomCount() const;

  // What startset would write for the room at index `room` and the command's
  // `row` and `col` (from 1, any value, also outside the room), and what the
  // game would do with it. The level must have a start item.
  TileCheck check(int room, std::int32_t row, std::int32_t col) const;

  // Every room whose plan holds world position `x`, `z`, in file order.
  std::vector<PositionHit> at(std::int32_t x, std::int32_t z) const;

 private:
  const Level& level_;
  Layout layout_;
  std::unique_ptr<const SurveyFacts> facts_;
  std::optional<LaraPlace> lara_;
};

// One question asked of a survey made for it alone, where only one is asked.
LevelSurvey surveyLevel(const Level& level, Layout layout);
RoomSurvey surveyRoom(const Level& level, int room);
std::vector<RoomSurvey> surveyRooms(const Level& level);
TileCheck checkTile(const Level& level, int room, std::int32_t row, std::int32_t col);
std::vector<PositionHit> roomsAt(const Level& level, std::int32_t x, std::int32_t z);

}  // namespace startset
