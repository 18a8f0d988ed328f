// Walks kept once per level answer exactly as walking each time does, on
// every tile of deep chains, loops, broken chains and rooms off the grid.
#include "level/walk_ends.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "level/first_frames.h"
#include "level/floor_data_table.h"
#include "level/sectors.h"
#include "level/tiles.h"
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

// Everything a start's first frames say, as one line to compare.
std::string described(const FirstFrames& f) {
  std::ostringstream out;
  const auto reading = [&](const StartReading& r) {
    out << static_cast<int>(r.outcome) << r.triggerTested << r.triggerFires << r.endsLevel
        << r.burns << r.slides << ' ';
  };
  reading(f.original);
  reading(f.current);
  out << f.underWater << " at " << f.sector.room << ',' << f.sector.zi << ',' << f.sector.xi
      << " y " << f.floor << ' ' << f.ceiling << ' ' << f.restY << " kill " << f.kill;
  if (f.trigger) out << " trigger " << f.trigger->type << '/' << f.trigger->actions.size();
  out << " near";
  for (const int room : f.nearRooms) out << ' ' << room;
  out << " statics";
  for (const StaticInWay& in : f.statics) out << ' ' << in.room << '.' << in.index;
  out << " problem " << static_cast<int>(f.problem.code) << ' ' << f.problem.a << ' ' << f.problem.b
      << ' ' << f.problem.room.value_or(-1) << ' ' << static_cast<int>(f.problem.step);
  if (f.setUpItem) out << " item " << *f.setUpItem;
  return out.str();
}

std::string described(const RoomWalk::Walk& w) {
  std::ostringstream out;
  if (w.cell)
    out << w.cell->room << ',' << w.cell->zi << ',' << w.cell->xi << " sector "
        << w.cell->floorDataIndex << ' ' << w.cell->floor;
  out << " damage " << static_cast<int>(w.problem.code) << ' ' << w.problem.a << ' ' << w.problem.b
      << ' ' << w.problem.room.value_or(-1) << ' ' << static_cast<int>(w.problem.step) << ' '
      << w.hangs;
  return out.str();
}

// The hostile shapes at capacity, each room cut down to 8 x 8 tiles so that
// walking every tile each time stays quick: 150 rooms deep all the same.
LevelPlan cutDown(LevelPlan plan) {
  for (RoomPlan& room : plan.rooms) {
    const SectorPlan sector = room.sectors.front();
    room.zSectors = room.xSectors = 8;
    room.sectors.assign(64, sector);
  }
  return plan;
}

// Rooms whose tiles lead at random into doorways, rooms below and above,
// rooms the level lacks and walls: chains of every depth, loops through
// doorways and through rooms below, and chains entered halfway from other
// rooms. `shifted` moves rooms by whole tiles; `offGrid` moves one room by
// half a tile along x, `offGridZ` along z, off the others' grid; rooms are
// `rows` by `cols` tiles.
LevelPlan tangled(unsigned seed, bool shifted, bool offGrid, bool offGridZ = false,
                  std::uint16_t rows = 6, std::uint16_t cols = 6) {
  std::mt19937 random(seed);
  constexpr int kRooms = 12;
  LevelPlan plan;
  FloorDataPlan floorData;
  std::vector<std::uint16_t> doorTo;
  for (int r = 0; r < kRooms + 1; ++r)
    doorTo.push_back(floorData.add({doorway(r == kRooms ? 200 : r)}));
  for (int r = 0; r < kRooms; ++r) {
    RoomPlan room = walledRoom(shifted ? r % 3 : 0, shifted ? r % 2 : 0, rows, cols, 0, -16);
    if (r % 5 == 4) room.flags = 1;  // water
    for (SectorPlan& sector : room.sectors) {
      const int pick = static_cast<int>(random() % 8);
      const auto other = static_cast<std::uint8_t>(random() % kRooms);
      if (pick == 0) sector.floorDataIndex = doorTo[other];
      if (pick == 1) sector.floorDataIndex = doorTo[kRooms];  // a room the level lacks
      if (pick == 2 || pick == 3) sector.roomBelow = other;
      if (pick == 3 || pick == 4) sector.roomAbove = static_cast<std::uint8_t>(random() % kRooms);
      if (pick == 5) sector.floor = static_cast<std::int8_t>(-(random() % 12));
    }
    plan.rooms.push_back(room);
  }
  if (offGrid) plan.rooms[3].x += 512;
  if (offGridZ) plan.rooms[3].z += 512;
  plan.floorDataWords = floorData.words;
  EntityPlan lara;
  lara.x = lara.z = 2048;
  plan.entities = {lara};
  return plan;
}

// Room 1's tile (2, 2) leads into room 2, whose tile there leads into room
// 3, half a tile off the others' grid (along z, or x). A start in room 1
// enters room 2 at a tile corner and ends in room 3's tile below; one from
// room 3's own corner enters room 2 halfway along that same tile and goes
// back to room 3's tile (2, 2), which leads on round: kept by the tile it
// entered, it would end where the first one did.
LevelPlan offTheGridChain(bool alongZ) {
  LevelPlan plan;
  FloorDataPlan floorData;
  plan.rooms = {walledRoom(0, 0, 6, 6, 0, -16), walledRoom(0, 0, 6, 6, 0, -16),
                walledRoom(0, 0, 6, 6, -2, -16)};
  (alongZ ? plan.rooms[2].z : plan.rooms[2].x) += 512;
  tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add({doorway(1)});
  tile(plan.rooms[1], 3, 3).floorDataIndex = floorData.add({doorway(2)});
  tile(plan.rooms[2], 3, 3).floorDataIndex = floorData.add({doorway(1)});
  plan.floorDataWords = floorData.words;
  EntityPlan lara;
  lara.x = lara.z = 2048;
  plan.entities = {lara};
  return plan;
}

TEST(WalkEnds, KeptWalksLandEveryTileAsWalkingEachTimeDoes) {
  const struct {
    const char* name;
    LevelPlan plan;
  } levels[] = {
      {"doorway chain 149 deep", cutDown(doorwayChainLevel(true))},
      {"stack of 150 pits", cutDown(pitStackLevel(true))},
      {"demo", demoLevel()},
      {"tangled", tangled(1, false, false)},
      {"tangled, shifted", tangled(2, true, false)},
      {"tangled, one room off the grid", tangled(3, true, true)},
      {"tangled again", tangled(4, false, true)},
      {"tangled, one room off the grid along z", tangled(5, true, false, true)},
      {"a chain into a room off the grid along z", offTheGridChain(true)},
      {"a chain into a room off the grid along x", offTheGridChain(false)},
      {"tangled, rooms of 4 rows and 7 columns", tangled(6, true, false, false, 4, 7)},
      {"tangled, rooms of 7 rows and 3 columns", tangled(7, false, false, false, 7, 3)},
  };
  for (const auto& level : levels) {
    SCOPED_TRACE(level.name);
    LevelPtr record = loadedLevel(level.plan);
    const FloorDataTable floors(*record);
    const FirstFramesModel kept(floors);
    const FirstFramesModel walked(floors, FirstFramesModel::Walks::kWalkedEachTime);
    int landings = 0, deep = 0, loops = 0;
    for (int room = 0; const Room* r = roomAt(*record, room); ++room) {
      // Every tile and one row and column past each side.
      for (std::int64_t zi = -1; zi <= r->zSectors; ++zi) {
        for (std::int64_t xi = -1; xi <= r->xSectors; ++xi) {
          const std::int32_t x = tileCorner(xi, r->info.x), z = tileCorner(zi, r->info.z);
          const FirstFrames expected = walked.at(room, x, z);
          ASSERT_EQ(described(kept.at(room, x, z)), described(expected))
              << "room " << room << " tile " << zi << ',' << xi;
          landings += expected.problem.empty();
          deep += expected.sector.room != room;
          loops += expected.original.outcome == StartOutcome::kHangs;
          for (const std::int32_t px : {wrapped(x, -1), x})
            for (const std::int32_t pz : {wrapped(z, -1), z})
              ASSERT_EQ(described(kept.walk().floorBelow(room, px, pz)),
                        described(walked.walk().floorBelow(room, px, pz)))
                  << "room " << room << " point " << px << ',' << pz;
        }
      }
    }
    // The levels hold what they are meant to: landings elsewhere, and loops
    // in the tangled ones.
    EXPECT_GT(landings, 0);
    EXPECT_GT(deep, 0);
    if (std::string(level.name).starts_with("tangled")) {
      EXPECT_GT(loops, 0);
    }
  }
}

}  // namespace
}  // namespace startset
