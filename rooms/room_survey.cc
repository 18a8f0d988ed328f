#include "rooms/room_survey.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "level/floor_below.h"
#include "level/sectors.h"
#include "level/start_item.h"
#include "level/tiles.h"
#include "level/units.h"

namespace startset {
namespace {

std::optional<std::int32_t> heightOf(std::int8_t clicks) {
  if (clicks == kNoHeight) return std::nullopt;
  return std::int32_t{clicks} * kClick;
}

std::optional<int> roomIndexOf(std::uint8_t index) {
  if (index == kNoRoom) return std::nullopt;
  return index;
}

// For every room, the first other room that flips into it, found in one pass
// over the rooms rather than once per tile.
std::vector<std::optional<int>> flippedFrom(const Level& level) {
  std::vector<std::optional<int>> from;
  for (int i = 0; roomAt(level, i) != nullptr; ++i) from.emplace_back();
  for (int i = 0; roomAt(level, i) != nullptr; ++i) {
    const auto alternate = alternateIndex(*roomAt(level, i));
    if (!alternate || *alternate == i || *alternate >= static_cast<int>(from.size())) continue;
    auto& first = from[static_cast<std::size_t>(*alternate)];
    if (!first) first = i;
  }
  return from;
}

bool isWallAt(const Room& room, std::int64_t zi, std::int64_t xi) {
  const auto sector = sectorAt(room, zi, xi);
  return !sector || sector->floor == kNoHeight;
}

void add(TileSurvey& tile, ReasonCode code, std::int64_t a = 0, std::int64_t b = 0) {
  tile.reasons.push_back({code, a, b});
  tile.verdict = std::max(tile.verdict, verdictOf(code));
}

// What the tile's own sector and floor data say.
void readSector(const Level& level, int index, const Sector& sector, TileSurvey& tile) {
  const FloorData data = readFloorData(level, sector.floorDataIndex);
  tile.floor = heightOf(sector.floor);
  tile.ceiling = heightOf(sector.ceiling);
  if (data.floorSlope) tile.slope = Slope{data.floorSlope->x, data.floorSlope->z};
  tile.doorTo = data.doorTo;
  tile.roomBelow = roomIndexOf(sector.roomBelow);
  tile.roomAbove = roomIndexOf(sector.roomAbove);
  tile.kill = data.kill;
  if (data.trigger) {
    tile.trigger = TileTrigger{data.trigger->type, data.trigger->endsLevel, data.trigger->current};
  }
  tile.damage = data.damage;
  if (tile.doorTo)
    tile.kind = TileKind::kDoor;
  else if (sector.floor == kNoHeight)
    tile.kind = TileKind::kWall;
  else if (tile.roomBelow)
    tile.kind = TileKind::kPit;
  else
    tile.kind = TileKind::kFloor;

  // Where the game's walk from her corner ends: the landing, or the damage
  // that stops the walk.
  if (tile.damage.empty()) {
    const RoomInfo& info = roomAt(level, index)->info;
    const FloorBelow floor =
        findFloorBelow(level, index, tileCorner(info.x, tile.xi), tileCorner(info.z, tile.zi));
    tile.damage = floor.damage;
    if (floor.damage.empty() && floor.sector.floor != kNoHeight) {
      tile.landing =
          Landing{{floor.room, floor.zi, floor.xi}, std::int32_t{floor.sector.floor} * kClick};
    }
  }
}

// Every rule that judges a tile, in one place: a new rule adds its reason
// here and its words in each renderer.
void judge(const Room& room, std::optional<int> flipped, TileSurvey& tile) {
  if (!tile.damage.empty()) add(tile, ReasonCode::kDamaged);
  switch (tile.kind) {
    case TileKind::kWall:
      add(tile, ReasonCode::kWall);
      break;
    case TileKind::kDoor:
      add(tile, ReasonCode::kDoorway, *tile.doorTo);
      break;
    case TileKind::kPit:
      add(tile, ReasonCode::kPit, *tile.roomBelow);
      break;
    default:
      break;
  }
  if (tile.kill) add(tile, ReasonCode::kKill);
  if (tile.slope) {
    const Slope s = *tile.slope;
    if (std::abs(s.x) > kSlopeLimit || std::abs(s.z) > kSlopeLimit)
      add(tile, ReasonCode::kSteepSlope, s.x, s.z);
    else if (s.x != 0 || s.z != 0)
      add(tile, ReasonCode::kGentleSlope, s.x, s.z);
  }
  if (tile.floor && tile.ceiling && *tile.floor - *tile.ceiling < kHeadroom)
    add(tile, ReasonCode::kLowCeiling, *tile.floor - *tile.ceiling);
  if (tile.trigger) {
    if (tile.trigger->endsLevel) add(tile, ReasonCode::kEndsLevel);
    if (tile.trigger->current) add(tile, ReasonCode::kCurrent);
    if (!tile.trigger->endsLevel && !tile.trigger->current)
      add(tile, ReasonCode::kTriggerFires, tile.trigger->type);
  }
  if (isWaterRoom(room)) add(tile, ReasonCode::kWater);
  const std::int64_t zi = tile.zi, xi = tile.xi;
  if (tile.kind != TileKind::kWall &&
      (isWallAt(room, zi - 1, xi) || isWallAt(room, zi, xi - 1) || isWallAt(room, zi - 1, xi - 1)))
    add(tile, ReasonCode::kWallAtCorner);
  if (flipped) add(tile, ReasonCode::kAlternate, *flipped);
}

// The tile at zi, xi of the room at `index`: what it is and its verdict, apart
// from where Lara is. `flipped` is the room that flips into this one, if any.
TileSurvey surveyTile(const Level& level, int index, std::optional<int> flipped, std::int64_t zi,
                      std::int64_t xi) {
  const Room& room = *roomAt(level, index);
  TileSurvey tile;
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
    return tile;
  }
  readSector(level, index, *sector, tile);
  judge(room, flipped, tile);
  return tile;
}

RoomSummary summarize(const Level& level, int index, std::optional<int> flipped,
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
  summary.baseRoom = flipped;
  std::set<int> doors;
  for (const TileSurvey& tile : tiles) {
    if (tile.doorTo) doors.insert(*tile.doorTo);
    if (tile.verdict != Verdict::kBad) ++summary.startTiles;
  }
  summary.doorsTo.assign(doors.begin(), doors.end());
  return summary;
}

// The room's tiles into `tiles` (emptied first, its storage kept for the next room).
void surveyTiles(const Level& level, int index, std::optional<int> flipped,
                 std::vector<TileSurvey>& tiles) {
  const Room& room = *roomAt(level, index);
  tiles.clear();
  // A table larger than the record holds cannot come from a file that was read.
  if (std::int64_t{room.zSectors} * room.xSectors != sectorCount(room)) return;
  tiles.reserve(static_cast<std::size_t>(sectorCount(room)));
  for (std::int64_t zi = 0; zi < room.zSectors; ++zi) {
    for (std::int64_t xi = 0; xi < room.xSectors; ++xi) {
      tiles.push_back(surveyTile(level, index, flipped, zi, xi));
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

Verdict verdictOf(ReasonCode code) {
  switch (code) {
    case ReasonCode::kGentleSlope:
    case ReasonCode::kTriggerFires:
    case ReasonCode::kWater:
    case ReasonCode::kWallAtCorner:
      return Verdict::kCaution;
    default:
      return Verdict::kBad;
  }
}

const char* reasonCodeName(ReasonCode code) {
  switch (code) {
    case ReasonCode::kNoTiles:
      return "noTiles";
    case ReasonCode::kOutside:
      return "outside";
    case ReasonCode::kDamaged:
      return "damaged";
    case ReasonCode::kWall:
      return "wall";
    case ReasonCode::kDoorway:
      return "doorway";
    case ReasonCode::kPit:
      return "pit";
    case ReasonCode::kKill:
      return "kill";
    case ReasonCode::kSteepSlope:
      return "steepSlope";
    case ReasonCode::kGentleSlope:
      return "gentleSlope";
    case ReasonCode::kLowCeiling:
      return "lowCeiling";
    case ReasonCode::kEndsLevel:
      return "endsLevel";
    case ReasonCode::kCurrent:
      return "current";
    case ReasonCode::kTriggerFires:
      return "triggerFires";
    case ReasonCode::kWater:
      return "water";
    case ReasonCode::kWallAtCorner:
      return "wallAtCorner";
    case ReasonCode::kAlternate:
      return "alternate";
  }
  return "unknown";
}

const char* tileKindName(TileKind kind) {
  switch (kind) {
    case TileKind::kWall:
      return "wall";
    case TileKind::kFloor:
      return "floor";
    case TileKind::kDoor:
      return "door";
    case TileKind::kPit:
      return "pit";
    case TileKind::kOutside:
      return "outside";
  }
  return "outside";
}

const char* verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kGood:
      return "good";
    case Verdict::kCaution:
      return "caution";
    case Verdict::kBad:
      return "bad";
  }
  return "bad";
}

bool TileSurvey::has(ReasonCode code) const {
  return std::any_of(reasons.begin(), reasons.end(),
                     [code](const Reason& reason) { return reason.code == code; });
}

const TileSurvey* RoomSurvey::at(std::int64_t zi, std::int64_t xi) const {
  if (zi < 0 || xi < 0 || zi >= summary.rows || xi >= summary.cols) return nullptr;
  const auto index = static_cast<std::size_t>(zi * summary.cols + xi);
  return index < tiles.size() ? &tiles[index] : nullptr;
}

LevelSurvey surveyLevel(const Level& level, Layout layout) {
  LevelSurvey survey;
  survey.layout = layout;
  const auto flipped = flippedFrom(level);
  std::vector<TileSurvey> tiles;
  for (int index = 0; roomAt(level, index) != nullptr; ++index) {
    surveyTiles(level, index, flipped[static_cast<std::size_t>(index)], tiles);
    survey.rooms.push_back(
        summarize(level, index, flipped[static_cast<std::size_t>(index)], tiles));
  }
  survey.lara = findLara(level);
  return survey;
}

RoomSurvey surveyRoom(const Level& level, int room) {
  RoomSurvey survey;
  const std::optional<int> flipped = flippedFrom(level)[static_cast<std::size_t>(room)];
  surveyTiles(level, room, flipped, survey.tiles);
  survey.summary = summarize(level, room, flipped, survey.tiles);
  survey.lara = findLara(level);
  for (TileSurvey& tile : survey.tiles) tile.lara = laraStandsOn(survey.lara, room, tile);
  return survey;
}

TileCheck checkTile(const Level& level, int room, std::int32_t row, std::int32_t col) {
  TileCheck check;
  check.room = room;
  check.row = row;
  check.col = col;
  const Room& target = *roomAt(level, room);
  const StartCorner corner = startCorner(target.info, row, col);
  check.writes = {room, corner.x, kStartHeight, corner.z};

  // The game finds her tile from the position written, with its own 32-bit
  // arithmetic: a huge row or column wraps around to another tile.
  const std::int64_t zi = tileIndexAt(corner.z, target.info.z);
  const std::int64_t xi = tileIndexAt(corner.x, target.info.x);
  const auto flipped = flippedFrom(level)[static_cast<std::size_t>(room)];
  check.tile = surveyTile(level, room, flipped, zi, xi);
  check.tile.lara = laraStandsOn(findLara(level), room, check.tile);

  check.landsIn = check.tile.landing;

  if (check.tile.verdict == Verdict::kBad) {
    std::vector<TileSurvey> tiles;
    surveyTiles(level, room, flipped, tiles);
    std::optional<std::int64_t> best;
    for (const TileSurvey& tile : tiles) {
      if (tile.verdict != Verdict::kGood) continue;
      const std::int64_t dz = tile.zi - zi;
      const std::int64_t dx = tile.xi - xi;
      const std::int64_t distance = dz * dz + dx * dx;  // both under 2^22: no overflow
      if (!best || distance < *best) {
        best = distance;
        check.suggestion = TileRef{room, tile.zi, tile.xi};
      }
    }
  }
  return check;
}

std::vector<PositionHit> roomsAt(const Level& level, std::int32_t x, std::int32_t z) {
  std::vector<PositionHit> hits;
  const auto flipped = flippedFrom(level);
  for (int index = 0; roomAt(level, index) != nullptr; ++index) {
    const Room& room = *roomAt(level, index);
    const std::int64_t zi = tileIndexAt(z, room.info.z);
    const std::int64_t xi = tileIndexAt(x, room.info.x);
    if (!sectorAt(room, zi, xi)) continue;
    const TileSurvey tile =
        surveyTile(level, index, flipped[static_cast<std::size_t>(index)], zi, xi);
    hits.push_back({{index, zi, xi}, tile.kind, tile.floor});
  }
  return hits;
}

}  // namespace startset
