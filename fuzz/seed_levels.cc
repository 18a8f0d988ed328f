#include "fuzz/seed_levels.h"

namespace startset::testing {
namespace {

// The demo level with its textile and sample blocks cut down.
LevelSpec tinyLevel() {
  LevelSpec spec = demoLevel();
  spec.textileBytes = 256;
  spec.sampleBytes = 64;
  spec.rooms.resize(2);
  spec.rooms[1].storedDataWords = 7;  // disagrees with its counts
  return spec;
}

// Every small array at its capacity, with the large ones left out.
LevelSpec smallArraysFull() {
  LevelSpec spec = tinyLevel();
  RoomSpec& room = spec.rooms[0];
  room.sprites = 50;
  room.portals = 10;
  room.zSectors = 32;
  room.xSectors = 32;
  room.lights = 10;
  room.statics = 50;
  spec.cameras = 15;
  spec.cinematicFrames = 90;
  spec.soundDetails = 200;
  spec.sampleIndices = 255;
  spec.entities.resize(200);
  spec.trailing = "after the last chunk";
  return spec;
}

}  // namespace

std::vector<SeedLevel> seedLevels() {
  const std::pair<const char*, LevelSpec> shapes[] = {
      {"bare", LevelSpec{}},
      {"tiny", tinyLevel()},
      {"small-arrays-full", smallArraysFull()},
      {"demo", demoLevel()},
  };
  std::vector<SeedLevel> seeds;
  for (const auto& [name, shape] : shapes) {
    for (const bool tub : {false, true}) {
      LevelSpec spec = shape;
      spec.tub = tub;
      seeds.push_back({std::string(name) + (tub ? ".tub" : ".phd"), spec});
    }
  }
  return seeds;
}

}  // namespace startset::testing
