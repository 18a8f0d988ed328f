/*
 * Checks the item table and what StartItems reports around a corner, on small levels built in
 * memory. Each corner test fills a LevelPlan, loads it, lets FirstFramesModel run the set-up, and
 * passes the model's walk and changes to StartItems. Results are compared with hand-worked
 * entries, with a plain scan of the same data, or with a freshly built StartItems. In the plans
 * Lara is entity 0, so the items under test count from 1. tile() counts rows and columns from 1
 * while the expected zi and xi count from 0: tile(room, 3, 3) is (2, 2).
 */
#include "level/items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "level/first_frames.h"
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

// The items around a corner, placed for the level as the survey places them.
std::vector<TileItem> itemsAroundCorner(const Level& level, int room, std::int32_t x,
                                        std::int32_t z) {
  // The table and the model must live until aroundCorner returns, as StartItems only points to the
  // walk. The result is a vector of its own and outlives all three.
  const FloorDataTable floors(level);
  const FirstFramesModel model(floors);
  return StartItems(model.walk(), model.setUp().changes()).aroundCorner(room, x, z);
}

// A dummy trigger that lists item 1 (the entity after Lara).
std::uint16_t listing(FloorDataPlan& f) { return f.add({trigger(8, {action(0, 1)})}); }

// Takes ids from each role, among them both ends of the block and trapdoor runs and of the doors,
// where a shifted table would show first.
TEST(FloorItemTypes, AreTheFirstGamesIds) {
  const struct {
    std::uint16_t id;
    ItemRole role;
  } cases[] = {
      {35, ItemRole::kCollapsibleFloor},
      {41, ItemRole::kDrawbridge},
      {48, ItemRole::kMovableBlock},
      {51, ItemRole::kMovableBlock},
      {52, ItemRole::kSlidingPillar},
      {57, ItemRole::kDoor},
      {64, ItemRole::kDoor},
      {65, ItemRole::kTrapdoor},
      {66, ItemRole::kTrapdoor},
      {68, ItemRole::kBridgeFlat},
      {69, ItemRole::kBridgeTilt1},
      {70, ItemRole::kBridgeTilt2},
  };
  for (const auto& c : cases) {
    const auto type = floorItemType(c.id);
    // Stops the test on a missing id, since the next line dereferences the result.
    ASSERT_TRUE(type) << c.id;
    EXPECT_EQ(type->role, c.role) << c.id;
  }
  // Ids that are floor items in later games, or nothing of the kind here.
  for (int id : {0, 34, 47, 53, 56, 67, 71, 106, 200})
    EXPECT_FALSE(floorItemType(static_cast<std::uint16_t>(id))) << id;
  // Pins the table's size, so adding or losing a row fails here even when the ids above still
  // match.
  EXPECT_EQ(floorItemTypes().size(), 20u);
}

TEST(ItemsAroundCorner, WhatEachItemDoesToTheFourTilesAtLevelStart) {
  struct Expected {
    int entity;
    StartEffect effect;
    int room;
    std::int64_t zi, xi;
    std::int32_t height;
    bool opens;
  };
  // Room 1 (index 0): 6 × 6 tiles at the origin, floor at 0. The corner is at
  // x 2048, z 2048: tiles (1, 1), (1, 2), (2, 1), (2, 2).
  const struct {
    // Printed with each failure; the cases share one loop, so nothing else tells which of them
    // broke.
    const char* what;
    // Adds the item, and any rooms or floor data it needs, to a plan that already has room 0 and
    // Lara.
    std::function<void(LevelPlan&, FloorDataPlan&)> make;
    std::vector<Expected> expected;
  } cases[] = {
      {"a movable block",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(48, 2, 2)); },
       {{1, StartEffect::kRaisesFloor, 0, 2, 2, 1024, false}}},
      {"an invisible movable block stays out",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(49, 2, 2, 0, 0x0100)); },
       {}},
      {"an invisible movable block with all five activation bits starts active",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(49, 2, 2, 0, 0x3F00)); },
       {{1, StartEffect::kRaisesFloor, 0, 2, 2, 1024, true}}},
      {"a movable block one tile away",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(50, 3, 2)); },
       {}},
      {"a movable block in a room the level lacks",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(48, 2, 2, 0, 0, 0, 77)); },
       {}},
      {"a sliding pillar",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(52, 1, 1)); },
       {{1, StartEffect::kRaisesFloor, 0, 1, 1, 2048, false}}},
      {"a door facing north shuts the tile south of its own",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(57, 3, 2, -5)); },
       {{1, StartEffect::kWall, 0, 2, 2, -5, false}}},
      {"a door with every activation bit opens by itself",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(58, 3, 2, 0, 0x3E00)); },
       {{1, StartEffect::kWall, 0, 2, 2, 0, true}}},
      {"a door turned a quarter shuts the tile west of its own",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(59, 2, 3, 0, 0, 0x4000)); },
       {{1, StartEffect::kWall, 0, 2, 2, 0, false}}},
      {"a door turned three quarters shuts the tile east of its own",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(60, 1, 0, 0, 0, 0xC000)); },
       {{1, StartEffect::kWall, 0, 1, 1, 0, false}}},
      {"a door facing south shuts a tile away from the corner",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(61, 2, 2, 0, 0, 0x8000)); },
       {}},
      {"a door in the room beyond shuts this room's tile at its position",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.rooms.push_back(walledRoom(0, 0, 6, 6, -8, -16));
         // From (2, 2) an angle of 0 steps to (1, 2), which in this room is a doorway to room 0.
         // The sector shut there is the one at the door's own position, hence (2, 2) in the
         // expected entry and not (1, 2).
         tile(p.rooms[1], 2, 3).floorDataIndex = f.add({doorway(0)});  // (zi 1, xi 2)
         p.entities.push_back(itemAt(62, 2, 2, 0, 0, 0, 1));
       },
       {{1, StartEffect::kWall, 0, 2, 2, 0, false}}},
      {"a block on the floor she lands on, in the room below",
       [](LevelPlan& p, FloorDataPlan&) {
         p.rooms.push_back(walledRoom(0, 0, 6, 6, 8, 0));
         // Opens the floor of tile (2, 2) into room 1, eight clicks down at y 2048. The corner is
         // asked from room 0, so the block can be found only through the walk to the floor.
         tile(p.rooms[0], 3, 3).roomBelow = 1;
         tile(p.rooms[1], 3, 3).roomAbove = 0;
         p.entities.push_back(itemAt(48, 2, 2, 2048, 0, 0, 1));
       },
       {{1, StartEffect::kRaisesFloor, 1, 2, 2, 1024, false}}},
      {"a door shutting the floor she lands on, in the room below",
       [](LevelPlan& p, FloorDataPlan&) {
         p.rooms.push_back(walledRoom(0, 0, 6, 6, 8, 0));
         tile(p.rooms[0], 3, 3).roomBelow = 1;
         tile(p.rooms[1], 3, 3).roomAbove = 0;
         // The door stands at zi 3 and its step of -1 in z brings it to (2, 2), the sector under
         // the opening. A wall reports the door's y, here 2048.
         p.entities.push_back(itemAt(57, 3, 2, 2048, 0, 0, 1));
       },
       {{1, StartEffect::kWall, 1, 2, 2, 2048, false}}},
      {"a flat bridge its tile's trigger lists",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.entities.push_back(itemAt(68, 2, 2, -512));
         // listing() names entity 1, which is the bridge because it is the first entity after
         // Lara.
         tile(p.rooms[0], 3, 3).floorDataIndex = listing(f);
       },
       {{1, StartEffect::kFloorFromAbove, 0, 2, 2, -512, false}}},
      {"a flat bridge no trigger lists",
       [](LevelPlan& p, FloorDataPlan&) { p.entities.push_back(itemAt(68, 2, 2, -512)); },
       {}},
      {"a bridge tilted by one click, at its tile's corner nearest the point",
       [](LevelPlan& p, FloorDataPlan& f) {
         // The point nearest the corner in tile (1, 1) is x 2047. At angle 0x8000 the offset is
         // 2047 & 1023 = 1023, and a quarter of it is 255.
         p.entities.push_back(itemAt(69, 1, 1, -512, 0, 0x8000));
         tile(p.rooms[0], 2, 2).floorDataIndex = listing(f);
       },
       {{1, StartEffect::kFloorFromAbove, 0, 1, 1, -512 + 255, false}}},
      {"a bridge tilted by one click, unturned: at its tile's west edge its offset is 0",
       [](LevelPlan& p, FloorDataPlan& f) {
         // In tile (2, 2) the nearest point is x 2048, exactly on the edge, where the unturned
         // offset wraps from 1024 to 0 and the bridge's y is left as it is.
         p.entities.push_back(itemAt(69, 2, 2, -512));
         tile(p.rooms[0], 3, 3).floorDataIndex = listing(f);
       },
       {{1, StartEffect::kFloorFromAbove, 0, 2, 2, -512, false}}},
      {"a bridge tilted by two clicks",
       [](LevelPlan& p, FloorDataPlan& f) {
         // The same offset of 1023 as for one click, but halved: 511.
         p.entities.push_back(itemAt(70, 1, 1, -512, 0, 0x8000));
         tile(p.rooms[0], 2, 2).floorDataIndex = listing(f);
       },
       {{1, StartEffect::kFloorFromAbove, 0, 1, 1, -512 + 511, false}}},
      {"a trapdoor covers its tile and the next one north, not its neighbours west",
       [](LevelPlan& p, FloorDataPlan& f) {
         // With angle 0 it covers z tiles 1 and 2 at x tile 2. Its own tile (1, 2) touches the
         // corner too but has no trigger, so just (2, 2) is expected.
         p.entities.push_back(itemAt(65, 1, 2, -256));
         tile(p.rooms[0], 3, 3).floorDataIndex = listing(f);  // (2, 2): covered
         tile(p.rooms[0], 3, 2).floorDataIndex = listing(f);  // (2, 1): listed, not covered
       },
       {{1, StartEffect::kFloorFromAbove, 0, 2, 2, -256, false}}},
      {"a collapsible floor gives way",
       [](LevelPlan& p, FloorDataPlan& f) {
         // y 512 less two clicks of 256 puts the floor at 0.
         p.entities.push_back(itemAt(35, 1, 1, 512));
         tile(p.rooms[0], 2, 2).floorDataIndex = listing(f);
       },
       {{1, StartEffect::kGivesWay, 0, 1, 1, 0, false}}},
      {"a drawbridge stands up over the two tiles before it",
       [](LevelPlan& p, FloorDataPlan& f) {
         // At zi 4 with angle 0 its span is zi 3 and 2, of which only (2, 2) touches the corner.
         // The flags hold all five activation bits, so it is also expected to open by itself.
         p.entities.push_back(itemAt(41, 4, 2, 0, 0x3E00));
         tile(p.rooms[0], 3, 3).floorDataIndex = listing(f);  // (2, 2)
         tile(p.rooms[0], 2, 3).floorDataIndex = listing(f);  // (1, 2): three tiles before it
       },
       {{1, StartEffect::kRaisedBridge, 0, 2, 2, 0, true}}},
  };
  for (const auto& c : cases) {
    LevelPlan plan;
    plan.rooms = {walledRoom(0, 0, 6, 6, 0, -16)};
    // Lara stands at (4, 4), away from the corner's four tiles.
    plan.entities = {itemAt(0, 4, 4)};  // Lara
    FloorDataPlan floorData;
    // Has to run before the words are copied and the level is loaded, because it adds to the
    // rooms, the entities and the floor data alike.
    c.make(plan, floorData);
    plan.floorDataWords = floorData.words;
    LevelPtr level = loadedLevel(plan);
    const auto found = itemsAroundCorner(*level, 0, 2048, 2048);
    // An assertion, not an expectation: the loop below indexes both lists by the same i. It also
    // covers the cases that expect nothing.
    ASSERT_EQ(found.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Expected& e = c.expected[i];
      EXPECT_EQ(found[i].entity, e.entity) << c.what;
      EXPECT_EQ(found[i].type.id, plan.entities[1].typeId) << c.what;
      EXPECT_EQ(found[i].effect, e.effect) << c.what;
      EXPECT_EQ(found[i].room, e.room) << c.what;
      EXPECT_EQ(found[i].zi, e.zi) << c.what;
      EXPECT_EQ(found[i].xi, e.xi) << c.what;
      EXPECT_EQ(found[i].height, e.height) << c.what;
      EXPECT_EQ(found[i].opensByItself, e.opens) << c.what;
    }
  }
}

TEST(ItemsAroundCorner, ManyBlocksAreFoundAtEveryCornerInEntityOrder) {
  // Blocks scattered over a 10 x 10 room out of the order of their tiles,
  // two on some tiles: at each corner, those on its four tiles.
  LevelPlan plan;
  plan.rooms = {walledRoom(0, 0, 10, 10, 0, -16)};
  plan.entities = {itemAt(0, 5, 5)};  // Lara
  // The tile repeats every eight blocks: i 1 and i 9 both give (8, 6). The 40 blocks thus share
  // eight tiles, five on each, which tests the order within one sector as well as between sectors.
  for (int i = 0; i < 40; ++i) plan.entities.push_back(itemAt(48, 1 + i * 7 % 8, 1 + i * 5 % 8));
  LevelPtr level = loadedLevel(plan);
  const FloorDataTable floors(*level);
  const FirstFramesModel model(floors);
  const StartItems items(model.walk(), model.setUp().changes());
  // Starts at 1 so that each corner has a tile on both sides; the outermost edges are left to the
  // later tests.
  for (int zi = 1; zi < 10; ++zi) {
    for (int xi = 1; xi < 10; ++xi) {
      std::vector<int> expected;
      for (int e = 1; e < static_cast<int>(plan.entities.size()); ++e) {
        const std::int64_t bz = plan.entities[e].z / 1024, bx = plan.entities[e].x / 1024;
        // The corner at tile zi, xi is the point where that tile meets the ones before it, so a
        // block counts when its tile is zi - 1 or zi, and likewise along x. This uses the plan
        // alone, not the code under test.
        if ((bz == zi - 1 || bz == zi) && (bx == xi - 1 || bx == xi)) expected.push_back(e);
      }
      std::vector<int> found;
      for (const TileItem& item : items.aroundCorner(0, xi * 1024, zi * 1024))
        found.push_back(item.entity);
      // Comparing whole vectors checks the order and the absence of repeats along with the
      // contents.
      EXPECT_EQ(found, expected) << "corner of tile " << zi << ", " << xi;
    }
  }
}

TEST(ItemsAroundCorner, BlocksAndDoorsOfEveryRoomAreThoseAScanOfTheSetUpFinds) {
  // Three rooms in a row joined by doorways, blocks and doors in the second
  // and third: at every corner of each room, what the set-up did to the
  // corner's tiles and to the floors under them, in entity order.
  LevelPlan plan;
  plan.rooms = {walledRoom(0, 0, 6, 6, 0, -16), walledRoom(6, 0, 6, 6, 0, -16),
                walledRoom(12, 0, 6, 6, 0, -16)};
  FloorDataPlan floorData;
  for (int row = 2; row <= 5; ++row) {
    // Row 2 to 5 is zi 1 to 4, and columns 6 and 1 are the last and first of a room, so neighbours
    // are joined along their shared side in both directions.
    tile(plan.rooms[0], row, 6).floorDataIndex = floorData.add({doorway(1)});
    tile(plan.rooms[1], row, 1).floorDataIndex = floorData.add({doorway(0)});
    tile(plan.rooms[1], row, 6).floorDataIndex = floorData.add({doorway(2)});
    tile(plan.rooms[2], row, 1).floorDataIndex = floorData.add({doorway(1)});
  }
  plan.floorDataWords = floorData.words;
  plan.entities = {itemAt(0, 3, 3)};  // Lara
  const struct {
    std::uint16_t type;
    int zi, xi;
    // The first block and the first door meet in one sector: the block stands at (2, 1) of room 1,
    // and the door at (2, 2), turned 0x4000, steps one tile to -x onto it. Both have to be
    // reported there, the block first.
    std::uint16_t angle, room;
  } placed[] = {{48, 2, 1, 0, 1},      {57, 2, 2, 0x4000, 1}, {49, 4, 4, 0, 2},
                {58, 3, 3, 0xC000, 1}, {50, 1, 1, 0, 2},      {60, 2, 1, 0x4000, 2}};
  for (const auto& p : placed) {
    EntityPlan item = itemAt(p.type, p.zi, p.xi, 0, 0, p.angle, p.room);
    // itemAt places an item as if its room began at x 0, so the room's own x is added. The rooms
    // differ only in x, and z needs no such shift.
    item.x += plan.rooms[p.room].x;
    plan.entities.push_back(item);
  }
  LevelPtr level = loadedLevel(plan);
  const FloorDataTable floors(*level);
  const FirstFramesModel model(floors);
  const StartItems items(model.walk(), model.setUp().changes());
  std::set<std::tuple<int, int, std::int64_t, std::int64_t>> met;
  for (int room = 0; room < 3; ++room) {
    const std::int32_t originX = plan.rooms[static_cast<std::size_t>(room)].x;
    // Runs over the room's outer edges too, where a point can fall outside its grid and only the
    // walk to the floor can supply a sector.
    for (int zi = 0; zi <= 6; ++zi) {
      for (int xi = 0; xi <= 6; ++xi) {
        const std::int32_t x = originX + xi * 1024, z = zi * 1024;
        // The sectors that count for this corner, worked out without StartItems: the room's own
        // and the one the floor is in. Repeats do no harm, as the list is only searched.
        std::vector<TileAddress> keys;
        for (const std::int32_t cx : {x - 1, x}) {
          for (const std::int32_t cz : {z - 1, z}) {
            const Room& own = *roomAt(*level, room);
            const std::int64_t ozi = tileIndexAt(cz, own.info.z), oxi = tileIndexAt(cx, own.info.x);
            if (sectorAt(own, ozi, oxi)) keys.push_back({room, ozi, oxi});
            const RoomWalk::Walk below = model.walk().floorBelow(room, cx, cz);
            if (below.problem.empty()) keys.push_back(*below.cell);
          }
        }
        std::vector<std::tuple<int, int, std::int64_t, std::int64_t>> expected, found;
        // Goes through the changes in the order the set-up made them, which is entity order, so
        // the result needs no sorting.
        for (const TileItem& act : model.setUp().changes()) {
          const ItemRole role = act.type.role;
          if (role != ItemRole::kMovableBlock && role != ItemRole::kDoor) continue;
          if (std::find(keys.begin(), keys.end(), static_cast<const TileAddress&>(act)) !=
              keys.end())
            expected.emplace_back(act.entity, act.room, act.zi, act.xi);
        }
        for (const TileItem& item : items.aroundCorner(room, x, z))
          found.emplace_back(item.entity, item.room, item.zi, item.xi);
        EXPECT_EQ(found, expected) << "room " << room << ", corner " << zi << ", " << xi;
        met.insert(expected.begin(), expected.end());
      }
    }
  }
  // The set holds each pair of item and sector once however many corners meet it. Equal sizes also
  // show that the comparisons above were not all between empty lists.
  EXPECT_EQ(met.size(), model.setUp().changes().size());  // every sector the set-up changed is met
}

TEST(ItemsAroundCorner, ItemsAskedAtEveryCornerInTurnAnswerAsWhenAskedOnce) {
  // Bridges listed by triggers on some tiles, a block elsewhere: the items
  // asked at each corner of the room one after another find what items made
  // for that corner alone find.
  LevelPlan plan;
  plan.rooms = {walledRoom(0, 0, 8, 8, 0, -16)};
  // Entity 1 is the flat bridge at (2, 2), 2 the tilted one at (5, 5) and 3 the block at (3, 5).
  plan.entities = {itemAt(0, 4, 4), itemAt(68, 2, 2, -256), itemAt(69, 5, 5, -512),
                   itemAt(48, 3, 5)};
  FloorDataPlan floorData;
  tile(plan.rooms[0], 3, 3).floorDataIndex = listing(floorData);
  // Lists the flat bridge on the tile beside its own as well. A bridge counts wherever a trigger
  // lists it, so it is reported on both tiles.
  tile(plan.rooms[0], 3, 4).floorDataIndex = listing(floorData);
  tile(plan.rooms[0], 6, 6).floorDataIndex = floorData.add({trigger(8, {action(0, 2)})});
  plan.floorDataWords = floorData.words;
  LevelPtr level = loadedLevel(plan);
  const FloorDataTable floors(*level);
  const FirstFramesModel model(floors);
  const StartItems items(model.walk(), model.setUp().changes());
  int floorItems = 0;
  for (int zi = 0; zi <= 8; ++zi) {
    for (int xi = 0; xi <= 8; ++xi) {
      // Reduces each item to the fields that can differ from corner to corner, as tuples that
      // compare with ==.
      const auto entries = [](const std::vector<TileItem>& found) {
        std::vector<std::tuple<int, StartEffect, std::int64_t, std::int64_t, std::int32_t>> out;
        for (const TileItem& item : found)
          out.emplace_back(item.entity, item.effect, item.zi, item.xi, item.height);
        return out;
      };
      // Built anew for this corner, so its buffers have held nothing before. The shared `items`
      // carries over what earlier corners left, and a tile, list or candidate not reset would show
      // up as a difference.
      const auto alone = entries(itemsAroundCorner(*level, 0, xi * 1024, zi * 1024));
      EXPECT_EQ(entries(items.aroundCorner(0, xi * 1024, zi * 1024)), alone)
          << "corner " << zi << ", " << xi;
      for (const auto& entry : alone)
        floorItems += std::get<1>(entry) == StartEffect::kFloorFromAbove;
    }
  }
  // Without this the test would pass even if no corner found a bridge, and the reuse of the
  // trigger lists would go unchecked.
  EXPECT_GT(floorItems, 0);  // the listed bridges are met
}

TEST(ItemsAroundCorner, AHostileEntityCountIsClamped) {
  LevelPlan plan;
  plan.rooms = {walledRoom(0, 0, 6, 6, 0, -16)};
  plan.entities = {itemAt(0, 4, 4), itemAt(48, 2, 2)};
  LevelPtr level = loadedLevel(plan);
  // Written into the loaded record, so the count reaches StartItems as it stands. A negative one
  // must count as no entities.
  level->entityCount = -5;
  EXPECT_TRUE(itemsAroundCorner(*level, 0, 2048, 2048).empty());
  level->entityCount = 0x7FFFFFFF;
  // A copy of the block in the last slot lies on the same tile (2, 2), so two entries are
  // expected: entity 1 and entity 199. A clamp one too low would find only the first.
  level->entities[199] = level->entities[1];  // the last one the record holds counts
  EXPECT_EQ(itemsAroundCorner(*level, 0, 2048, 2048).size(), 2u);
  EXPECT_TRUE(itemsAroundCorner(*level, 40, 2048, 2048).empty());           // no such room
  // One less than INT32_MIN wraps to INT32_MAX, so the corner's points lie at opposite ends of the
  // range, none of them in the room.
  EXPECT_TRUE(itemsAroundCorner(*level, 0, INT32_MIN, INT32_MIN).empty());  // wraps, as the game
}

}  // namespace
}  // namespace startset
