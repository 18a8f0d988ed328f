#include "level/first_frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <type_traits>

#include "level/heights.h"
#include "level/items.h"
#include "level/start_item.h"
#include "level/statics.h"
#include "level/tiles.h"
#include "level/units.h"

// Sources, read for their facts: TRX's early port of the original functions
// (src/game/..., cb928f93, the original game's reading) and its current code
// (src/tr1/game/...).

namespace startset {
namespace {

constexpr std::int32_t kVoidY = kStartHeight + kNoHeightY;  // where the void's path leaves her
// Her body and the probe above it: Collide_GetCollisionInfo looks for her
// sector at her y - height - 160; under water she is tested from y + 200
// (lara_misc.c, Lara_SwimCollision with UW_HEIGHT), where she floats.
constexpr std::int32_t kLandHeight = 762;
constexpr std::int32_t kWaterHeight = 400;
constexpr std::int32_t kWaterRadius = 300;
constexpr std::int32_t kProbeAbove = 160;
constexpr std::int32_t kFloat = kWaterHeight / 2;
constexpr std::int32_t kNearMargin = 50;
constexpr std::int32_t kStepUp = 384;  // STEPUP_HEIGHT: LaraColStop's bad_pos and -bad_neg  //
                                       // Collide_CollideStaticObjects: radius and height + 50

// (phd_sin(angle) * r) >> W2V_SHIFT, the game's sine being 14-bit fixed point.
std::int32_t sineTimes(std::uint16_t angle, std::int32_t r) {
  const auto sine = static_cast<std::int32_t>(
      std::lround(std::sin(angle * std::numbers::pi / 32768.0) * 16384.0));
  return (sine * r) >> 14;
}

// The points beside her that the collision of frame 1 probes before it
// decides anything (collide.c, GetCollisionInfo in the early port,
// Collide_GetCollisionInfo now): front, left and right a radius away by the
// quadrant she faces, in that order.
using Offset = FirstFramesModel::Offset;
std::array<Offset, 3> besideHer(std::uint16_t facing, std::int32_t r) {
  const auto quadrant = static_cast<std::uint16_t>(facing + 0x2000) / 0x4000;
  const std::int32_t along = sineTimes(facing, r);
  const std::int32_t across = sineTimes(static_cast<std::uint16_t>(facing + 0x4000), r);
  switch (quadrant) {
    case 0:  // north
      return {{{along, r}, {-r, r}, {r, r}}};
    case 1:  // east
      return {{{r, across}, {r, r}, {r, -r}}};
    case 2:  // south
      return {{{along, -r}, {r, -r}, {-r, -r}}};
    default:  // west
      return {{{-r, across}, {-r, -r}, {-r, r}}};
  }
}

// Whether the trigger's type lets it fire for her at start
// (Room_TestTriggers, room.c): a switch needs its switch deactivated, never so
// at start; a keyhole must be active (KeyHole_Trigger), a pickup invisible
// (Pickup_Trigger); pads need her on the floor; heavy, dummy and combat (her
// weapons are holstered) never fire; a type the game does not know falls
// through to the actions.
bool typeFires(const Level& level, const FloorTrigger& trigger, bool onFloor) {
  const auto item = [&]() -> const Entity* {
    if (!trigger.item || *trigger.item < 0 || *trigger.item >= entityCount(level)) return nullptr;
    return &level.entities[*trigger.item];
  };
  switch (trigger.type) {
    case kTriggerPad:
    case kTriggerAntipad:
      return onFloor;
    case kTriggerSwitch:
    case kTriggerHeavy:
    case kTriggerDummy:
    case kTriggerCombat:
      return false;
    case kTriggerKey:
      return item() != nullptr && startsActive(*item());
    case kTriggerPickup:
      return item() != nullptr && startsInvisible(*item());
    default:
      return true;
  }
}

bool firstIs(const FloorData& data, FloorFunction function, std::size_t at = 0) {
  return data.entries.size() > at && data.entries[at].function == function;
}

}  // namespace

const char* outcomeWord(StartOutcome outcome) {
  switch (outcome) {
    case StartOutcome::kStands:
      return "stands";
    case StartOutcome::kStuck:
      return "stuck";
    case StartOutcome::kVoid:
      return "void";
    case StartOutcome::kSwims:
      return "swims";
    case StartOutcome::kSlides:
      return "slides";
    case StartOutcome::kBurns:
      return "burns";
    case StartOutcome::kEndsLevel:
      return "ends the level";
    case StartOutcome::kHangs:
      return "hangs";
    case StartOutcome::kUnreadable:
      return "unreadable";
  }
  return "unreadable";
}

bool FirstFrames::readingsDiffer() const {
  return currentFloor.has_value() || original.outcome != current.outcome ||
         original.triggerFires != current.triggerFires || original.endsLevel != current.endsLevel ||
         original.burns != current.burns || original.slides != current.slides;
}

FirstFramesModel::~FirstFramesModel() = default;

FirstFramesModel::FirstFramesModel(const FloorDataTable& floors, Walks walks)
    : floors_(&floors), walk_(floors), setUp_(walk_), meshes_(floors.level()) {
  if (const Entity* lara = findStartEntity(floors.level())) facing_ = lara->angle;
  besideOnLand_ = besideHer(facing_, kLaraRadius);
  besideInWater_ = besideHer(facing_, kWaterRadius);
  if (walks == Walks::kKept) walk_.keep();
}

// collide.c, FindGridShift (early port): how far a probe that lies in
// another tile than `dst` moves her back into hers, 0 in the same tile.
std::int32_t gridShift(std::int32_t src, std::int32_t dst) {
  const std::int32_t srcw = src >> 10, dstw = dst >> 10;
  if (srcw == dstw) return 0;
  src &= kTileSize - 1;
  return dstw > srcw ? kTileSize - (src - 1) : -(src + 1);
}

// The floor and ceiling GetCollisionInfo reads at one point: the sector
// GetFloor finds from `room` (which becomes the room it ends in, as the
// game's chained probes take it), then GetHeight and GetCeiling there.
struct FirstFramesModel::Reading {
  bool read = false;  // the walks ended on a sector
  std::int32_t floor = 0, ceiling = 0;
  bool bigSlope = false;       // HeightType HT_BIG_SLOPE
  std::optional<Damage> hang;  // a walk that went round: the game never returns
};

FirstFramesModel::Reading FirstFramesModel::readingAt(int& room, std::int32_t x, std::int32_t y,
                                                      std::int32_t z) const {
  Reading r;
  const Walk sector = walk_.sectorFor(room, x, y, z, WalkWay::kNotKept);
  if (sector.hangs) r.hang = sector.problem;
  if (!sector.problem.empty()) return r;
  room = sector.cell->room;
  const Walk bottom = walk_.vertical(sector, x, z, true);
  const Walk top = walk_.vertical(sector, x, z, false);
  for (const Walk* walk : {&bottom, &top})
    if (walk->hangs && !r.hang) r.hang = walk->problem;
  if (!bottom.problem.empty() || !top.problem.empty()) return r;
  r.read = true;
  r.floor = walk_.floorAt(*bottom.cell, x, y, z);
  r.ceiling = walk_.ceilingAt(*top.cell, *bottom.cell, x, y, z);
  const auto slope = floors_->at(bottom.cell->floorDataIndex)->floorSlope;
  r.bigSlope = slope && steepSlope(slope->x, slope->z);
  return r;
}

// LaraColStop (lara.c, early port) on frames 1 and 2 with her standing:
// GetCollisionInfo's first test that fails at the front, then left, then
// right point shifts her by FindGridShift along one axis, and ShiftItem moves
// her there. On frame 1, at y 32000, every floor in front lies far above her
// (COLL_FRONT), so only the tile that front point lies in counts; on frame 2
// a floor more than 384 above or below her (a wall's included), a big slope
// that rises or falls (slopes are walls and pits) or, in front, a ceiling
// below her top does. By frame 3 no probe leaves her tile.
std::optional<Damage> FirstFramesModel::settleOnLand(FirstFrames& frames, int room, std::int32_t x,
                                                     std::int32_t z) const {
  const std::uint16_t facing = facing_;
  const auto quadrant = static_cast<std::uint16_t>(facing + 0x2000) / 0x4000;
  const bool alongZ = quadrant == 0 || quadrant == 2;
  const std::array<Offset, 3>& beside = besideOnLand_;
  const Offset& front = beside[0];
  std::int32_t px = x, pz = z;
  // Frame 1.
  if (alongZ)
    pz = wrapped(pz, gridShift(wrapped(pz, front.dz), pz));
  else
    px = wrapped(px, gridShift(wrapped(px, front.dx), px));
  // Frame 2, from the floor frame 1 put her on.
  const std::int32_t y = frames.restY;
  const std::int32_t ytop = y - kLandHeight - kProbeAbove;
  int at = room;
  const Reading mid = readingAt(at, px, ytop, pz);
  if (mid.hang) return mid.hang;
  if ((px != x || pz != z) && mid.read && mid.ceiling != kNoHeightY &&
      mid.floor - mid.ceiling <= kLandHeight) {
    // Clamped where frame 1 moved her: LaraHitCeiling keeps her there.
    frames.restX = px;
    frames.restZ = pz;
    frames.pushedFloor = mid.floor;
    frames.pushedCeiling = mid.ceiling;
    return std::nullopt;
  }
  const auto relativeCeiling = [&](const Reading& r) {
    return r.ceiling == kNoHeightY ? kNoHeightY : r.ceiling - (y - kLandHeight);
  };
  const auto bad = [&](const Reading& r, bool isFront) {
    if (!r.read) return false;
    std::int32_t floor = r.floor == kNoHeightY ? kNoHeightY : r.floor - y;
    if (r.bigSlope && floor < 0) floor = -32767;
    if (r.bigSlope && floor > 0) floor = 512;
    return floor > kStepUp || floor < -kStepUp || (isFront && relativeCeiling(r) > 0);
  };
  std::array<Reading, 3> read;
  for (std::size_t i = 0; i < read.size(); ++i) {
    read[i] = readingAt(at, wrapped(px, beside[i].dx), ytop, wrapped(pz, beside[i].dz));
    if (read[i].hang) return read[i].hang;
  }
  std::int32_t sx = 0, sz = 0;
  if (bad(read[0], true)) {
    if (alongZ)
      sz = gridShift(wrapped(pz, front.dz), pz);
    else
      sx = gridShift(wrapped(px, front.dx), px);
  } else if (!read[0].read || relativeCeiling(read[0]) != 0) {
    // A ceiling in front exactly at her top (COLL_TOPFRONT) puts her back
    // where she was, before the left and right points are asked.
    for (std::size_t i = 1; i < read.size(); ++i) {
      if (!bad(read[i], false)) continue;
      if (alongZ)
        sx = gridShift(wrapped(px, beside[i].dx), wrapped(px, front.dx));
      else
        sz = gridShift(wrapped(pz, beside[i].dz), wrapped(pz, front.dz));
      break;
    }
  }
  px = wrapped(px, sx);
  pz = wrapped(pz, sz);
  frames.restX = px;
  frames.restZ = pz;
  if (px == x && pz == z) return std::nullopt;
  at = room;
  const Reading there = readingAt(at, px, ytop, pz);
  if (there.hang) return there.hang;
  if (!there.read) return std::nullopt;
  frames.pushedFloor = there.floor;
  frames.pushedCeiling = there.ceiling;
  return std::nullopt;
}

// Frame 1 reads more sectors than hers before it decides anything
// (collide.c, GetCollisionInfo and CollideStaticObjects in the early port;
// Collide_GetCollisionInfo, Collide_CollideStaticObjects and
// Room_GetNearByRooms now): the sector, floor and ceiling at her front, left
// and right points, each walk starting in the room the one before ended in,
// then, from the last of those rooms, the sectors at her corners a radius +
// 50 out at her feet and the height + 50 above them, statics or none. Any of
// them that goes round in a loop hangs the game; the walk that does is given.
// One that meets a room the level lacks, a point outside a room below or
// above, or floor data that cannot be read has the game read whatever lies
// there: that walk is given too, not hanging, and the start cannot be read.
std::optional<FirstFramesModel::Walk> FirstFramesModel::hangBeside(int room, std::int32_t x,
                                                                   std::int32_t z,
                                                                   std::int32_t probe,
                                                                   std::int32_t feet,
                                                                   bool underWater) const {
  const std::int32_t radius = underWater ? kWaterRadius : kLaraRadius;
  const std::int32_t height = underWater ? kWaterHeight : kLandHeight;
  for (const Offset& o : underWater ? besideInWater_ : besideOnLand_) {
    const std::int32_t px = wrapped(x, o.dx);
    const std::int32_t pz = wrapped(z, o.dz);
    const Walk sector = walk_.sectorFor(room, px, probe, pz, WalkWay::kNotKept);
    if (!sector.problem.empty()) return sector;
    for (const bool down : {true, false}) {
      Walk end = walk_.vertical(sector, px, pz, down);
      if (!end.problem.empty()) return end;
      // Room_GetHeight and Room_GetCeiling read the words there.
      end.problem = floors_->at(end.cell->floorDataIndex)->damage;
      if (!end.problem.empty()) {
        end.problem.room = end.cell->room;
        return end;
      }
    }
    room = sector.cell->room;
  }
  const std::int32_t reach = radius + kNearMargin;
  for (const std::int32_t py : {feet, feet - height - kNearMargin}) {
    for (const std::int32_t dz : {reach, -reach}) {
      for (const std::int32_t dx : {reach, -reach}) {
        const Walk walk =
            walk_.sectorFor(room, wrapped(x, dx), py, wrapped(z, dz), WalkWay::kNotKept);
        if (!walk.problem.empty()) return walk;
      }
    }
  }
  return std::nullopt;
}

// Collide_CollideStaticObjects (collide.c) from frame 2, with her at rest:
// the statics of her room and of every room Room_GetNearByRooms reaches at her
// corners, radius + 50 out, at her feet and height + 50 above them. Under
// water the collision is probed from y + 200 (laraswim.c,
// LaraSwimCollision), so the statics test starts at her floor, not where
// she floats.
std::vector<StaticInWay> FirstFramesModel::staticsInWay(FirstFrames& frames, std::int32_t x,
                                                        std::int32_t z,
                                                        std::optional<Damage>& hang) const {
  const std::int32_t radius = frames.inWater ? kWaterRadius : kLaraRadius;
  const std::int32_t height = frames.inWater ? kWaterHeight : kLandHeight;
  const std::int32_t reach = radius + kNearMargin;
  const std::int32_t y = frames.inWater ? frames.restY + kFloat : frames.restY;
  frames.nearRooms = {frames.sector.room};
  // The four points, in the order they are looked at. The doorways lead each
  // to one sector at both heights: they are followed once for both.
  std::array<Walk, 4> across;
  std::array<std::int32_t, 4> px{}, pz{};
  for (std::size_t i = 0; i < across.size(); ++i) {
    px[i] = wrapped(x, i % 2 ? -reach : reach);
    pz[i] = wrapped(z, i / 2 ? -reach : reach);
    across[i] = walk_.throughDoorways(frames.sector.room, px[i], pz[i]);
  }
  for (const std::int32_t py : {y, y - height - kNearMargin}) {
    for (std::size_t i = 0; i < across.size(); ++i) {
      const Walk walk = walk_.belowOrAbove(across[i], px[i], py, pz[i], WalkWay::kNotKept);
      if (walk.hangs && !hang) hang = walk.problem;
      if (!walk.problem.empty()) continue;
      if (std::find(frames.nearRooms.begin(), frames.nearRooms.end(), walk.cell->room) ==
          frames.nearRooms.end())
        frames.nearRooms.push_back(walk.cell->room);
    }
  }
  std::vector<StaticInWay> found;
  for (const int room : frames.nearRooms) {
    for (const auto& [index, placed] : staticsOf(room))
      if (staticContact(placed, x, y, z, radius, height).blocks) found.push_back({room, index});
  }
  return found;
}

// Only a static whose mesh has a collision box can block: the rest, plants
// and the like, are never asked, so each room keeps only those, by index.
const std::vector<std::pair<int, PlacedStatic>>& FirstFramesModel::staticsOf(int room) const {
  const Level& level = floors_->level();
  if (statics_.empty()) statics_.resize(std::extent_v<decltype(Level::rooms)>);
  auto& statics = statics_[static_cast<std::size_t>(room)];
  if (!statics) {
    statics.emplace();
    const std::vector<PlacedStatic> all = meshes_.placed(*roomAt(level, room));
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].canBlock()) statics->emplace_back(static_cast<int>(i), all[i]);
  }
  return *statics;
}

FirstFrames FirstFramesModel::at(int room, std::int32_t x, std::int32_t z) const {
  const Level& level = floors_->level();
  FirstFrames frames;
  const auto fail = [&](const Damage& problem, bool hangs) {
    frames.problem = problem;
    frames.setUpItem = setUp_.item();
    frames.original.outcome = hangs ? StartOutcome::kHangs : StartOutcome::kUnreadable;
    frames.current = frames.original;
    return frames;
  };
  if (!setUp_.problem().empty()) return fail(setUp_.problem(), setUp_.hangs());
  const Room* start = roomAt(level, room);
  if (start == nullptr) return fail({DamageCode::kRoomMissing, room}, false);
  frames.underWater = isWaterRoom(*start);
  const std::int32_t height = frames.underWater ? kWaterHeight : kLandHeight;
  const std::int32_t feet = frames.underWater ? kStartHeight + kFloat : kStartHeight;
  const std::int32_t probe = feet - height - kProbeAbove;

  const Walk sector = walk_.sectorFor(
      room, x, probe, z, frames.underWater ? WalkWay::kWaterProbeDown : WalkWay::kLandProbeDown);
  const Walk bottom = walk_.vertical(sector, x, z, true);
  const Walk top = walk_.vertical(sector, x, z, false);
  for (const Walk* walk : {&sector, &bottom, &top})
    if (!walk->problem.empty()) return fail(walk->problem, walk->hangs);
  const FloorDataRead read = floors_->at(bottom.cell->floorDataIndex);
  const FloorData& data = *read;
  if (!data.damage.empty()) {
    Damage damage = data.damage;
    damage.room = bottom.cell->room;
    return fail(damage, false);
  }
  if (const auto beside = hangBeside(sector.cell->room, x, z, probe, feet, frames.underWater))
    return fail(beside->problem, beside->hangs);
  frames.sector = *bottom.cell;
  frames.floor = walk_.floorAt(*bottom.cell, x, probe, z);
  frames.ceiling = walk_.ceilingAt(*top.cell, *bottom.cell, x, probe, z);
  if (const RoomWalk::Cell* unraised = setUp_.laterUnraised(*bottom.cell))
    frames.currentFloor = walk_.floorAt(*unraised, x, probe, z);
  if (const FloorTrigger* t = data.originalTrigger()) frames.trigger = *t;
  if (const FloorTrigger* t = data.currentTrigger()) frames.currentTrigger = *t;
  frames.kill = data.kill;
  frames.slope = data.floorSlope;
  frames.headroomNeeded = height;
  frames.noCeilingLimit = feet + kNoHeightY;

  // GetCollisionInfo (collide.c, early port) makes the floor relative to her
  // feet and the ceiling to her top only when they are not NO_HEIGHT. A wall
  // at the bottom leaves the mid floor at NO_HEIGHT and LaraColStop's step
  // onto it puts her at y -512, in the void; a real floor whose relative
  // height is NO_HEIGHT too (-512 on land, -312 under water) takes the same
  // path but ends on that floor, an ordinary one from frame 2. Headroom of
  // `height` or less clamps her (COLL_CLAMP) and LaraHitCeiling puts her back
  // every frame; a ceiling of NO_HEIGHT is not made relative, so it clamps
  // whenever her floor lies above that height.
  const bool none = frames.floor == kNoHeightY;
  const bool stuck =
      !none && (frames.ceiling == kNoHeightY ? frames.floor < feet + kNoHeightY
                                             : frames.floor - frames.ceiling <= height);
  // Under water (laraswim.c, LaraSwimCollision, early port) ShiftItem runs
  // before the COLL_CLAMP case returns, and the clamp's shift is her y less
  // the probe's, y + 200: each frame lifts her 200.
  if (none) {
    frames.restY = kVoidY;
  } else if (stuck) {
    frames.clampLift = frames.underWater ? kFloat : 0;
    frames.restY = kStartHeight - frames.clampLift;
  } else {
    frames.restY = frames.underWater ? frames.floor - kFloat : frames.floor;
  }

  // UpdateLaraRoom at the end of frame 1 (collide.c, early port; lara.c,
  // LaraAboveWater at her middle, y - 381, laraswim.c, LaraUnderWater at her
  // y) gives her the room she is in from frame 2, and LaraControl
  // (laramisc.c) switches her water state by that room's flag: a dry start
  // whose middle lies in a water room above dives into it, and a start under
  // water whose landing lies in a dry room falls onto its floor.
  frames.inWater = frames.underWater;
  if (!none && !stuck) {
    const std::int32_t middle = frames.underWater ? frames.restY : frames.restY - kLandHeight / 2;
    const Walk after = walk_.sectorFor(room, x, middle, z, WalkWay::kNotKept);
    if (after.hangs) return fail(after.problem, true);
    if (after.problem.empty()) {
      frames.roomFromFrame2 = after.cell->room;
      frames.inWater = isWaterRoom(*roomAt(level, after.cell->room));
    }
  }
  bool stuckOnLand = false;
  if (frames.underWater && !frames.inWater) {
    frames.headroomNeeded = kLandHeight;
    stuckOnLand = frames.ceiling != kNoHeightY && frames.floor - frames.ceiling <= kLandHeight;
    if (!stuckOnLand) frames.restY = frames.floor;
  }
  frames.restX = x;
  frames.restZ = z;
  if (frames.underWater && frames.inWater && !none && !stuck) {
    // Frame 1 under water (laraswim.c, LaraSwimCollision, early port): every
    // floor in front lies far above her probe (COLL_FRONT), and ShiftItem
    // moves her back into her tile from the one her front point, a radius of
    // 300 away, lies in: facing south or west, about 301 units. Her height is
    // her own point's floor less 200. Frame 2's shifts are not followed.
    const Entity* lara = findStartEntity(level);
    const std::uint16_t facing = lara != nullptr ? lara->angle : 0;
    const auto quadrant = static_cast<std::uint16_t>(facing + 0x2000) / 0x4000;
    const Offset front = besideHer(facing, kWaterRadius)[0];
    if (quadrant == 0 || quadrant == 2)
      frames.restZ = wrapped(z, gridShift(wrapped(z, front.dz), z));
    else
      frames.restX = wrapped(x, gridShift(wrapped(x, front.dx), x));
  }
  bool stuckPushed = false;
  if (!frames.inWater && !none && !stuck && !stuckOnLand) {
    // From frame 2 her collision reads the sectors beside her again, where
    // she now stands: a loop met there hangs the game as well.
    if (const auto hang = settleOnLand(frames, frames.roomFromFrame2.value_or(room), x, z))
      return fail(*hang, true);
    if (frames.pushedFloor) {
      stuckPushed = *frames.pushedCeiling != kNoHeightY &&
                    *frames.pushedFloor - *frames.pushedCeiling <= kLandHeight;
      if (!stuckPushed && *frames.pushedFloor != kNoHeightY) frames.restY = *frames.pushedFloor;
    }
  }
  const bool onFloor =
      frames.restY == frames.floor || (frames.pushedFloor && frames.restY == *frames.pushedFloor);

  // Room_TestTriggers (control.c, TestTriggers in the early port) tests the
  // trigger Room_GetHeight leaves (FloorData::originalTrigger); the current
  // open engine the sector's one trigger, and its kill beside it. A kill
  // burns her only with her y on her floor (LavaBurn's caller), so never
  // while she floats; the current open engine burns her under water too
  // (Lava_TestFloor, "deadly water").
  const bool burnsOnFloor = frames.kill && !none && onFloor;
  const bool burnsNow = frames.kill && !none && (frames.inWater || onFloor);
  // Lara_TestSlide reads Room_GetTiltType, which sees a slope only as the
  // first entry; the current open engine keeps a sector's slope wherever it
  // stands.
  const auto steep = [&](bool firstOnly) {
    if (frames.inWater || none || stuck || stuckOnLand || stuckPushed || !data.floorSlope)
      return false;
    if (firstOnly && !firstIs(data, FloorFunction::kFloorSlope)) return false;
    return steepSlope(data.floorSlope->x, data.floorSlope->z);
  };
  const auto reading = [&](const std::optional<FloorTrigger>& trigger, bool burns, bool slides) {
    StartReading r;
    r.triggerTested = trigger.has_value();
    r.triggerFires = r.triggerTested && typeFires(level, *trigger, onFloor);
    r.endsLevel = r.triggerFires && trigger->endsLevel;
    r.burns = burns;
    r.slides = slides;
    if (r.burns)
      r.outcome = StartOutcome::kBurns;
    else if (r.endsLevel)
      r.outcome = StartOutcome::kEndsLevel;
    else if (none)
      r.outcome = StartOutcome::kVoid;
    else if (stuck || stuckOnLand || stuckPushed)
      r.outcome = StartOutcome::kStuck;
    else if (frames.inWater)
      r.outcome = StartOutcome::kSwims;
    else if (slides)
      r.outcome = StartOutcome::kSlides;
    else
      r.outcome = StartOutcome::kStands;
    return r;
  };
  frames.original = reading(frames.trigger, burnsOnFloor, steep(true));
  if (frames.original.triggerFires) {
    for (const TriggerAction& action : frames.trigger->actions) {
      const bool camera = action.kind == kActionCamera || action.kind == kActionCurrent;
      if (camera && static_cast<std::uint32_t>(action.value) >= level.cameraCount) {
        frames.cameraPastTable = action.value;
        break;
      }
    }
  }
  frames.current = reading(frames.currentTrigger, burnsNow, steep(false));
  if (frames.currentFloor) {
    // On the floor its set-up leaves, the current open engine's headroom and
    // void are read again; its shifts, slides and triggers there are not.
    const std::int32_t f = *frames.currentFloor;
    const bool noneThere = f == kNoHeightY;
    const bool stuckThere =
        !noneThere &&
        (frames.ceiling == kNoHeightY ? f < feet + kNoHeightY : f - frames.ceiling <= height);
    StartOutcome& outcome = frames.current.outcome;
    if (outcome == StartOutcome::kStands || outcome == StartOutcome::kStuck ||
        outcome == StartOutcome::kVoid || outcome == StartOutcome::kSwims)
      outcome = noneThere        ? StartOutcome::kVoid
                : stuckThere     ? StartOutcome::kStuck
                : frames.inWater ? StartOutcome::kSwims
                                 : StartOutcome::kStands;
  }
  if (!none && !stuck && !stuckOnLand && !stuckPushed) {
    std::optional<Damage> hang;
    frames.statics = staticsInWay(frames, frames.restX, frames.restZ, hang);
    if (hang) return fail(*hang, true);
  }
  return frames;
}

}  // namespace startset
