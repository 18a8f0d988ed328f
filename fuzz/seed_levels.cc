#include "fuzz/seed_levels.h"

namespace startset::testing {
namespace {

// The demo level with its textile and sample blocks cut down.
LevelPlan tinyLevel() {
  LevelPlan plan = demoLevel();
  plan.textilePages.clear();  // opaque textiles, as few as these
  plan.textileBytes = 256;
  plan.sampleBytes = 64;
  plan.rooms.resize(2);
  plan.rooms[1].storedDataWords = 7;  // disagrees with its counts
  return plan;
}

// Every small array at its capacity, with the large ones left out.
LevelPlan smallArraysFull() {
  LevelPlan plan = tinyLevel();
  RoomPlan& room = plan.rooms[0];
  room.sprites = 50;
  room.portalList.clear();  // opaque portals fill the table
  room.portals = 10;
  room.zSectors = 32;
  room.xSectors = 32;
  room.sectors.clear();  // opaque sectors fill the larger table
  room.lights = 10;
  room.statics = 50;
  plan.cameras = 15;
  plan.cinematicFrames = 90;
  plan.soundDetails = 200;
  plan.sampleIndices = 255;
  plan.entities.resize(200);
  plan.trailing = "after the last chunk";
  return plan;
}

}  // namespace

std::vector<SeedLevel> seedLevels() {
  const std::pair<const char*, LevelPlan> shapes[] = {
      {"bare", LevelPlan{}},
      {"tiny", tinyLevel()},
      {"small-arrays-full", smallArraysFull()},
      {"demo", demoLevel()},
  };
  std::vector<SeedLevel> seeds;
  for (const auto& [name, shape] : shapes) {
    for (const bool tub : {false, true}) {
      LevelPlan plan = shape;
      plan.tub = tub;
      seeds.push_back({std::string(name) + (tub ? ".tub" : ".phd"), plan});
    }
  }
  return seeds;
}

}  // namespace startset::testing
