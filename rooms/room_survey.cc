#include "rooms/room_survey.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <type_traits>

#include "level/floor_below.h"
#include "level/sectors.h"
#include "level/start_item.h"
#include "level/tiles.h"
#include "level/units.h"

namespace startset {
namespace {

const char* const kTriggerKinds[] = {"trigger", "pad",     "switch", "key",  "pickup",
                                     "heavy",   "antipad", "combat", "dummy"};

std::string triggerKind(int type) {
  if (type >= 0 && type < static_cast<int>(std::size(kTriggerKinds))) return kTriggerKinds[type];
  return "type " + std::to_string(type);
}

std::string roomText(int number) { return "room " + std::to_string(number); }

std::optional<std::int32_t> heightOf(std::int8_t clicks) {
  if (clicks == kNoHeight) return std::nullopt;
  return std::int32_t{clicks} * kClick;
}

std::optional<int> roomNumberOf(std::uint8_t index) {
  if (index == kNoRoom) return std::nullopt;
  return index + 1;
}

// For every room, the first other room (from 1) that flips into it, found in
// one pass over the rooms rather than once per tile.
std::vector<std::optional<int>> flippedFrom(const Level& level) {
  std::vector<std::optional<int>> from;
  for (int i = 0; roomAt(level, i) != nullptr; ++i) from.emplace_back();
  for (int i = 0; roomAt(level, i) != nullptr; ++i) {
    const auto alternate = alternateIndex(*roomAt(level, i));
    if (!alternate || *alternate == i || *alternate >= static_cast<int>(from.size())) continue;
    auto& first = from[static_cast<std::size_t>(*alternate)];
    if (!first) first = i + 1;
  }
  return from;
}

// How much of a tile's survey to work out. Counting start tiles needs only
// the verdict: every reason's text, and the walk through doorways and rooms
// below that can only add a reason to a tile already bad, are then left out.
enum class Detail { kVerdict, kFull };

bool isWallAt(const Room& room, std::int64_t zi, std::int64_t xi) {
  const auto sector = sectorAt(room, zi, xi);
  return !sector || sector->floor == kNoHeight;
}

std::string slopeText(const Slope& slope) {
  return "x " + std::to_string(slope.x) + ", z " + std::to_string(slope.z) + " clicks";
}

// Everything about the tile at zi, xi of the room at `index` that does not
// depend on other tiles or on where Lara is. `flipped` is the room that flips
// into this one, if any.
TileSurvey surveyTile(const Level& level, int index, std::optional<int> flipped, std::int64_t zi,
                      std::int64_t xi, Detail detail) {
  const Room& room = *roomAt(level, index);
  TileSurvey tile;
  // `reason` is the text, or a function that makes it: built only when the
  // reasons are wanted.
  const auto addReason = [&](Verdict verdict, const auto& reason) {
    tile.verdict = std::max(tile.verdict, verdict);
    if (detail != Detail::kFull) return;
    if constexpr (std::is_invocable_v<decltype(reason)>)
      tile.reasons.emplace_back(reason());
    else
      tile.reasons.emplace_back(reason);
  };
  tile.row = zi + 1;
  tile.col = xi + 1;
  tile.verdict = Verdict::kGood;
  const auto sector = sectorAt(room, zi, xi);
  if (!sector) {
    tile.kind = TileKind::kOutside;
    addReason(Verdict::kBad, [&]() -> std::string {
      if (sectorCount(room) == 0) return roomText(index + 1) + " has no tiles";
      return "outside the room: the game reads past its sector table";
    });
    return tile;
  }
  const FloorData data = readFloorData(level, sector->floorDataIndex);
  tile.floor = heightOf(sector->floor);
  tile.ceiling = heightOf(sector->ceiling);
  if (data.floorSlope) tile.slope = Slope{data.floorSlope->x, data.floorSlope->z};
  if (data.doorTo) tile.doorTo = *data.doorTo + 1;
  tile.roomBelow = roomNumberOf(sector->roomBelow);
  tile.roomAbove = roomNumberOf(sector->roomAbove);
  tile.kill = data.kill;
  if (data.trigger) {
    tile.trigger = TileTrigger{triggerKind(data.trigger->type), data.trigger->endsLevel,
                               data.trigger->current};
  }
  tile.damage = data.damage;
  if (tile.doorTo)
    tile.kind = TileKind::kDoor;
  else if (sector->floor == kNoHeight)
    tile.kind = TileKind::kWall;
  else if (tile.roomBelow)
    tile.kind = TileKind::kPit;
  else
    tile.kind = TileKind::kFloor;

  // Where the game's walk from this tile ends, for the damage it may find.
  if (detail == Detail::kFull && tile.damage.empty() && (tile.doorTo || tile.roomBelow)) {
    const RoomInfo& info = room.info;
    tile.damage =
        findFloorBelow(level, index, tileCorner(info.x, xi), tileCorner(info.z, zi)).damage;
  }

  if (!tile.damage.empty())
    addReason(Verdict::kBad, [&] { return "damaged floor data: " + tile.damage; });
  switch (tile.kind) {
    case TileKind::kWall:
      addReason(Verdict::kBad, "wall: there is no floor under her");
      break;
    case TileKind::kDoor:
      addReason(Verdict::kBad, [&] {
        return "doorway to " + roomText(*tile.doorTo) + ": she would stand in that room";
      });
      break;
    case TileKind::kPit:
      addReason(Verdict::kBad, [&] {
        return "floor open to " + roomText(*tile.roomBelow) + " below: she would fall through";
      });
      break;
    default:
      break;
  }
  if (tile.kill) addReason(Verdict::kBad, "kill tile: she catches fire");
  if (tile.slope) {
    const bool steep =
        std::abs(tile.slope->x) > kSteepSlope || std::abs(tile.slope->z) > kSteepSlope;
    if (steep)
      addReason(Verdict::kBad,
                [&] { return "steep slope (" + slopeText(*tile.slope) + "): she slides"; });
    else if (tile.slope->x != 0 || tile.slope->z != 0)
      addReason(Verdict::kCaution, [&] { return "gentle slope (" + slopeText(*tile.slope) + ")"; });
  }
  if (tile.floor && tile.ceiling && *tile.floor - *tile.ceiling < kHeadroom) {
    addReason(Verdict::kBad, [&] {
      return "low ceiling: " + std::to_string(*tile.floor - *tile.ceiling) +
             " units above the floor, she needs " + std::to_string(kHeadroom);
    });
  }
  if (tile.trigger) {
    if (tile.trigger->endsLevel)
      addReason(Verdict::kBad, "end-level trigger: the level ends at once");
    if (tile.trigger->current)
      addReason(Verdict::kBad, "underwater current trigger: it carries her off");
    if (!tile.trigger->endsLevel && !tile.trigger->current)
      addReason(Verdict::kCaution,
                [&] { return tile.trigger->kind + " trigger: it fires on the first frame"; });
  }
  if (isWaterRoom(room)) addReason(Verdict::kCaution, "water room: she starts swimming");
  if (tile.kind != TileKind::kWall &&
      (isWallAt(room, zi - 1, xi) || isWallAt(room, zi, xi - 1) || isWallAt(room, zi - 1, xi - 1)))
    addReason(Verdict::kCaution, "a wall shares her corner: she stands against it");
  if (flipped) {
    addReason(Verdict::kBad, [&] {
      return "alternate room of " + roomText(*flipped) + ": it is not there until a flip";
    });
  }
  return tile;
}

RoomSummary summarize(const Level& level, int index, const std::vector<TileSurvey>& tiles) {
  const Room& room = *roomAt(level, index);
  RoomSummary summary;
  summary.room = index + 1;
  summary.index = index;
  summary.x = static_cast<std::int32_t>(tileIndexAt(room.info.x, 0));
  summary.z = static_cast<std::int32_t>(tileIndexAt(room.info.z, 0));
  summary.rows = room.zSectors;
  summary.cols = room.xSectors;
  summary.yTop = room.info.yTop;
  summary.yBottom = room.info.yBottom;
  summary.water = isWaterRoom(room);
  if (const auto alternate = alternateIndex(room)) summary.alternate = *alternate + 1;
  std::set<int> doors;
  for (const TileSurvey& tile : tiles) {
    if (tile.doorTo) doors.insert(*tile.doorTo);
    if (tile.verdict != Verdict::kBad) ++summary.startTiles;
  }
  summary.doorsTo.assign(doors.begin(), doors.end());
  return summary;
}

// The room's tiles into `tiles` (emptied first, its storage kept for the next room).
void surveyTiles(const Level& level, int index, std::optional<int> flipped, Detail detail,
                 std::vector<TileSurvey>& tiles) {
  const Room& room = *roomAt(level, index);
  tiles.clear();
  // A table larger than the record holds cannot come from a file that was read.
  if (std::int64_t{room.zSectors} * room.xSectors != sectorCount(room)) return;
  tiles.reserve(static_cast<std::size_t>(sectorCount(room)));
  for (std::int64_t zi = 0; zi < room.zSectors; ++zi) {
    for (std::int64_t xi = 0; xi < room.xSectors; ++xi) {
      tiles.push_back(surveyTile(level, index, flipped, zi, xi, detail));
    }
  }
}

std::vector<TileSurvey> surveyTiles(const Level& level, int index) {
  std::vector<TileSurvey> tiles;
  surveyTiles(level, index, flippedFrom(level)[static_cast<std::size_t>(index)], Detail::kFull,
              tiles);
  return tiles;
}

std::optional<LaraPlace> findLara(const Level& level) {
  const Entity* entity = findStartEntity(level);
  if (entity == nullptr) return std::nullopt;
  LaraPlace lara;
  lara.room = entity->room + 1;
  lara.x = entity->x;
  lara.y = entity->y;
  lara.z = entity->z;
  if (const Room* room = roomAt(level, entity->room)) {
    lara.row = tileIndexAt(entity->z, room->info.z) + 1;
    lara.col = tileIndexAt(entity->x, room->info.x) + 1;
  }
  return lara;
}

void markLara(std::vector<TileSurvey>& tiles, int room, const std::optional<LaraPlace>& lara) {
  if (!lara || lara->room != room || !lara->row) return;
  for (TileSurvey& tile : tiles) tile.lara = tile.row == *lara->row && tile.col == *lara->col;
}

}  // namespace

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

const TileSurvey* RoomSurvey::at(std::int64_t row, std::int64_t col) const {
  if (row < 1 || col < 1 || row > summary.rows || col > summary.cols) return nullptr;
  const auto index = static_cast<std::size_t>((row - 1) * summary.cols + (col - 1));
  return index < tiles.size() ? &tiles[index] : nullptr;
}

LevelSurvey surveyLevel(const Level& level, Layout layout) {
  LevelSurvey survey;
  survey.layout = layout;
  const auto flipped = flippedFrom(level);
  std::vector<TileSurvey> tiles;
  for (int index = 0; roomAt(level, index) != nullptr; ++index) {
    surveyTiles(level, index, flipped[static_cast<std::size_t>(index)], Detail::kVerdict, tiles);
    survey.rooms.push_back(summarize(level, index, tiles));
  }
  survey.lara = findLara(level);
  return survey;
}

RoomSurvey surveyRoom(const Level& level, int room) {
  RoomSurvey survey;
  survey.tiles = surveyTiles(level, room - 1);
  survey.summary = summarize(level, room - 1, survey.tiles);
  survey.lara = findLara(level);
  markLara(survey.tiles, room, survey.lara);
  return survey;
}

TileCheck checkTile(const Level& level, int room, std::int32_t row, std::int32_t col) {
  TileCheck check;
  check.room = room;
  check.row = row;
  check.col = col;
  const int index = room - 1;
  const Room& target = *roomAt(level, index);
  const StartCorner corner = startCorner(target.info, row, col);
  check.writes = {room, corner.x, kStartHeight, corner.z};

  // The game finds her tile from the position written, with its own 32-bit
  // arithmetic: a huge row or column wraps around to another tile.
  const std::int64_t zi = tileIndexAt(corner.z, target.info.z);
  const std::int64_t xi = tileIndexAt(corner.x, target.info.x);
  const auto flipped = flippedFrom(level)[static_cast<std::size_t>(index)];
  check.tile = surveyTile(level, index, flipped, zi, xi, Detail::kFull);
  const auto lara = findLara(level);
  check.tile.lara = lara && lara->room == room && lara->row == zi + 1 && lara->col == xi + 1;

  if (check.tile.kind != TileKind::kOutside && check.tile.damage.empty()) {
    const FloorBelow floor = findFloorBelow(level, index, corner.x, corner.z);
    if (floor.damage.empty() && floor.sector.floor != kNoHeight) {
      check.landsIn = Landing{floor.room + 1, floor.zi + 1, floor.xi + 1,
                              std::int32_t{floor.sector.floor} * kClick};
    }
  }

  if (check.tile.verdict == Verdict::kBad) {
    std::vector<TileSurvey> tiles;
    surveyTiles(level, index, flipped, Detail::kVerdict, tiles);
    std::optional<std::int64_t> best;
    for (const TileSurvey& tile : tiles) {
      if (tile.verdict != Verdict::kGood) continue;
      const std::int64_t dz = tile.row - (zi + 1);
      const std::int64_t dx = tile.col - (xi + 1);
      const std::int64_t distance = dz * dz + dx * dx;  // both under 2^22: no overflow
      if (!best || distance < *best) {
        best = distance;
        check.suggestion = TilePlace{room, tile.row, tile.col};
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
    const auto sector = sectorAt(room, zi, xi);
    if (!sector) continue;
    const auto from = flipped[static_cast<std::size_t>(index)];
    const TileSurvey tile = surveyTile(level, index, from, zi, xi, Detail::kVerdict);
    hits.push_back({{index + 1, zi + 1, xi + 1}, tile.kind, tile.floor});
  }
  return hits;
}

}  // namespace startset
