#include "level/first_frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "rooms/words.h"
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

constexpr std::int32_t kWall = -127 * 256;

// Room 1 (index 0): 6 × 6 tiles at the origin, a floor at `floor` clicks and
// a ceiling at `ceiling`; Lara is entity 0.
LevelPlan oneRoom(std::int8_t floor, std::int8_t ceiling, bool water = false) {
  LevelPlan plan;
  plan.rooms = {walledRoom(0, 0, 6, 6, floor, ceiling)};
  if (water) plan.rooms[0].flags = 1;
  EntityPlan lara;
  lara.x = 4 * 1024;
  lara.z = 4 * 1024;
  plan.entities = {lara};
  return plan;
}

FirstFrames firstFrames(LevelPlan plan, const FloorDataPlan& floorData, int room, std::int32_t x,
                        std::int32_t z) {
  plan.floorDataWords = floorData.words;
  LevelPtr level = loadedLevel(plan);
  const FloorDataTable floors(*level);
  return FirstFramesModel(floors).at(room, x, z);
}

// Stuck under water, the first frame's clamp lifts her 200.
std::int32_t expectedRest(StartOutcome outcome, std::int32_t floor, bool water = false) {
  switch (outcome) {
    case StartOutcome::kStuck:
      return water ? 31800 : 32000;
    case StartOutcome::kVoid:
      return -512;
    case StartOutcome::kSwims:
      return floor - 200;
    default:
      return floor;
  }
}

// Tile (2, 2) of room 1 holds her corner at x 2048, z 2048; the cases move
// her inside the tile, where a slope gives or takes units, not clicks.
TEST(FirstFrames, HeadroomIsMeasuredAtHerExactPoint) {
  const struct {
    const char* what;
    std::vector<Entry> entries;
    std::int8_t ceiling;
    bool water;
    std::int32_t dx, dz;
    StartOutcome outcome;
    std::int32_t floor, ceilingY;
    // Facing north, a point this near the tile's +z edge has its front probe
    // in the next tile, which moves her back on frame 1: she faces south.
    std::uint16_t facing = 0;
  } cases[] = {
      {"a floor falling towards +x, 762",
       {floorSlope(-1, 0)},
       -2,
       false,
       1000,
       0,
       StartOutcome::kStuck,
       250,
       -512},
      {"a floor falling towards +x, 763",
       {floorSlope(-1, 0)},
       -2,
       false,
       1004,
       0,
       StartOutcome::kStands,
       251,
       -512},
      {"a floor falling towards -x, 762",
       {floorSlope(1, 0)},
       -2,
       false,
       23,
       0,
       StartOutcome::kStuck,
       250,
       -512},
      {"a floor falling towards -x, 763",
       {floorSlope(1, 0)},
       -2,
       false,
       19,
       0,
       StartOutcome::kStands,
       251,
       -512},
      {"a floor falling towards +z, 762",
       {floorSlope(0, -1)},
       -2,
       false,
       0,
       1000,
       StartOutcome::kStuck,
       250,
       -512,
       0x8000},
      {"a floor falling towards +z, 763",
       {floorSlope(0, -1)},
       -2,
       false,
       0,
       1004,
       StartOutcome::kStands,
       251,
       -512,
       0x8000},
      {"a ceiling rising towards -z, 762",
       {ceilingSlope(0, 1)},
       -2,
       false,
       0,
       23,
       StartOutcome::kStuck,
       0,
       -762},
      {"a ceiling rising towards -z, 763",
       {ceilingSlope(0, 1)},
       -2,
       false,
       0,
       19,
       StartOutcome::kStands,
       0,
       -763},
      {"a ceiling falling towards +z, 762",
       {ceilingSlope(0, -1)},
       -2,
       false,
       0,
       1000,
       StartOutcome::kStuck,
       0,
       -762,
       0x8000},
      {"a ceiling falling towards +z, 763",
       {ceilingSlope(0, -1)},
       -2,
       false,
       0,
       1004,
       StartOutcome::kStands,
       0,
       -763,
       0x8000},
      {"a ceiling rising towards +x, 762",
       {ceilingSlope(1, 0)},
       -2,
       false,
       1000,
       0,
       StartOutcome::kStuck,
       0,
       -762},
      {"a ceiling rising towards +x, 763",
       {ceilingSlope(1, 0)},
       -2,
       false,
       1004,
       0,
       StartOutcome::kStands,
       0,
       -763},
      {"a ceiling rising towards -x, 763",
       {ceilingSlope(-1, 0)},
       -2,
       false,
       19,
       0,
       StartOutcome::kStands,
       0,
       -763},
      {"a ceiling slope after a floor slope is read",
       {floorSlope(0, 0), ceilingSlope(0, 1)},
       -2,
       false,
       0,
       19,
       StartOutcome::kStands,
       0,
       -763},
      // A last kill after it: no trigger is read past the kill.
      {"a ceiling slope after a kill is not",
       {kill(), ceilingSlope(0, 1), kill()},
       -2,
       false,
       0,
       19,
       StartOutcome::kStuck,
       0,
       -512},
      {"under water, 400", {floorSlope(-1, 0)}, -1, true, 576, 0, StartOutcome::kStuck, 144, -256},
      {"under water, 401", {floorSlope(-1, 0)}, -1, true, 580, 0, StartOutcome::kSwims, 145, -256},
      {"under water, a flat 768 lets her swim", {}, -3, true, 0, 0, StartOutcome::kSwims, 0, -768},
      {"on land, a flat 768 lets her stand", {}, -3, false, 0, 0, StartOutcome::kStands, 0, -768},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, c.ceiling, c.water);
    FloorDataPlan floorData;
    if (!c.entries.empty()) tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add(c.entries);
    plan.entities[0].angle = c.facing;
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048 + c.dx, 2048 + c.dz);
    EXPECT_EQ(f.original.outcome, c.outcome) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.floor, c.floor) << c.what;
    EXPECT_EQ(f.ceiling, c.ceilingY) << c.what;
    EXPECT_EQ(f.restY, expectedRest(c.outcome, c.floor, c.water)) << c.what;
    EXPECT_FALSE(f.readingsDiffer()) << c.what;
  }
}

// A floor item above her floor, listed by her tile's trigger: its ceiling
// function answers for one below it.
TEST(FirstFrames, AFloorItemAboveHerIsHerCeiling) {
  const struct {
    const char* what;
    EntityPlan item;
    bool listed;
    StartOutcome outcome;
    std::int32_t ceiling;
    int triggerType = 8;  // a switch, key or pickup names the item in its item word only
  } cases[] = {
      {"a flat bridge 1,018 above", itemAt(68, 2, 2, -1018), true, StartOutcome::kStuck, -762},
      {"a switch's item word names a flat bridge 1,018 above", itemAt(68, 2, 2, -1018), true,
       StartOutcome::kStuck, -762, 2},
      {"a key's item word names a flat bridge 1,019 above", itemAt(68, 2, 2, -1019), true,
       StartOutcome::kStands, -763, 3},
      {"a pickup's item word names a trapdoor 1,018 above", itemAt(65, 2, 2, -1018), true,
       StartOutcome::kStuck, -762, 4},
      {"a flat bridge 1,019 above", itemAt(68, 2, 2, -1019), true, StartOutcome::kStands, -763},
      {"a flat bridge no trigger lists", itemAt(68, 2, 2, -1018), false, StartOutcome::kStands,
       -4096},
      {"a trapdoor 1,018 above", itemAt(65, 2, 2, -1018), true, StartOutcome::kStuck, -762},
      {"a trapdoor 1,019 above", itemAt(65, 2, 2, -1019), true, StartOutcome::kStands, -763},
      {"a trapdoor whose span is the next tiles", itemAt(65, 3, 2, -1018), true,
       StartOutcome::kStands, -4096},
      // Turned a quarter, its offset is her z within the tile, 100: it stands
      // 50 lower at her point.
      {"a bridge tilted by two clicks, 1,018 above at her point",
       itemAt(70, 2, 2, -1068, 0, 0x4000), true, StartOutcome::kStuck, -762},
      {"a bridge tilted by two clicks, 1,019 above at her point",
       itemAt(70, 2, 2, -1069, 0, 0x4000), true, StartOutcome::kStands, -763},
      {"a collapsing floor, its ceiling 762 above", itemAt(35, 2, 2, -506), true,
       StartOutcome::kStuck, -762},
      {"a collapsing floor, its ceiling 763 above", itemAt(35, 2, 2, -507), true,
       StartOutcome::kStands, -763},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, -16);
    plan.entities.push_back(c.item);
    FloorDataPlan floorData;
    const bool itemWord = c.triggerType == 2 || c.triggerType == 3 || c.triggerType == 4;
    if (c.listed)
      tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add(
          {trigger(c.triggerType, {itemWord ? action(9, 0) : action(0, 1)}, itemWord ? 1 : 0)});
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048 + 100);
    EXPECT_EQ(f.original.outcome, c.outcome) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.ceiling, c.ceiling) << c.what;
    EXPECT_EQ(f.floor, 0) << c.what;
  }
}

// An item's floor function hands back a 16-bit height, compared with her
// probe and with the height so far in 32 bits, and its sums wrap in 32 bits,
// as the game's do: items beyond 16 bits or at either end of the 32-bit range.
TEST(FirstFrames, AFloorItemsHeightIsTheGames16BitOne) {
  const struct {
    const char* what;
    EntityPlan item;
    StartOutcome outcome;
    std::int32_t floor;
    std::int32_t ceiling;
  } cases[] = {
      {"a flat bridge 65,536 below -1,019 is met at -1,019", itemAt(68, 2, 2, 65536 - 1019),
       StartOutcome::kStands, -1019, -4096},
      {"a trapdoor 65,536 below -1,019 is below her floor, so not met",
       itemAt(65, 2, 2, 65536 - 1019), StartOutcome::kStands, 0, -4096},
      {"a flat bridge at the lowest 32-bit height is met at -1", itemAt(68, 2, 2, INT32_MAX),
       StartOutcome::kStands, -1, -4096},
      {"a tilted bridge past the lowest height wraps above her: a ceiling at 305",
       itemAt(70, 2, 2, INT32_MAX, 0, 0x4000), StartOutcome::kStuck, 0, 305},
      {"a bridge tilted by one click below her probe is met, whatever the floor above",
       itemAt(69, 2, 2, 31500, 0, 0x4000), StartOutcome::kStands, 31525, -4096},
      {"a collapsing floor at the highest height wraps to a floor at -512",
       itemAt(35, 2, 2, INT32_MIN), StartOutcome::kStands, -512, -4096},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, -16);
    plan.entities.push_back(c.item);
    FloorDataPlan floorData;
    tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add({trigger(8, {action(0, 1)})});
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048 + 100);
    EXPECT_EQ(f.original.outcome, c.outcome) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.floor, c.floor) << c.what;
    EXPECT_EQ(f.ceiling, c.ceiling) << c.what;
  }
}

// Blocks, pillars and doors change sectors before frame 1; her corner is at
// tile (2, 2), where the items stand.
TEST(FirstFrames, SetUpRaisesFloorsAndShutsDoors) {
  const struct {
    const char* what;
    std::int8_t ceiling;
    std::function<void(LevelPlan&, FloorDataPlan&)> make;
    StartOutcome outcome;
    std::int32_t floor;
  } cases[] = {
      {"a block raises the floor to the ceiling: a wall", -4,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(48, 2, 2, 0)); },
       StartOutcome::kVoid, kWall},
      {"a block raises the floor one click below the ceiling", -5,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(49, 2, 2, 0)); },
       StartOutcome::kStuck, -1024},
      {"a block under a high ceiling", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(50, 2, 2, 0)); },
       StartOutcome::kStands, -1024},
      // The original raises the floor under every visible block, whatever
      // its height; the current open engine skips one above its floor.
      {"a block 1 below its floor", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(51, 2, 2, 1)); },
       StartOutcome::kStands, -1024},
      {"a block 1 above its floor raises it too", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(51, 2, 2, -1)); },
       StartOutcome::kStands, -1024},
      {"a block 3,000 above its floor raises it too", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(51, 2, 2, -3000)); },
       StartOutcome::kStands, -1024},
      {"two blocks stacked under a ceiling 2048 up leave a wall", -8,
       [](LevelPlan& p, FloorDataPlan&) {
         p.entities.push_back(itemAt(48, 2, 2, 0));
         p.entities.push_back(itemAt(48, 2, 2, -1024));
       },
       StartOutcome::kVoid, kWall},
      {"two blocks stacked under a ceiling 2304 up", -9,
       [](LevelPlan& p, FloorDataPlan&) {
         p.entities.push_back(itemAt(48, 2, 2, 0));
         p.entities.push_back(itemAt(48, 2, 2, -1024));
       },
       StartOutcome::kStuck, -2048},
      {"an invisible block stays out", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(48, 2, 2, 0, 0x0100)); },
       StartOutcome::kStands, 0},
      {"an invisible block with four activation bits stays out", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(48, 2, 2, 0, 0x1F00)); },
       StartOutcome::kStands, 0},
      {"an invisible block with all five activation bits starts active", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(48, 2, 2, 0, 0x3F00)); },
       StartOutcome::kStands, -1024},
      {"two blocks stacked", -16,
       [](LevelPlan& p, FloorDataPlan&) {
         p.entities.push_back(itemAt(48, 2, 2, 0));
         p.entities.push_back(itemAt(48, 2, 2, 0));
       },
       StartOutcome::kStands, -2048},
      {"a sliding pillar, invisible too", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(52, 2, 2, 0, 0x0100)); },
       StartOutcome::kStands, -2048},
      {"a block in the next room raises the floor through its doorway", -16,
       [](LevelPlan& p, FloorDataPlan& f) {
         p.rooms.push_back(walledRoom(0, 0, 6, 6, -8, -16));
         tile(p.rooms[1], 3, 3).floorDataIndex = f.add({doorway(0)});
         p.entities.push_back(itemAt(48, 2, 2, 0, 0, 0, 1));
       },
       StartOutcome::kStands, -1024},
      {"a door facing north shuts the tile south of its own", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(57, 3, 2, 0)); },
       StartOutcome::kVoid, kWall},
      {"a door that opens by itself is shut on frame 1", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(57, 3, 2, 0, 0x3E00)); },
       StartOutcome::kVoid, kWall},
      {"a door facing south shuts a tile away from her", -16,
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(57, 3, 2, 0, 0, 0x8000)); },
       StartOutcome::kStands, 0},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, c.ceiling);
    FloorDataPlan floorData;
    c.make(plan, floorData);
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, c.outcome) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.floor, c.floor) << c.what;
  }
}

// The current open engine's set-up skips a block above the floor at its
// point (MovableBlock_Initialise's Item_GetHeight test): the original's
// verdict stands, the current reading is its own.
TEST(FirstFrames, TheCurrentEngineSkipsABlockAboveItsFloor) {
  const struct {
    const char* what;
    std::int8_t ceiling;
    std::vector<std::int32_t> blocks;  // their y, in entity order
    StartOutcome original;
    std::optional<std::int32_t> currentFloor;
    StartOutcome current;
  } cases[] = {
      {"a block 1 below its floor", -16, {1}, StartOutcome::kStands, {}, StartOutcome::kStands},
      {"a block at its floor", -16, {0}, StartOutcome::kStands, {}, StartOutcome::kStands},
      {"a block 1 above its floor", -16, {-1}, StartOutcome::kStands, 0, StartOutcome::kStands},
      {"a block 3,000 above", -16, {-3000}, StartOutcome::kStands, 0, StartOutcome::kStands},
      {"a block 1 above, up to the ceiling",
       -4,
       {-1},
       StartOutcome::kVoid,
       0,
       StartOutcome::kStands},
      {"a block 1 above, under a ceiling 1,536 up",
       -6,
       {-1},
       StartOutcome::kStuck,
       0,
       StartOutcome::kStands},
      {"a block on top of another: on the floor the first leaves",
       -16,
       {0, -1024},
       StartOutcome::kStands,
       {},
       StartOutcome::kStands},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, c.ceiling);
    for (const std::int32_t y : c.blocks) plan.entities.push_back(itemAt(48, 2, 2, y));
    const FirstFrames f = firstFrames(plan, {}, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, c.original) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.currentFloor, c.currentFloor) << c.what;
    EXPECT_EQ(f.current.outcome, c.current) << c.what;
    EXPECT_EQ(f.readingsDiffer(), c.currentFloor.has_value()) << c.what;
  }
}

// In the first and last row the column is kept off the corners.
TEST(FirstFrames, HerTileIsClampedIntoTheRoom) {
  LevelPlan plan = oneRoom(0, -16);
  RoomPlan& room = plan.rooms[0];
  room.zSectors = 5;
  room.sectors.assign(5 * 6, SectorPlan{});
  for (int zi = 0; zi < 5; ++zi) {
    for (int xi = 0; xi < 6; ++xi) {
      sectorOf(room, zi, xi).floor = static_cast<std::int8_t>(-(8 * zi + xi));
      sectorOf(room, zi, xi).ceiling = -100;
    }
  }
  const struct {
    std::int32_t zi, xi;  // where she is written (may lie outside)
    std::int64_t landZi, landXi;
  } cases[] = {
      {0, 0, 0, 1}, {0, 5, 0, 4},   {4, 0, 4, 1}, {4, 5, 4, 4},  {0, 3, 0, 3}, {2, 0, 2, 0},
      {2, 5, 2, 5}, {-1, -1, 0, 1}, {2, 7, 2, 5}, {2, -3, 2, 0}, {9, 2, 4, 2}, {6, 9, 4, 4},
  };
  for (const auto& c : cases) {
    const FirstFrames f = firstFrames(plan, FloorDataPlan{}, 0, c.xi * 1024, c.zi * 1024);
    EXPECT_EQ(f.sector.zi, c.landZi) << c.zi << ", " << c.xi << ": " << damageText(f.problem);
    EXPECT_EQ(f.sector.xi, c.landXi) << c.zi << ", " << c.xi;
    EXPECT_EQ(f.floor, -(8 * c.landZi + c.landXi) * 256) << c.zi << ", " << c.xi;
  }
  // A room one column wide: the clamp reads outside its table.
  room.xSectors = 1;
  room.sectors.resize(5);
  const FirstFrames f = firstFrames(plan, FloorDataPlan{}, 0, 0, 0);
  EXPECT_EQ(f.original.outcome, StartOutcome::kUnreadable);
  EXPECT_EQ(f.problem.code, DamageCode::kOutsideTiles) << damageText(f.problem);
}

// Whether the trigger under her fires, by type, item state and where she is.
TEST(FirstFrames, TriggersFireByTypeAndHerPlace) {
  enum Place { kLand, kWater, kStuckOnLand };
  const struct {
    const char* what;
    int type;
    std::uint16_t itemFlags;  // of entity 1, the item a key or pickup trigger names
    Place place;
    bool fires;
  } cases[] = {
      {"trigger", 0, 0, kLand, true},
      {"trigger under water", 0, 0, kWater, true},
      {"trigger while stuck", 0, 0, kStuckOnLand, true},
      {"pad", 1, 0, kLand, true},
      {"pad under water", 1, 0, kWater, false},
      {"pad while stuck", 1, 0, kStuckOnLand, false},
      {"antipad", 6, 0, kLand, true},
      {"antipad under water", 6, 0, kWater, false},
      {"switch", 2, 0x3E00, kLand, false},
      {"key, keyhole active", 3, 0x3E00, kLand, true},
      {"key, keyhole with four bits", 3, 0x1E00, kLand, false},
      {"key, invisible keyhole with every bit", 3, 0x3F00, kLand, true},
      {"pickup, invisible", 4, 0x0100, kLand, true},
      {"pickup, visible", 4, 0, kLand, false},
      {"pickup, invisible with every bit: active", 4, 0x3F00, kLand, false},
      {"heavy", 5, 0, kLand, false},
      {"combat", 7, 0, kLand, false},
      {"dummy", 8, 0, kLand, false},
      {"a type the game does not know", 9, 0, kLand, true},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, c.place == kStuckOnLand ? -2 : -16, c.place == kWater);
    plan.entities.push_back(itemAt(110, 4, 4, 0, c.itemFlags));
    FloorDataPlan floorData;
    tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add({trigger(c.type, {action(0, 1)}, 1)});
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048);
    ASSERT_TRUE(f.trigger) << c.what << ": " << damageText(f.problem);
    EXPECT_TRUE(f.original.triggerTested) << c.what;
    EXPECT_EQ(f.original.triggerFires, c.fires) << c.what;
    EXPECT_FALSE(f.original.endsLevel) << c.what;
    EXPECT_FALSE(f.readingsDiffer()) << c.what;
  }
}

// The sector she lands in after an opening gives her kill, trigger and
// ceiling; the one she was written to does not.
TEST(FirstFrames, APitsLandingSectorDecides) {
  const struct {
    const char* what;
    std::vector<Entry> upper, lower;
    std::int8_t lowerFloor;
    StartOutcome outcome;
    bool fires;
  } cases[] = {
      {"a kill and a trigger below",
       {},
       {kill(), trigger(0, {action(0, 1)})},
       0,
       StartOutcome::kBurns,
       true},
      {"a trigger that ends the level below",
       {},
       {trigger(1, {action(7, 0)})},
       0,
       StartOutcome::kEndsLevel,
       true},
      {"a kill and a trigger where she is written",
       {kill(), trigger(0, {action(7, 0)})},
       {},
       0,
       StartOutcome::kStands,
       false},
      {"a wall at the bottom", {}, {}, -127, StartOutcome::kVoid, false},
      {"a steep slope below", {}, {floorSlope(0, 3)}, 0, StartOutcome::kSlides, false},
      {"a steep slope where she is written",
       {floorSlope(0, 3)},
       {},
       0,
       StartOutcome::kStands,
       false},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(-1, -3);  // the ceiling of the room above: 768 over the floor below
    plan.rooms.push_back(walledRoom(0, 0, 6, 6, 0, -1));
    plan.entities.push_back(itemAt(110, 4, 4, 0));
    FloorDataPlan floorData;
    SectorPlan& upper = tile(plan.rooms[0], 3, 3);
    SectorPlan& lower = tile(plan.rooms[1], 3, 3);
    upper.roomBelow = 1;
    lower.roomAbove = 0;
    lower.floor = c.lowerFloor;
    if (!c.upper.empty()) upper.floorDataIndex = floorData.add(c.upper);
    if (!c.lower.empty()) lower.floorDataIndex = floorData.add(c.lower);
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, c.outcome) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.original.triggerFires, c.fires) << c.what;
    EXPECT_EQ(f.sector.room, 1) << c.what;
    if (c.outcome != StartOutcome::kVoid) {
      EXPECT_EQ(f.ceiling, -768) << c.what;
    }
  }
}

// Where the original game and the current open engine part.
TEST(FirstFrames, BothReadingsWhereTheyDiffer) {
  const struct {
    const char* what;
    std::vector<Entry> entries;
    std::int8_t ceiling;
    bool water;
    StartOutcome original, current;
    bool originalFires, currentFires;
  } cases[] = {
      {"a trigger before a final kill",
       {trigger(0, {action(7, 0)}), kill()},
       -16,
       false,
       StartOutcome::kBurns,
       StartOutcome::kBurns,
       false,
       true},
      {"a trigger before a final kill, stuck",
       {trigger(0, {action(7, 0)}), kill()},
       -2,
       false,
       StartOutcome::kStuck,
       StartOutcome::kEndsLevel,
       false,
       true},
      {"a trigger before a final kill, under water: she floats above it",
       {trigger(0, {action(7, 0)}), kill()},
       -16,
       true,
       StartOutcome::kSwims,
       StartOutcome::kBurns,
       false,
       true},
      {"a kill under water",
       {kill()},
       -16,
       true,
       StartOutcome::kSwims,
       StartOutcome::kBurns,
       false,
       false},
      {"a kill on land",
       {kill()},
       -16,
       false,
       StartOutcome::kBurns,
       StartOutcome::kBurns,
       false,
       false},
      {"a pad that ends the level, then a dummy: the first is tested",
       {trigger(1, {action(7, 0)}), trigger(8, {action(0, 1)})},
       -16,
       false,
       StartOutcome::kEndsLevel,
       StartOutcome::kStands,
       true,
       false},
      {"a dummy, then a pad that ends the level",
       {trigger(8, {action(0, 1)}), trigger(1, {action(7, 0)})},
       -16,
       false,
       StartOutcome::kStands,
       StartOutcome::kEndsLevel,
       false,
       true},
      {"a kill between two triggers: the one after it is tested",
       {trigger(8, {action(0, 1)}), kill(), trigger(0, {action(0, 1)})},
       -2,
       false,
       StartOutcome::kStuck,
       StartOutcome::kStuck,
       true,
       true},
      {"a camera action flagged last on its own word, before a kill",
       {trigger(0, {static_cast<std::uint16_t>(action(1, 0) | 0x8000), 0, action(7, 0)}), kill()},
       -2,
       false,
       StartOutcome::kStuck,
       StartOutcome::kEndsLevel,
       false,
       true},
      {"a kill, then the trigger",
       {kill(), trigger(0, {action(7, 0)})},
       -16,
       false,
       StartOutcome::kBurns,
       StartOutcome::kBurns,
       true,
       true},
      {"a kill, then the trigger, stuck",
       {kill(), trigger(0, {action(7, 0)})},
       -2,
       false,
       StartOutcome::kEndsLevel,
       StartOutcome::kEndsLevel,
       true,
       true},
      {"a trigger alone",
       {trigger(0, {action(7, 0)})},
       -16,
       false,
       StartOutcome::kEndsLevel,
       StartOutcome::kEndsLevel,
       true,
       true},
      {"a steep slope first",
       {floorSlope(3, 0)},
       -16,
       false,
       StartOutcome::kSlides,
       StartOutcome::kSlides,
       false,
       false},
      {"a slope of two clicks",
       {floorSlope(-2, 2)},
       -16,
       false,
       StartOutcome::kStands,
       StartOutcome::kStands,
       false,
       false},
      {"a steep slope after a trigger",
       {trigger(0, {action(0, 1)}), floorSlope(3, 0)},
       -16,
       false,
       StartOutcome::kStands,
       StartOutcome::kSlides,
       true,
       true},
      {"a steep slope under water",
       {floorSlope(0, -3)},
       -16,
       true,
       StartOutcome::kSwims,
       StartOutcome::kSwims,
       false,
       false},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, c.ceiling, c.water);
    FloorDataPlan floorData;
    tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add(c.entries);
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, c.original) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.current.outcome, c.current) << c.what;
    EXPECT_EQ(f.original.triggerFires, c.originalFires) << c.what;
    EXPECT_EQ(f.current.triggerFires, c.currentFires) << c.what;
    EXPECT_EQ(f.readingsDiffer(), c.originalFires != c.currentFires || c.original != c.current)
        << c.what;
  }
}

// A pillar 100 wide and 1,000 high, placed with its foot at y `sy`.
LevelPlan pillarLevel(bool water) {
  LevelPlan plan = oneRoom(0, -16, water);
  StaticMeshPlan pillar;
  pillar.id = 4;
  const std::int16_t box[6] = {-50, 50, -1000, 0, -50, 50};
  std::copy(std::begin(box), std::end(box), pillar.collision);
  pillar.flags = 2;
  plan.staticMeshList = {pillar};
  return plan;
}

// From frame 2 a static reaches her: radius 100 and height 762 on land, radius
// 300 and height 400 from her floor under water; strict overlap.
TEST(FirstFrames, StaticsInHerWayOnLandAndUnderWater) {
  const struct {
    const char* what;
    bool water;
    std::int32_t sx, sy;
    bool blocks;
    std::int32_t sz = 2560;
  } cases[] = {
      {"land, within her radius", false, 2709, 0, true},
      {"land, within her radius along z", false, 2560, 0, true, 2709},
      {"land, at her radius along z", false, 2560, 0, false, 2710},
      {"water, within radius 300 along z", true, 2560, 0, true, 2909},
      {"water, at radius 300 along z", true, 2560, 0, false, 2910},
      {"land, at her radius", false, 2710, 0, false},
      {"land, within the water radius only", false, 2909, 0, false},
      {"water, within radius 300", true, 2909, 0, true},
      {"water, at radius 300", true, 2910, 0, false},
      {"land, its top just above her feet", false, 2560, 999, true},
      {"land, its top at her feet", false, 2560, 1000, false},
      {"land, its foot just below her head", false, 2560, -761, true},
      {"land, its foot at her head", false, 2560, -762, false},
      // Under water she is tested from her floor, 200 below where she floats,
      // to 400 above it.
      {"water, its top just above her floor", true, 2560, 999, true},
      {"water, its top at her floor", true, 2560, 1000, false},
      {"water, its foot just below 400 above her floor", true, 2560, -399, true},
      {"water, its foot 400 above her floor", true, 2560, -400, false},
  };
  for (const auto& c : cases) {
    LevelPlan plan = pillarLevel(c.water);
    plan.rooms[0].staticList = {{c.sx, c.sy, c.sz, 0, 0, 4}};
    const FirstFrames f = firstFrames(plan, FloorDataPlan{}, 0, 2560, 2560);
    EXPECT_EQ(f.statics.size(), c.blocks ? 1u : 0u) << c.what << ": " << damageText(f.problem);
  }
}

// Only a static whose mesh has a collision box is asked; one whose mesh the
// table lacks is not either. Those that block are named by their index in
// the room's statics.
TEST(FirstFrames, OnlyStaticsWithACollisionBoxStandInHerWay) {
  const struct {
    const char* what;
    std::vector<std::uint16_t> meshes;  // at her point, in the room's order
    std::vector<int> blocking;
  } cases[] = {
      {"a pillar with a box", {4}, {0}},
      {"a pillar without one", {5}, {}},
      {"a mesh the table lacks", {9}, {}},
      {"without, then with a box", {5, 4}, {1}},
      {"lacking, without, with, with", {9, 5, 4, 4}, {2, 3}},
  };
  for (const auto& c : cases) {
    LevelPlan plan = pillarLevel(false);
    StaticMeshPlan plant = plan.staticMeshList[0];
    plant.id = 5;
    plant.flags = 3;  // visible, no collision
    plan.staticMeshList.push_back(plant);
    for (const std::uint16_t mesh : c.meshes)
      plan.rooms[0].staticList.push_back({2560, 0, 2560, 0, 0, mesh});
    const FirstFrames f = firstFrames(plan, FloorDataPlan{}, 0, 2560, 2560);
    std::vector<int> blocking;
    for (const StaticInWay& in : f.statics) {
      EXPECT_EQ(in.room, 0) << c.what;
      blocking.push_back(in.index);
    }
    EXPECT_EQ(blocking, c.blocking) << c.what << ": " << damageText(f.problem);
  }
}

// Room 2 lies east of room 1: room 1's ring column (world tile 5) is doorways
// into it, and its own ring column (world tile 4) doorways back; its wide
// static reaches into room 1's tile 4. Her corner 150 from the edge
// reaches room 2; one unit further it does not (350 under water).
TEST(FirstFrames, StaticsOfARoomHerCornerReaches) {
  const struct {
    const char* what;
    bool water;
    std::int32_t x;
    bool reaches;
  } cases[] = {
      {"150 from the doorway", false, 5120 - 150, true},
      {"151 from the doorway", false, 5120 - 151, false},
      {"under water, 350 from the doorway", true, 5120 - 350, true},
      {"under water, 351 from the doorway", true, 5120 - 351, false},
  };
  for (const auto& c : cases) {
    LevelPlan plan = pillarLevel(c.water);
    plan.rooms.push_back(walledRoom(4, 0, 6, 6, 0, -16));
    FloorDataPlan floorData;
    for (int row = 2; row <= 5; ++row) {
      tile(plan.rooms[0], row, 6).floorDataIndex = floorData.add({doorway(1)});
      tile(plan.rooms[1], row, 1).floorDataIndex = floorData.add({doorway(0)});
    }
    // A wide pillar of room 2, x 4,400..5,150: in reach of her wherever she is.
    plan.staticMeshList[0].collision[0] = -700;
    plan.rooms[1].staticList = {{5100, 0, 2560, 0, 0, 4}};
    const FirstFrames f = firstFrames(plan, floorData, 0, c.x, 2560);
    EXPECT_EQ(f.statics.size(), c.reaches ? 1u : 0u) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.nearRooms.size(), c.reaches ? 2u : 1u) << c.what;
    if (c.reaches && !f.statics.empty()) {
      EXPECT_EQ(f.statics[0].room, 1) << c.what;
    }
  }
}

// The same rooms with one doorway, on row 3 or row 4 of room 1's ring column:
// her corner at z 3072, between those rows, reaches room 2 only through the
// one of her four points that falls on it.
TEST(FirstFrames, StaticsOfARoomOnlyOneOfHerPointsReaches) {
  for (const int row : {3, 4}) {
    LevelPlan plan = pillarLevel(false);
    plan.rooms.push_back(walledRoom(4, 0, 6, 6, 0, -16));
    FloorDataPlan floorData;
    tile(plan.rooms[0], row, 6).floorDataIndex = floorData.add({doorway(1)});
    for (int r = 2; r <= 5; ++r)
      tile(plan.rooms[1], r, 1).floorDataIndex = floorData.add({doorway(0)});
    // Wide along x and z: in reach of her once room 2 is.
    plan.staticMeshList[0].collision[0] = -700;
    plan.staticMeshList[0].collision[4] = -1024;
    plan.staticMeshList[0].collision[5] = 1024;
    plan.rooms[1].staticList = {{5100, 0, 3072, 0, 0, 4}};
    const FirstFrames f = firstFrames(plan, floorData, 0, 5120 - 150, 3072);
    EXPECT_EQ(f.nearRooms.size(), 2u) << "doorway on row " << row;
    ASSERT_EQ(f.statics.size(), 1u) << "doorway on row " << row << ": " << damageText(f.problem);
    EXPECT_EQ(f.statics[0].room, 1) << "doorway on row " << row;
  }
}

// Above her, the rooms reached at her height + 50 count: she stands in room 2
// under an opening into room 1, whose static hangs down to 700 above her feet.
// The same on her -x side: room 2 lies west, through room 1's first column.
TEST(FirstFrames, StaticsOfARoomHerWestCornerReaches) {
  const struct {
    const char* what;
    std::int32_t x;
    bool reaches;
  } cases[] = {
      {"150 from the doorway", 1024 + 149, true},
      {"151 from the doorway", 1024 + 150, false},
  };
  for (const auto& c : cases) {
    LevelPlan plan = pillarLevel(false);
    plan.rooms.push_back(walledRoom(-4, 0, 6, 6, 0, -16));
    FloorDataPlan floorData;
    for (int row = 2; row <= 5; ++row) {
      tile(plan.rooms[0], row, 1).floorDataIndex = floorData.add({doorway(1)});
      tile(plan.rooms[1], row, 6).floorDataIndex = floorData.add({doorway(0)});
    }
    // A wide pillar of room 2, x 950..1,700: in reach of her wherever she is.
    plan.staticMeshList[0].collision[1] = 700;
    plan.rooms[1].staticList = {{1000, 0, 2560, 0, 0, 4}};
    const FirstFrames f = firstFrames(plan, floorData, 0, c.x, 2560);
    EXPECT_EQ(f.statics.size(), c.reaches ? 1u : 0u) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.nearRooms.size(), c.reaches ? 2u : 1u) << c.what;
  }
}

TEST(FirstFrames, StaticsOfTheRoomAboveReachHerHead) {
  const struct {
    std::int8_t ceiling;  // of her room, in clicks: the opening's height
    bool reaches;
  } cases[] = {{-3, true}, {-4, false}};
  for (const auto& c : cases) {
    LevelPlan plan = pillarLevel(false);
    plan.rooms[0] = walledRoom(0, 0, 6, 6, c.ceiling, -16);
    plan.rooms.push_back(walledRoom(0, 0, 6, 6, 0, c.ceiling));
    tile(plan.rooms[0], 3, 3).roomBelow = 1;
    tile(plan.rooms[1], 3, 3).roomAbove = 0;
    plan.rooms[0].staticList = {{2560, -700, 2560, 0, 0, 4}};
    const FirstFrames f = firstFrames(plan, FloorDataPlan{}, 1, 2560, 2560);
    EXPECT_EQ(f.original.outcome, StartOutcome::kStands)
        << int{c.ceiling} << ": " << damageText(f.problem);
    EXPECT_EQ(f.statics.size(), c.reaches ? 1u : 0u) << int{c.ceiling};
  }
}

// At her feet, the rooms below count: the tile east of hers opens into room
// 2, whose wide static stands up into her reach.
TEST(FirstFrames, StaticsOfTheRoomBelowHerCorner) {
  const struct {
    std::int32_t x;
    bool reaches;
  } cases[] = {{3072 - 150, true}, {3072 - 151, false}};
  for (const auto& c : cases) {
    LevelPlan plan = pillarLevel(false);
    plan.rooms.push_back(walledRoom(0, 0, 6, 6, 4, 0));
    tile(plan.rooms[0], 3, 4).roomBelow = 1;
    tile(plan.rooms[1], 3, 4).roomAbove = 0;
    plan.staticMeshList[0].collision[0] = -250;
    plan.rooms[1].staticList = {{3100, 0, 2560, 0, 0, 4}};
    const FirstFrames f = firstFrames(plan, FloorDataPlan{}, 0, c.x, 2560);
    EXPECT_EQ(f.original.outcome, StartOutcome::kStands) << c.x << ": " << damageText(f.problem);
    EXPECT_EQ(f.statics.size(), c.reaches ? 1u : 0u) << c.x;
  }
}

// The demo's room 3, row 1, column 1: the edge row's clamp reads column 2,
// whose doorway leads into room 2, onto a floor that slopes to 767 at her point.
TEST(FirstFrames, TheDemosCornerTileLandsInTheNextRoom) {
  LevelPtr level = loadedLevel(demoLevel());
  const FloorDataTable floors(*level);
  const Room& room = level->rooms[2];
  const FirstFrames f = FirstFramesModel(floors).at(2, room.info.x, room.info.z);
  EXPECT_EQ(f.sector.room, 1) << damageText(f.problem);
  EXPECT_EQ(f.sector.zi, 3);
  EXPECT_EQ(f.sector.xi, 2);
  EXPECT_EQ(f.floor, 767);
}

// Chains the game follows for ever, and ones it cannot follow.
TEST(FirstFrames, LoopsHangAndBrokenChainsAreUnreadable) {
  const struct {
    const char* what;
    std::function<void(LevelPlan&, FloorDataPlan&)> make;
    StartOutcome outcome;
    DamageCode problem;
    std::optional<int> setUpItem;
  } cases[] = {
      {"two doorways into each other",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.rooms.push_back(walledRoom(0, 0, 6, 6, 0, -16));
         tile(p.rooms[0], 3, 3).floorDataIndex = f.add({doorway(1)});
         tile(p.rooms[1], 3, 3).floorDataIndex = f.add({doorway(0)});
       },
       StartOutcome::kHangs, DamageCode::kDoorwaysLoop, std::nullopt},
      {"two rooms below each other",
       [](LevelPlan& p, FloorDataPlan&) {
         p.rooms.push_back(walledRoom(0, 0, 6, 6, 0, -16));
         tile(p.rooms[0], 3, 3).roomBelow = 1;
         tile(p.rooms[1], 3, 3).roomBelow = 0;
       },
       StartOutcome::kHangs, DamageCode::kRoomsBelowLoop, std::nullopt},
      {"a block's doorways loop at set-up",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.rooms.push_back(walledRoom(0, 0, 6, 6, 0, -16));
         tile(p.rooms[0], 5, 5).floorDataIndex = f.add({doorway(1)});
         tile(p.rooms[1], 5, 5).floorDataIndex = f.add({doorway(0)});
         p.entities.push_back(itemAt(48, 4, 4, 0));
       },
       StartOutcome::kHangs, DamageCode::kDoorwaysLoop, 1},
      {"a block in a room the level lacks",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(48, 2, 2, 0, 0, 0, 77)); },
       StartOutcome::kUnreadable, DamageCode::kRoomMissing, 1},
      {"a room without tiles",
       [](LevelPlan& p, FloorDataPlan&) {
         p.rooms[0].xSectors = 0;
         p.rooms[0].sectors.clear();
       },
       StartOutcome::kUnreadable, DamageCode::kOutsideTiles, std::nullopt},
      {"an opening into a room the level lacks",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 3, 3).roomBelow = 9; },
       StartOutcome::kUnreadable, DamageCode::kRoomMissing, std::nullopt},
      {"floor data past the end",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 3, 3).floorDataIndex = 900; },
       StartOutcome::kUnreadable, DamageCode::kIndexPastEnd, std::nullopt},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, -16);
    FloorDataPlan floorData;
    c.make(plan, floorData);
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, c.outcome) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.current.outcome, c.outcome) << c.what;
    EXPECT_EQ(f.problem.code, c.problem) << c.what << ": " << damageText(f.problem);
    EXPECT_EQ(f.setUpItem, c.setUpItem) << c.what;
  }
}

// A loop met by any sector frame 1 reads beside her hangs the game, though
// her own sector is sound. Her corner tile is (2, 2) of a 6 × 6 room; `at`
// moves her inside it. Front, left and right lie between her left and right
// points, so a loop there is told apart by where each walk starts: the one
// before it ended. The corners for statics are probed at her feet and 812
// (450 under water) above them, the others at 922 (560) above her feet.
TEST(FirstFrames, ALoopBesideHerHangs) {
  // Tile (zi, xi) of room `room` leads back into its own room: through a
  // doorway, or (`above`) up through its ceiling at click 124, which only
  // the probes under water at y 31640 pass, not the corners at 31750.
  struct Loop {
    int room, zi, xi;
    bool above = false;
    bool below = false;  // down through a floor at click 122: only her feet pass
    bool low = false;    // up through a ceiling 768 up: only probes from her floor pass
  };
  const struct {
    const char* what;
    bool water;
    std::uint16_t facing;
    std::int32_t dx, dz;
    std::vector<Loop> loops;
    bool viaRoom1;  // the front point's tile of room 0 leads into room 1
    bool hangs;
  } cases[] = {
      {"a doorway loop at her corner -150, -150", false, 0, 120, 120, {{0, 1, 1}}, false, true},
      {"... one unit out of reach", false, 0, 150, 150, {{0, 1, 1}}, false, false},
      // GetCeiling climbs every room above whatever the height, so a loop
      // above that frame 1's front, left or right point reaches hangs at once;
      // her corners for statics only look for the sector, from their height.
      {"a loop above a ceiling 768 up at her corner -150, -150: met from frame 2, on her floor",
       false,
       0,
       120,
       120,
       {{0, 1, 1, false, false, true}},
       false,
       true},
      {"a loop below a floor at click 122, at her feet's corner",
       false,
       0,
       120,
       120,
       {{0, 1, 1, false, true}},
       false,
       true},
      {"under water, a loop above at her left point",
       true,
       0,
       100,
       100,
       {{0, 2, 1, true}},
       false,
       true},
      {"... one unit out of reach", true, 0, 300, 100, {{0, 2, 1, true}}, false, false},
      {"under water, a loop above at her right point",
       true,
       0,
       724,
       100,
       {{0, 2, 3, true}},
       false,
       true},
      {"... one unit out of reach", true, 0, 723, 100, {{0, 2, 3, true}}, false, false},
      {"facing east, a loop above at her right point (towards -z)",
       true,
       0x4000,
       800,
       100,
       {{0, 1, 3, true}},
       false,
       true},
      {"facing west, a loop above at her left point (towards -z)",
       true,
       0xC000,
       800,
       100,
       {{0, 1, 2, true}},
       false,
       true},
      {"the front point leads the left probe into room 1, whose tile loops",
       true,
       0,
       100,
       800,
       {{1, 3, 1, true}},
       true,
       true},
      {"... but without that doorway the left probe stays in room 0",
       true,
       0,
       100,
       800,
       {{1, 3, 1, true}},
       false,
       false},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, -16, c.water);
    plan.entities[0].angle = c.facing;
    plan.rooms.push_back(walledRoom(0, 0, 6, 6, 0, -16));
    FloorDataPlan floorData;
    for (const Loop& loop : c.loops) {
      SectorPlan& s = sectorOf(plan.rooms[static_cast<std::size_t>(loop.room)], loop.zi, loop.xi);
      if (loop.above) {
        s.ceiling = 124;
        s.floor = 125;
        s.roomAbove = static_cast<std::uint8_t>(loop.room);
      } else if (loop.low) {
        s.ceiling = -3;
        s.roomAbove = static_cast<std::uint8_t>(loop.room);
      } else if (loop.below) {
        s.floor = 122;
        s.roomBelow = static_cast<std::uint8_t>(loop.room);
      } else {
        s.floorDataIndex = floorData.add({doorway(loop.room)});
      }
    }
    if (c.viaRoom1) sectorOf(plan.rooms[0], 3, 2).floorDataIndex = floorData.add({doorway(1)});
    // Under water she is stuck at her own point, so that no probe of frame 2,
    // from where she floats, reaches the loops above: only frame 1's do.
    if (c.water) sectorOf(plan.rooms[0], 2, 2).ceiling = -1;
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048 + c.dx, 2048 + c.dz);
    EXPECT_EQ(f.original.outcome == StartOutcome::kHangs, c.hangs)
        << c.what << ": " << outcomeWord(f.original.outcome) << ", " << damageText(f.problem);
    EXPECT_EQ(f.current.outcome, f.original.outcome) << c.what;
  }
}

// Where the collision's NO_HEIGHT meets a real floor: a floor whose height
// relative to her feet is NO_HEIGHT (-512 on land, -312 under water) takes
// the void's path and ends on it; a ceiling byte of -127 is never made
// relative and clamps her whenever her floor lies above that. A slope moves
// the floor at her point by single units.
TEST(FirstFrames, NoHeightBesideARealFloor) {
  const struct {
    const char* what;
    std::int8_t floor, ceiling;
    bool water;
    std::int32_t dx;  // along a floor slope falling towards +x, `slope` units per 4
    StartOutcome outcome;
    std::int32_t floorY, restY;
    int slope = 1;
  } cases[] = {
      {"a floor at click 127 sloping past y 32767 wraps to -32514", 127, -16, false, 1020,
       StartOutcome::kStuck, -32514, 32000, 2},
      {"a floor at click 127 sloping to y 32767", 127, -16, false, 1020, StartOutcome::kStands,
       32767, 32767},
      {"a ceiling of -127 over a floor at -513", -3, -127, false, 1020, StartOutcome::kStuck, -513,
       32000},
      {"a ceiling of -127 over a floor at -512", -2, -127, false, 0, StartOutcome::kStands, -512,
       -512},
      {"a ceiling of -127 over a floor at -511", -2, -127, false, 4, StartOutcome::kStands, -511,
       -511},
      {"under water, a ceiling of -127 over a floor at -313", -2, -127, true, 796,
       StartOutcome::kStuck, -313, 31800},
      {"under water, a ceiling of -127 over a floor at -312", -2, -127, true, 800,
       StartOutcome::kSwims, -312, -512},
      {"under water, a ceiling of -127 over a floor at -311", -2, -127, true, 804,
       StartOutcome::kSwims, -311, -511},
      {"a floor at -513 on land", -3, -16, false, 1020, StartOutcome::kStands, -513, -513},
      {"a floor at -512 on land: she stands on it", -2, -16, false, 0, StartOutcome::kStands, -512,
       -512},
      {"a floor at -511 on land", -2, -16, false, 4, StartOutcome::kStands, -511, -511},
      {"a floor at -512 under a ceiling 256 above it: an ordinary clamp from frame 2", -2, -3,
       false, 0, StartOutcome::kStuck, -512, 32000},
      {"a floor at -513 under water", -3, -16, true, 1020, StartOutcome::kSwims, -513, -713},
      {"a floor at -512 under water", -2, -16, true, 0, StartOutcome::kSwims, -512, -712},
      {"a floor at -511 under water", -2, -16, true, 4, StartOutcome::kSwims, -511, -711},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(c.floor, c.ceiling, c.water);
    FloorDataPlan floorData;
    if (c.dx != 0)
      tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add({floorSlope(-c.slope, 0)});
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048 + c.dx, 2048);
    EXPECT_EQ(f.original.outcome, c.outcome)
        << c.what << ": " << outcomeWord(f.original.outcome) << ", " << damageText(f.problem);
    EXPECT_EQ(f.floor, c.floorY) << c.what;
    EXPECT_EQ(f.restY, c.restY) << c.what;
  }
}

// The room she is in from frame 2 is the one at her middle (on land) or at
// her y (under water) once frame 1 has put her on her floor; its water flag
// decides whether she swims.
TEST(FirstFrames, TheRoomAtHerMiddleDecidesTheWater) {
  const struct {
    const char* what;
    bool startInWater;
    std::int8_t meeting;  // where her sector opens into the other room, clicks
    bool otherInWater;
    StartOutcome outcome;
    std::int32_t restY;
  } cases[] = {
      {"a dry start under a water room 256 above her floor: she dives in", false, -1, true,
       StartOutcome::kSwims, 0},
      {"a dry start under a water room 512 above her floor: her middle stays dry", false, -2, true,
       StartOutcome::kStands, 0},
      {"a dry start under a dry room above", false, -1, false, StartOutcome::kStands, 0},
      {"a start in water open below into a dry room: she falls onto its floor", true, -1, false,
       StartOutcome::kStands, 0},
      {"a start in water open below into a water room", true, -1, true, StartOutcome::kSwims, -200},
  };
  for (const auto& c : cases) {
    LevelPlan plan;
    EntityPlan lara;
    plan.entities = {lara};
    if (c.startInWater) {
      // Room 0 (water) lies above room 1, open into it at her tile.
      plan.rooms = {walledRoom(0, 0, 6, 6, c.meeting, -16), walledRoom(0, 0, 6, 6, 0, c.meeting)};
      plan.rooms[0].flags = 1;
      plan.rooms[1].flags = c.otherInWater ? 1 : 0;
      tile(plan.rooms[0], 3, 3).roomBelow = 1;
      tile(plan.rooms[1], 3, 3).roomAbove = 0;
    } else {
      // Room 0 (dry) lies below room 1, open into it at her tile.
      plan.rooms = {walledRoom(0, 0, 6, 6, 0, c.meeting), walledRoom(0, 0, 6, 6, c.meeting, -16)};
      plan.rooms[0].flags = 0;
      plan.rooms[1].flags = c.otherInWater ? 1 : 0;
      tile(plan.rooms[0], 3, 3).roomAbove = 1;
      tile(plan.rooms[1], 3, 3).roomBelow = 0;
    }
    const FirstFrames f = firstFrames(plan, FloorDataPlan{}, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, c.outcome)
        << c.what << ": " << outcomeWord(f.original.outcome) << ", " << damageText(f.problem);
    EXPECT_EQ(f.restY, c.restY) << c.what;
    EXPECT_EQ(f.underWater, c.startInWater) << c.what;
  }
}

// The collision's shifts on frames 1 and 2 move a standing start back into
// her tile, about 101 units, and on a slope the headroom there decides. Her
// tile (2, 2) falls a click towards its low x (or z) edge: 255 at her
// corner, 230 at 101 in; a flat bridge her tile's trigger lists gives the
// ceiling, its y + 256.
TEST(FirstFrames, AShiftOnTheFirstFramesMovesHerBeforeTheHeadroomCounts) {
  enum Wall { kNone, kWest, kSouth };
  const struct {
    const char* what;
    std::uint16_t facing;
    bool slopeAlongZ;
    Wall wall;
    std::int32_t bridgeY;
    StartOutcome outcome;
    std::int32_t restX, restZ, restY;
  } cases[] = {
      {"facing north, a wall west: her left probe pushes her east, 762 there", 0, false, kWest,
       -788, StartOutcome::kStuck, 2149, 2048, 255},
      {"... 763 there", 0, false, kWest, -789, StartOutcome::kStands, 2149, 2048, 230},
      {"facing north, no wall: she stays, 787 at her corner", 0, false, kNone, -788,
       StartOutcome::kStands, 2048, 2048, 255},
      {"facing south, frame 1's front probe lies in the tile south: 101 north, 762", 0x8000, true,
       kNone, -788, StartOutcome::kStuck, 2048, 2149, 255},
      {"... 763", 0x8000, true, kNone, -789, StartOutcome::kStands, 2048, 2149, 230},
      {"facing south and a wall west: clamped where frame 1 moved her, she stays there", 0x8000,
       true, kWest, -788, StartOutcome::kStuck, 2048, 2149, 255},
      {"facing east, a wall south: her right probe pushes her north, 762", 0x4000, true, kSouth,
       -788, StartOutcome::kStuck, 2048, 2149, 255},
      {"facing east, no wall: she stays", 0x4000, true, kNone, -788, StartOutcome::kStands, 2048,
       2048, 255},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, -16);
    plan.entities[0].angle = c.facing;
    plan.entities.push_back(itemAt(68, 2, 2, c.bridgeY));
    FloorDataPlan floorData;
    tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add(
        {c.slopeAlongZ ? floorSlope(0, 1) : floorSlope(1, 0), trigger(8, {action(0, 1)})});
    if (c.wall == kWest) sectorOf(plan.rooms[0], 2, 1).floor = -127;
    if (c.wall == kSouth) sectorOf(plan.rooms[0], 1, 2).floor = -127;
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, c.outcome)
        << c.what << ": " << outcomeWord(f.original.outcome) << ", " << damageText(f.problem);
    EXPECT_EQ(f.floor, 255) << c.what;
    EXPECT_EQ(f.restX, c.restX) << c.what;
    EXPECT_EQ(f.restZ, c.restZ) << c.what;
    EXPECT_EQ(f.restY, c.restY) << c.what;
  }
}

// GetCollisionInfo (collide.c, early port) on frame 2: a ceiling in front
// exactly at her top (front_ceiling 0, COLL_TOPFRONT) puts her back where
// she was before the left and right points are asked; one unit higher the
// wall at her left pushes her, one unit lower the front stops her (COLL_FRONT,
// no shift within her tile). Her ceiling tilts down 4 clicks along z.
TEST(FirstFrames, ACeilingInFrontAtHerTopKeepsTheWallBesideHerFromPushing) {
  const struct {
    std::int32_t along;    // her z past the tile's edge
    std::int32_t ceiling;  // at her point; in front, 100 on, 100 lower
    std::int32_t restX;
  } cases[] = {
      {160, -863, 2149},  // in front 763 up: the left probe's wall pushes her
      {161, -862, 2048},  // exactly 762: COLL_TOPFRONT
      {162, -861, 2048},  // 761: COLL_FRONT, its shift inside her tile
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, -16);
    FloorDataPlan floorData;
    tile(plan.rooms[0], 3, 3).ceiling = 0;
    tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add({ceilingSlope(0, 4)});
    sectorOf(plan.rooms[0], 2, 1).floor = -127;
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048 + c.along);
    EXPECT_EQ(f.original.outcome, StartOutcome::kStands) << c.along;
    EXPECT_EQ(f.ceiling, c.ceiling) << c.along;
    EXPECT_EQ(f.restX, c.restX) << c.along;
    EXPECT_EQ(f.restZ, 2048 + c.along) << c.along;
  }
}

// A probe beside her that meets floor data the model cannot follow, or a
// room the level lacks, has the game read whatever lies there: the start
// cannot be read, where the same tile out of the probes' reach changes
// nothing.
TEST(FirstFrames, UnreadableDataBesideHerMakesTheStartUnreadable) {
  const struct {
    const char* what;
    int zi, xi;  // the tile changed, from 0
    bool roomBelow;
    StartOutcome outcome;
  } cases[] = {
      {"floor data past the end at her left probe", 2, 1, false, StartOutcome::kUnreadable},
      {"a room below that the level lacks at her left probe", 2, 1, true,
       StartOutcome::kUnreadable},
      {"floor data past the end at a corner 150 out", 1, 1, false, StartOutcome::kUnreadable},
      {"floor data past the end two tiles west", 2, 0, false, StartOutcome::kStands},
      {"a room below that the level lacks two tiles north", 4, 2, true, StartOutcome::kStands},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, -16);
    SectorPlan& changed = sectorOf(plan.rooms[0], c.zi, c.xi);
    changed.floor = 0;
    if (c.roomBelow)
      changed.roomBelow = 9;
    else
      changed.floorDataIndex = 0x7FFF;
    const FirstFrames f = firstFrames(plan, {}, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, c.outcome) << c.what << ": " << damageText(f.problem);
  }
}

// Under water frame 1's front point lies 300 from her: facing south or west
// it lies in the tile before hers and the shift moves her about 301 back in.
TEST(FirstFrames, UnderWaterTheFirstFrameShiftsHerOutOfTheTileInFront) {
  const struct {
    std::uint16_t facing;
    std::int32_t restX, restZ;
  } cases[] = {
      {0x0000, 2048, 2048},  // north: in front lies in her tile
      {0x4000, 2048, 2048},  // east
      {0x8000, 2048, 2349},  // south: 301 north
      {0xC000, 2349, 2048},  // west: 301 east
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, -16, true);
    plan.entities[0].angle = c.facing;
    const FirstFrames f = firstFrames(plan, {}, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, StartOutcome::kSwims) << c.facing;
    EXPECT_EQ(f.restX, c.restX) << c.facing;
    EXPECT_EQ(f.restZ, c.restZ) << c.facing;
    EXPECT_EQ(f.restY, -200) << c.facing;
  }
}

// GetCeiling reads the word after a floor slope as the next type even when
// that slope is the sector's last entry: the next chain's ceiling slope then
// tilts her ceiling.
TEST(FirstFrames, AFloorSlopeFlaggedLastStillLeadsToTheNextWords) {
  for (const bool next : {true, false}) {
    LevelPlan plan = oneRoom(0, -2);
    FloorDataPlan floorData;
    tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add({floorSlope(0, 0)});
    floorData.add(next ? std::vector<Entry>{ceilingSlope(0, 1)} : std::vector<Entry>{kill()});
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048 + 19);
    EXPECT_EQ(f.ceiling, next ? -763 : -512) << next;
    EXPECT_EQ(f.original.outcome, next ? StartOutcome::kStands : StartOutcome::kStuck) << next;
  }
}

// A door shuts the sector in front of it in its room's alternate too, and
// beyond a doorway the sector at the door's place by that room's own origin.
// The door stands on tile (3, 2) of room 1 facing north, so it shuts (2, 2).
TEST(FirstFrames, ADoorShutsItsRoomsAlternateAndTheRoomBeyond) {
  const struct {
    const char* what;
    bool alternate;
    bool doorway;  // (2, 2) leads into room 2, one tile further +x
    int startRoom;
    std::int32_t x, z;
    StartOutcome outcome;
  } cases[] = {
      {"the tile in front, in the door's room", false, false, 0, 2048, 2048, StartOutcome::kVoid},
      {"the same tile of the room's alternate", true, false, 1, 2048, 2048, StartOutcome::kVoid},
      {"a room that is not its alternate", false, false, 1, 2048, 2048, StartOutcome::kStands},
      {"beyond the doorway, the tile at the door by room 2's origin", false, true, 1, 2048, 3072,
       StartOutcome::kVoid},
      {"beyond the doorway, the tile at the door by room 1's origin stays", false, true, 1, 3072,
       3072, StartOutcome::kStands},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom(0, -16);
    plan.rooms.push_back(walledRoom(c.doorway ? 1 : 0, 0, 6, 6, 0, -16));
    if (c.alternate) plan.rooms[0].alternateRoom = 1;
    FloorDataPlan floorData;
    if (c.doorway) tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add({doorway(1)});
    plan.entities.push_back(itemAt(57, 3, 2, 0));
    const FirstFrames f = firstFrames(plan, floorData, c.startRoom, c.x, c.z);
    EXPECT_EQ(f.original.outcome, c.outcome)
        << c.what << ": " << outcomeWord(f.original.outcome) << ", " << damageText(f.problem);
  }
}

// A kill in a wall's sector finds her in the void, not on a floor: she does
// not burn, in either reading, on land or under water.
TEST(FirstFrames, AKillUnderTheVoidDoesNotBurn) {
  for (const bool water : {false, true}) {
    LevelPlan plan = oneRoom(0, -16, water);
    FloorDataPlan floorData;
    tile(plan.rooms[0], 3, 3).floor = -127;
    tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add({kill()});
    const FirstFrames f = firstFrames(plan, floorData, 0, 2048, 2048);
    EXPECT_EQ(f.original.outcome, StartOutcome::kVoid) << water;
    EXPECT_EQ(f.current.outcome, StartOutcome::kVoid) << water;
    EXPECT_EQ(f.restY, -512) << water;
  }
}

}  // namespace
}  // namespace startset
