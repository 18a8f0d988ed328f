#include "rooms/room_survey.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "level/first_frames.h"
#include "level/flip_differences.h"
#include "level/floor_data_table.h"
#include "level/heights.h"
#include "level/items.h"
#include "level/plain_corners.h"
#include "level/room_exits.h"
#include "level/room_walk.h"
#include "level/sectors.h"
#include "level/start_item.h"
#include "level/statics.h"
#include "level/tiles.h"
#include "level/units.h"

namespace startset {

// How much of a tile's verdict a question needs: every reason (a map, a
// check, the page), or only whether the tile is bad (the list's count of
// start tiles, a check's nearest good tile), which stops at the first rule
// that makes it so: later rules only add reasons.
namespace {
enum class Detail { kEveryReason, kVerdict };
}  // namespace

// What the survey knows of each room before it looks at a tile: whose
// alternate it is, and whether it has a way out. Worked out once per room,
// when a tile of the room is first judged.
struct RoomFacts {
  std::optional<int> base;  // the room whose alternate this one is
  bool closed = false;
  std::vector<PlacedStatic> statics;
  // Those of them with a mesh that has collision, in the same order: only
  // they can be a caution beside her.
  std::vector<PlacedStatic> collidable;
  // The tile judged first of the room's plain corners with one floor and
  // ceiling, by how much of its verdict was asked.
  struct Judged {
    PlainCorner corner;
    Detail detail;
    TileSurvey tile;
  };
  mutable std::vector<Judged> judged;
};

// Everything per level that every tile's rules read.
struct SurveyFacts {
  SurveyFacts(const Level& level, Survey::Corners judging)
      : floors(level),
        levelWalk(floors),
        model(floors),
        items(model.walk(), model.setUp().changes()),
        meshes(level),
        plain(model.walk(), meshes),
        corners(judging) {
    while (roomAt(level, static_cast<int>(rooms.size())) != nullptr) rooms.emplace_back();
  }
  // The facts of the room at `index`, a room of the level. A map or a check
  // of one room needs only its own and those of the rooms it leads to.
  const RoomFacts& room(int index) const {
    const std::optional<RoomFacts>& facts = rooms[static_cast<std::size_t>(index)];
    return facts ? *facts : firstFactsOf(index);
  }
  const RoomFacts& firstFactsOf(int index) const;

  FloorDataTable floors;
  RoomWalk levelWalk;      // over the level's own sectors, doors open
  FirstFramesModel model;  // set up with `floors`
  StartItems items;        // placed with the model's set-up and walk
  StaticMeshTable meshes;
  PlainCorners plain;  // with the model's walk and `meshes`
  Survey::Corners corners;
  mutable std::vector<std::optional<RoomFacts>> rooms;  // by index, each made when first asked
};

const RoomFacts& SurveyFacts::firstFactsOf(int index) const {
  std::optional<RoomFacts>& facts = rooms[static_cast<std::size_t>(index)];
  const Level& level = floors.level();
  facts = RoomFacts{baseRoomOf(level, index),
                    !roomHasWayOut(levelWalk, index),
                    meshes.placed(*roomAt(level, index)),
                    {},
                    {}};
  for (const PlacedStatic& found : facts->statics)
    if (found.canBlock()) facts->collidable.push_back(found);
  return *facts;
}

namespace {

std::optional<std::int32_t> heightOf(std::int8_t clicks) {
  if (clicks == kNoHeight) return std::nullopt;
  return std::int32_t{clicks} * kClick;
}

std::optional<int> roomIndexOf(std::uint8_t index) {
  if (index == kNoRoom) return std::nullopt;
  return index;
}

// True when the sector at zi, xi of the room at `index` is a wall for her
// corner as the first frames meet it: a place outside the table, or a sector
// whose doorways lead to a wall or to no floor, with the set-up done (a door
// it shuts is a wall). The game reads a doorway's sector through to the next
// room (TRX, src/tr1/game/room.c, Room_GetSector).
bool isWallAt(const RoomWalk& walk, int index, std::int64_t zi, std::int64_t xi) {
  const Room& room = *roomAt(walk.floors().level(), index);
  if (!sectorAt(room, zi, xi)) return true;
  const RoomWalk::Walk end =
      walk.throughDoorways(index, tileCorner(xi, room.info.x), tileCorner(zi, room.info.z));
  // A wall whose floor data cannot be read is a wall still; doorways that
  // lead to no room, outside one or round in a loop end on no floor. Other
  // unreadable data is no wall, but damage that other rules tell.
  if (end.cell && end.cell->isWall()) return true;
  return end.hangs || end.problem.code == DamageCode::kRoomMissing ||
         end.problem.code == DamageCode::kOutsideTiles;
}

void add(TileSurvey& tile, ReasonCode code, std::int64_t a = 0, std::int64_t b = 0) {
  tile.reasons.push_back({code, a, b});
  tile.verdict = std::max(tile.verdict, verdictOf(code));
}

// What the tile's own sector and floor data say.
void readSector(const FloorDataTable& floors, const Sector& sector, TileSurvey& tile) {
  const FloorBrief& data = floors.brief(sector.floorDataIndex);
  tile.floor = heightOf(sector.floor);
  tile.ceiling = heightOf(sector.ceiling);
  if (data.floorSlope) tile.slope = Slope{data.floorSlope->x, data.floorSlope->z};
  tile.doorTo = data.doorTo;
  tile.roomBelow = roomIndexOf(sector.roomBelow);
  tile.roomAbove = roomIndexOf(sector.roomAbove);
  tile.kill = data.kill;
  if (const auto& trigger = data.firstTrigger)
    tile.trigger = TileTrigger{trigger->type, trigger->endsLevel, trigger->current};
  tile.damage = data.damage;
  if (tile.doorTo)
    tile.kind = TileKind::kDoor;
  else if (sector.floor == kNoHeight)
    tile.kind = TileKind::kWall;
  else if (tile.roomBelow)
    tile.kind = TileKind::kPit;
  else
    tile.kind = TileKind::kFloor;
}

// The game's first frames with her written to the tile's corner, and where
// they leave her: none when the tile's own data is damaged. A start that
// hangs or cannot be read is the tile's damage; one in the void has no
// landing.
std::optional<FirstFrames> startOn(const SurveyFacts& facts, int index, TileSurvey& tile) {
  if (!tile.damage.empty()) return std::nullopt;
  const RoomInfo& info = roomAt(facts.floors.level(), index)->info;
  FirstFrames frames =
      facts.model.at(index, tileCorner(tile.xi, info.x), tileCorner(tile.zi, info.z));
  const StartOutcome outcome = frames.original.outcome;
  // A wall whose own sector she ends in (a sloped one: its floor is not the
  // game's no height, and the ceiling's no height clamps her) gives her no
  // floor to stand on: she stays below the level.
  const bool ownWall = tile.kind == TileKind::kWall && frames.sector.room == index &&
                       frames.sector.zi == tile.zi && frames.sector.xi == tile.xi;
  if (outcome == StartOutcome::kHangs || outcome == StartOutcome::kUnreadable)
    tile.damage = frames.problem;
  else if (outcome != StartOutcome::kVoid && !ownWall)
    tile.landing = Landing{frames.sector, frames.floor, outcome, frames.restY, frames.clampLift};
  return frames;
}

// What the first frames make of her: the outcome of the original game's
// reading decides, and where the current open engine would do otherwise a
// caution says what it does. Kill, trigger and slope are the landing
// sector's, as the game reads them after doorways and rooms below.
void judgeFirstFrames(const SurveyFacts& facts, const FirstFrames& frames, TileSurvey& tile) {
  const StartReading& original = frames.original;
  switch (original.outcome) {
    case StartOutcome::kVoid:
      if (tile.kind != TileKind::kWall) add(tile, ReasonCode::kVoid);
      break;
    case StartOutcome::kStuck:
      if (!tile.landing) break;  // in her own wall: the wall says it
      if (frames.pushedFloor && frames.pushedCeiling)
        add(tile, ReasonCode::kPushedStuck,
            std::int64_t{*frames.pushedFloor} - *frames.pushedCeiling, frames.headroomNeeded);
      else if (frames.ceiling == kNoHeight * kClick)
        add(tile, ReasonCode::kNoCeiling, frames.noCeilingLimit);
      else
        add(tile, ReasonCode::kLowCeiling, std::int64_t{frames.floor} - frames.ceiling,
            frames.headroomNeeded);
      break;
    default:
      break;
  }
  if (original.burns) add(tile, ReasonCode::kKill);
  const std::optional<FloorSlope>& slope = frames.slope;
  if (original.slides && slope)
    add(tile, ReasonCode::kSteepSlope, slope->x, slope->z);
  else if (slope && original.outcome == StartOutcome::kStands && (slope->x != 0 || slope->z != 0) &&
           !steepSlope(slope->x, slope->z))
    add(tile, ReasonCode::kGentleSlope, slope->x, slope->z);
  if (frames.trigger) {
    const FloorTrigger& trigger = *frames.trigger;
    if (original.triggerFires) {
      if (trigger.endsLevel) add(tile, ReasonCode::kEndsLevel);
      if (trigger.current) add(tile, ReasonCode::kCurrent);
      if (!trigger.endsLevel && !trigger.current)
        add(tile, ReasonCode::kTriggerFires, trigger.type);
    } else if (trigger.type == kTriggerSwitch || trigger.type == kTriggerKey ||
               trigger.type == kTriggerPickup) {
      add(tile, ReasonCode::kTriggerNeedsItem, trigger.type);
    } else {
      add(tile, ReasonCode::kTriggerIdle, trigger.type);
    }
  }
  if (frames.cameraPastTable)
    add(tile, ReasonCode::kCameraPastTable, *frames.cameraPastTable,
        facts.floors.level().cameraCount);
  if (frames.currentFloor) add(tile, ReasonCode::kOtherFloor, *frames.currentFloor);
  if (frames.current.outcome != original.outcome)
    add(tile, ReasonCode::kOtherOutcome, static_cast<std::int64_t>(frames.current.outcome));
  else if (frames.currentTrigger && frames.current.triggerFires && !original.triggerFires)
    add(tile, ReasonCode::kOtherTrigger, frames.currentTrigger->type);
  for (const StaticInWay& in : frames.statics) {
    const auto& statics = facts.room(in.room).statics;
    if (static_cast<std::size_t>(in.index) < statics.size())
      add(tile, ReasonCode::kStaticBlocks,
          statics[static_cast<std::size_t>(in.index)].placed.meshId);
  }
}

// The statics of the landing room with collision on a tile that shares her
// corner but not in her way: a caution. Those in her way are the first
// frames' to find.
void judgeStatics(const Level& level, const SurveyFacts& facts, TileSurvey& tile) {
  if (!tile.landing) return;
  const Landing& l = *tile.landing;
  const Room& room = *roomAt(level, l.tile.room);
  const std::int32_t x = tileCorner(l.tile.xi, room.info.x), z = tileCorner(l.tile.zi, room.info.z);
  for (const PlacedStatic& found : facts.room(l.tile.room).collidable) {
    const RoomStatic& placed = found.placed;
    const std::int64_t dx = std::int64_t{placed.x} - x, dz = std::int64_t{placed.z} - z;
    if (dx <= -kTileSize || dx >= kTileSize || dz <= -kTileSize || dz >= kTileSize) continue;
    const StaticContact contact = staticContact(found, x, l.y, z);
    if (!contact.damage.empty() || contact.blocks) continue;
    add(tile, ReasonCode::kStaticNearby, placed.meshId);
  }
}

// Items that are floor or wall when the level starts, on the tiles that share
// her corner (TRX, src/tr1/objects: movable block, door, bridges, trapdoor,
// drawbridge, collapsible floor set-up and height functions).
void judgeItems(const SurveyFacts& facts, int index, TileSurvey& tile) {
  if (facts.items.empty()) return;
  const RoomInfo& info = roomAt(facts.floors.level(), index)->info;
  const TileAddress own = tile.landing ? tile.landing->tile : TileAddress{index, tile.zi, tile.xi};
  for (const TileItem& item :
       facts.items.aroundCorner(index, tileCorner(tile.xi, info.x), tileCorner(tile.zi, info.z))) {
    // Her tile: the one she is written to, or the one the game lands her on.
    const bool onHers = (item.room == own.room && item.zi == own.zi && item.xi == own.xi) ||
                        (item.room == index && item.zi == tile.zi && item.xi == tile.xi);
    const int type = item.type.id;
    switch (item.effect) {
      case StartEffect::kRaisesFloor:
        // The first frames already stand her on it.
        if (onHers) {
          add(tile, ReasonCode::kItemRaisesFloor, type, item.height);
        } else {
          add(tile, ReasonCode::kItemBeside, type);
        }
        break;
      case StartEffect::kWall:
      case StartEffect::kRaisedBridge:
        add(tile, onHers ? ReasonCode::kItemBlocks : ReasonCode::kItemBeside, type);
        break;
      case StartEffect::kFloorFromAbove:
      case StartEffect::kGivesWay:
        break;  // over her, its ceiling is the first frames' to read
    }
  }
}

// Every rule that judges a tile, in one place: a new rule adds its reason
// here and its row to the table of rooms/reasons.cc.
void judge(const Level& level, const SurveyFacts& facts, int index,
           const std::optional<FirstFrames>& frames, TileSurvey& tile, Detail detail) {
  const auto settled = [&] { return detail == Detail::kVerdict && tile.verdict == Verdict::kBad; };
  const Room& room = *roomAt(level, index);
  const RoomFacts& self = facts.room(index);
  const bool hangs = frames && frames->original.outcome == StartOutcome::kHangs;
  if (!tile.damage.empty()) add(tile, hangs ? ReasonCode::kHangs : ReasonCode::kDamaged);
  switch (tile.kind) {
    case TileKind::kWall:
      // The game looks down through a wall sector too, and puts her on the
      // floor of the room below (TRX, src/tr1/game/room.c, Room_GetFloor); on
      // a room's first or last row it reads the column beside (Room_GetSector
      // clamps it to 1..cols-2).
      if (tile.roomBelow && tile.landing)
        add(tile, ReasonCode::kWallOverRoom, *tile.roomBelow);
      else if (tile.landing)
        add(tile, ReasonCode::kEdgeColumn, tile.landing->tile.room);
      else
        add(tile, ReasonCode::kWall);
      break;
    case TileKind::kDoor:
      if (tile.landing && tile.landing->tile.room != *tile.doorTo)
        add(tile, ReasonCode::kDoorwayOnward, *tile.doorTo, tile.landing->tile.room);
      else
        add(tile, ReasonCode::kDoorway, *tile.doorTo);
      break;
    case TileKind::kPit:
      add(tile, ReasonCode::kPit, *tile.roomBelow);
      break;
    default:
      break;
  }
  if (settled()) return;
  if (frames && tile.damage.empty()) judgeFirstFrames(facts, *frames, tile);
  if (settled()) return;
  if (frames && frames->inWater && !frames->underWater && frames->roomFromFrame2)
    add(tile, ReasonCode::kDivesIn, *frames->roomFromFrame2);
  else if (frames ? frames->inWater && frames->original.outcome != StartOutcome::kStuck
                  : isWaterRoom(room))
    add(tile, ReasonCode::kWater);  // stuck, she never swims
  const std::int64_t zi = tile.zi, xi = tile.xi;
  if (tile.kind != TileKind::kWall && (isWallAt(facts.model.walk(), index, zi - 1, xi) ||
                                       isWallAt(facts.model.walk(), index, zi, xi - 1) ||
                                       isWallAt(facts.model.walk(), index, zi - 1, xi - 1)))
    add(tile, ReasonCode::kWallAtCorner);
  if (self.closed) add(tile, ReasonCode::kClosedRoom);
  if (self.base) add(tile, ReasonCode::kAlternate, *self.base);
  if (!self.base) {
    const FlipDifference flip = flipDifference(facts.floors, index, zi, xi);
    if (flip.any())
      add(tile, ReasonCode::kFlipChanges,
          (flip.kind ? kFlipKind : 0) | (flip.floor ? kFlipFloor : 0) |
              (flip.water ? kFlipWater : 0));
  }
  if (settled()) return;
  judgeStatics(level, facts, tile);
  judgeItems(facts, index, tile);
}

// The tile at zi, xi of the room at `index` into `tile`, whatever it held
// before (the storage of its reasons is kept): what it is and its verdict,
// apart from where Lara is.
void surveyTileInto(TileSurvey& tile, const Level& level, const SurveyFacts& facts, int index,
                    std::int64_t zi, std::int64_t xi, Detail detail) {
  std::vector<Reason> reasons = std::move(tile.reasons);
  reasons.clear();
  tile = TileSurvey{};
  tile.reasons = std::move(reasons);
  const Room& room = *roomAt(level, index);
  tile.zi = zi;
  tile.xi = xi;
  tile.verdict = Verdict::kGood;
  const auto sector = sectorAt(room, zi, xi);
  if (!sector) {
    tile.kind = TileKind::kOutside;
    if (sectorCount(room) == 0)
      add(tile, ReasonCode::kNoTiles, index);
    else
      add(tile, ReasonCode::kOutside);
    return;
  }
  // A plain corner's tile judged before in the room, with the same floor and
  // ceiling, is this one's answer moved here.
  std::vector<RoomFacts::Judged>* judged = nullptr;
  PlainCorner corner;
  if (facts.corners == Survey::Corners::kJudgedOnce) {
    if (const auto plain = facts.plain.at(index, zi, xi, *sector)) {
      corner = *plain;
      judged = &facts.room(index).judged;
    }
  }
  const auto sameCorner = [&](const RoomFacts::Judged& j) {
    return j.corner == corner && j.detail == detail;
  };
  if (judged) {
    const auto found = std::find_if(judged->begin(), judged->end(), sameCorner);
    if (found != judged->end()) {
      tile = found->tile;  // the reasons' storage is reused
      tile.zi = zi;
      tile.xi = xi;
      if (tile.landing) tile.landing->tile = TileAddress{index, zi, xi};
      return;
    }
  }
  readSector(facts.floors, *sector, tile);
  const std::optional<FirstFrames> frames = startOn(facts, index, tile);
  judge(level, facts, index, frames, tile, detail);
  // Only a start that stays on its own tile is moved to the others.
  if (judged && (!tile.landing || tile.landing->tile == TileAddress{index, zi, xi}))
    judged->push_back({corner, detail, tile});
}

// The same as a new tile.
TileSurvey surveyTile(const Level& level, const SurveyFacts& facts, int index, std::int64_t zi,
                      std::int64_t xi, Detail detail = Detail::kEveryReason) {
  TileSurvey tile;
  surveyTileInto(tile, level, facts, index, zi, xi, detail);
  return tile;
}

RoomSummary summarize(const Level& level, const SurveyFacts& facts, int index,
                      const std::vector<TileSurvey>& tiles) {
  const Room& room = *roomAt(level, index);
  RoomSummary summary;
  summary.index = index;
  summary.originX = room.info.x;
  summary.originZ = room.info.z;
  summary.rows = room.zSectors;
  summary.cols = room.xSectors;
  summary.yTop = room.info.yTop;
  summary.yBottom = room.info.yBottom;
  summary.water = isWaterRoom(room);
  summary.alternate = alternateIndex(room);
  summary.baseRoom = facts.room(index).base;
  summary.closed = facts.room(index).closed;
  std::set<int> doors;
  for (const TileSurvey& tile : tiles) {
    if (tile.doorTo) doors.insert(*tile.doorTo);
    if (tile.verdict != Verdict::kBad) ++summary.startTiles;
    if (tile.verdict == Verdict::kGood) ++summary.goodTiles;
  }
  summary.doorsTo.assign(doors.begin(), doors.end());
  return summary;
}

// The room's tiles into `tiles`, whatever it held (its storage kept for the next room).
void surveyTiles(const Level& level, const SurveyFacts& facts, int index,
                 std::vector<TileSurvey>& tiles, Detail detail = Detail::kEveryReason) {
  const Room& room = *roomAt(level, index);
  // A table larger than the record holds cannot come from a file that was read.
  if (std::int64_t{room.zSectors} * room.xSectors != sectorCount(room)) {
    tiles.clear();
    return;
  }
  // The tiles already there are surveyed over, their storage kept.
  tiles.resize(static_cast<std::size_t>(sectorCount(room)));
  std::size_t next = 0;
  for (std::int64_t zi = 0; zi < room.zSectors; ++zi) {
    for (std::int64_t xi = 0; xi < room.xSectors; ++xi) {
      surveyTileInto(tiles[next++], level, facts, index, zi, xi, detail);
    }
  }
}

std::optional<LaraPlace> findLara(const Level& level) {
  const Entity* entity = findStartEntity(level);
  if (entity == nullptr) return std::nullopt;
  LaraPlace lara;
  lara.room = entity->room;
  lara.x = entity->x;
  lara.y = entity->y;
  lara.z = entity->z;
  if (const Room* room = roomAt(level, entity->room)) {
    lara.zi = tileIndexAt(entity->z, room->info.z);
    lara.xi = tileIndexAt(entity->x, room->info.x);
  }
  return lara;
}

bool laraStandsOn(const std::optional<LaraPlace>& lara, int room, const TileSurvey& tile) {
  return lara && lara->room == room && lara->zi == tile.zi && lara->xi == tile.xi;
}

}  // namespace

bool TileSurvey::has(ReasonCode code) const {
  return std::any_of(reasons.begin(), reasons.end(),
                     [code](const Reason& reason) { return reason.code == code; });
}

const TileSurvey* RoomSurvey::at(std::int64_t zi, std::int64_t xi) const {
  if (zi < 0 || xi < 0 || zi >= summary.rows || xi >= summary.cols) return nullptr;
  const auto index = static_cast<std::size_t>(zi * summary.cols + xi);
  return index < tiles.size() ? &tiles[index] : nullptr;
}

Survey::Survey(const Level& level, Layout layout, Corners corners)
    : level_(level),
      layout_(layout),
      facts_(std::make_unique<const SurveyFacts>(level, corners)),
      lara_(findLara(level)) {}

Survey::~Survey() = default;

LevelSurvey Survey::level() const {
  LevelSurvey survey;
  survey.layout = layout_;
  std::vector<TileSurvey> tiles;  // one room's at a time, its storage kept
  for (int index = 0; roomAt(level_, index) != nullptr; ++index) {
    surveyTiles(level_, *facts_, index, tiles, Detail::kVerdict);
    survey.rooms.push_back(summarize(level_, *facts_, index, tiles));
  }
  survey.lara = lara_;
  return survey;
}

LevelSurvey Survey::level(const std::vector<RoomSurvey>& rooms) const {
  LevelSurvey survey;
  survey.layout = layout_;
  for (const RoomSurvey& room : rooms) survey.rooms.push_back(room.summary);
  survey.lara = lara_;
  return survey;
}

RoomSurvey Survey::room(int room) const {
  RoomSurvey survey;
  roomInto(room, survey);
  return survey;
}

void Survey::roomInto(int room, RoomSurvey& into) const {
  surveyTiles(level_, *facts_, room, into.tiles);
  into.summary = summarize(level_, *facts_, room, into.tiles);
  into.lara = lara_;
  for (TileSurvey& tile : into.tiles) tile.lara = laraStandsOn(lara_, room, tile);
}

std::vector<RoomSurvey> Survey::rooms() const {
  std::vector<RoomSurvey> rooms;
  for (int index = 0; roomAt(level_, index) != nullptr; ++index) rooms.push_back(room(index));
  return rooms;
}

int Survey::roomCount() const {
  int count = 0;
  while (roomAt(level_, count) != nullptr) ++count;
  return count;
}

TileCheck Survey::check(int room, std::int32_t row, std::int32_t col) const {
  TileCheck check;
  check.room = room;
  check.row = row;
  check.col = col;
  const Room& target = *roomAt(level_, room);
  const StartCorner corner = startCorner(target.info, row, col);
  check.writes = {room, corner.x, kStartHeight, corner.z};

  // The game finds her tile from the position written, with its own 32-bit
  // arithmetic: a huge row or column wraps around to another tile.
  const std::int64_t zi = tileIndexAt(corner.z, target.info.z);
  const std::int64_t xi = tileIndexAt(corner.x, target.info.x);
  check.tile = surveyTile(level_, *facts_, room, zi, xi);
  check.tile.lara = laraStandsOn(lara_, room, check.tile);

  check.landsIn = check.tile.landing;

  if (check.tile.verdict == Verdict::kBad) {
    std::vector<TileSurvey> tiles;
    surveyTiles(level_, *facts_, room, tiles, Detail::kVerdict);
    std::optional<std::int64_t> best;
    for (const TileSurvey& tile : tiles) {
      if (tile.verdict != Verdict::kGood) continue;
      const std::int64_t dz = tile.zi - zi;
      const std::int64_t dx = tile.xi - xi;
      const std::int64_t distance = dz * dz + dx * dx;  // both under 2^22: no overflow
      if (!best || distance < *best) {
        best = distance;
        check.suggestion = TileAddress{room, tile.zi, tile.xi};
      }
    }
  }
  return check;
}

std::vector<PositionHit> Survey::at(std::int32_t x, std::int32_t z) const {
  std::vector<PositionHit> hits;
  for (int index = 0; roomAt(level_, index) != nullptr; ++index) {
    const Room& room = *roomAt(level_, index);
    const std::int64_t zi = tileIndexAt(z, room.info.z);
    const std::int64_t xi = tileIndexAt(x, room.info.x);
    if (!sectorAt(room, zi, xi)) continue;
    const TileSurvey tile = surveyTile(level_, *facts_, index, zi, xi);
    hits.push_back({{index, zi, xi}, tile.kind, tile.floor});
  }
  return hits;
}

LevelSurvey surveyLevel(const Level& level, Layout layout) { return Survey(level, layout).level(); }

RoomSurvey surveyRoom(const Level& level, int room) {
  return Survey(level, Layout::kStandard).room(room);
}

std::vector<RoomSurvey> surveyRooms(const Level& level) {
  return Survey(level, Layout::kStandard).rooms();
}

TileCheck checkTile(const Level& level, int room, std::int32_t row, std::int32_t col) {
  return Survey(level, Layout::kStandard).check(room, row, col);
}

std::vector<PositionHit> roomsAt(const Level& level, std::int32_t x, std::int32_t z) {
  return Survey(level, Layout::kStandard).at(x, z);
}

}  // namespace startset
