// Levels of typical shapes, for the demo, the tests and the benchmarks.
#include "tests/level_builder.h"

namespace startset::testing {
namespace {

// Entities of assorted types; the one at `laraIndex` has type 0.
std::vector<EntitySpec> entities(std::size_t count, std::size_t laraIndex, std::size_t rooms) {
  std::vector<EntitySpec> list;
  for (std::size_t i = 0; i < count; ++i) {
    EntitySpec entity;
    entity.typeId = i == laraIndex ? 0 : static_cast<std::uint16_t>(1 + i % 190);
    entity.room = static_cast<std::uint16_t>(i % rooms);
    entity.x = static_cast<std::int32_t>(512 + 1024 * (i % 7));
    entity.y = -256 * static_cast<std::int32_t>(i % 5);
    entity.z = static_cast<std::int32_t>(512 + 1024 * (i % 11));
    entity.angle = static_cast<std::uint16_t>(0x4000 * (i % 4) + i);
    entity.intensity = static_cast<std::uint16_t>(i % 3 == 0 ? 0xFFFF : 0x1000 + i);
    entity.flags = static_cast<std::uint16_t>(i % 2 ? 0x3E00 : 0);
    list.push_back(entity);
  }
  return list;
}

RoomSpec shape(std::uint16_t vertices, std::uint16_t rectangles, std::uint16_t triangles,
               std::uint16_t sprites, std::uint16_t portals, std::uint16_t sectorsPerSide,
               std::uint16_t lights, std::uint16_t statics) {
  RoomSpec room;
  room.vertices = vertices;
  room.rectangles = rectangles;
  room.triangles = triangles;
  room.sprites = sprites;
  room.portals = portals;
  room.zSectors = sectorsPerSide;
  room.xSectors = sectorsPerSide;
  room.lights = lights;
  room.statics = statics;
  return room;
}

// Rooms laid out on a grid of 10-tile squares.
std::vector<RoomSpec> rooms(std::size_t count, RoomSpec shape) {
  std::vector<RoomSpec> list;
  for (std::size_t i = 0; i < count; ++i) {
    RoomSpec room = shape;
    room.x = static_cast<std::int32_t>((i % 10) * 10 * 1024);
    room.z = static_cast<std::int32_t>((i / 10) * 10 * 1024);
    room.yBottom = 0;
    room.yTop = -4096 - static_cast<std::int32_t>(256 * (i % 3));
    list.push_back(room);
  }
  return list;
}

}  // namespace

LevelSpec demoLevel() {
  LevelSpec spec;
  spec.textileBytes = 65536;
  spec.rooms = rooms(3, shape(24, 12, 4, 1, 1, 4, 1, 1));
  spec.floorData = 120;
  spec.meshData = 400;
  spec.meshPointers = 12;
  spec.animations = 6;
  spec.stateChanges = 6;
  spec.animDispatches = 4;
  spec.animCommands = 12;
  spec.meshTrees = 12;
  spec.frames = 240;
  spec.models = 3;
  spec.staticMeshes = 2;
  spec.objectTextures = 24;
  spec.spriteTextures = 4;
  spec.spriteSequences = 2;
  spec.cameras = 1;
  spec.soundSources = 1;
  spec.boxes = 9;
  spec.overlaps = 18;
  spec.animatedTextures = 2;
  spec.entities = entities(4, 1, 3);
  spec.soundDetails = 4;
  spec.sampleBytes = 2048;
  spec.sampleIndices = 4;
  spec.seed = 7;
  return spec;
}

LevelSpec smallLevel() {
  LevelSpec spec = demoLevel();
  spec.rooms = rooms(6, shape(40, 30, 6, 2, 2, 5, 1, 2));
  spec.entities = entities(12, 4, 6);
  spec.sampleBytes = 8000;
  spec.seed = 11;
  return spec;
}

LevelSpec typicalLevel() {
  LevelSpec spec;
  spec.textileBytes = 8 * 65536;
  spec.rooms = rooms(100, shape(300, 250, 40, 4, 3, 8, 2, 3));
  spec.floorData = 12000;
  spec.meshData = 60000;
  spec.meshPointers = 600;
  spec.animations = 600;
  spec.stateChanges = 600;
  spec.animDispatches = 500;
  spec.animCommands = 2500;
  spec.meshTrees = 2500;
  spec.frames = 200000;
  spec.models = 200;
  spec.staticMeshes = 200;
  spec.objectTextures = 1200;
  spec.spriteTextures = 800;
  spec.spriteSequences = 200;
  spec.cameras = 10;
  spec.soundSources = 150;
  spec.boxes = 2000;
  spec.overlaps = 4000;
  spec.animatedTextures = 150;
  spec.entities = entities(150, 30, 100);
  spec.cinematicFrames = 0;
  spec.demoDataBytes = 0;
  spec.soundDetails = 150;
  spec.sampleBytes = 1024 * 1024;
  spec.sampleIndices = 200;
  spec.seed = 3;
  return spec;
}

LevelSpec largestLevel() {
  LevelSpec spec;
  spec.textileBytes = 16 * 65536;
  spec.rooms = rooms(150, shape(2000, 3000, 1250, 50, 10, 32, 10, 50));
  spec.floorData = 18001;
  spec.meshData = 65000;
  spec.meshPointers = 750;
  spec.animations = 750;
  spec.stateChanges = 750;
  spec.animDispatches = 650;
  spec.animCommands = 3000;
  spec.meshTrees = 3000;
  spec.frames = 203000;
  spec.models = 250;
  spec.staticMeshes = 250;
  spec.objectTextures = 1500;
  spec.spriteTextures = 1000;
  spec.spriteSequences = 250;
  spec.cameras = 15;
  spec.soundSources = 200;
  spec.boxes = 2500;
  spec.overlaps = 4500;
  spec.animatedTextures = 200;
  spec.entities = entities(200, 120, 150);
  spec.entities[4].typeId = 0;  // a second type-0 entity, below Lara's
  spec.cinematicFrames = 90;
  spec.demoDataBytes = 16000;
  spec.soundDetails = 200;
  spec.sampleBytes = 2 * 1024 * 1024;
  spec.sampleIndices = 255;
  spec.seed = 5;
  return spec;
}

}  // namespace startset::testing
