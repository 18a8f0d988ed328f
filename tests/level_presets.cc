// Levels of typical shapes, for the demo, the tests and the benchmarks.
#include <algorithm>
#include <iterator>

#include "tests/level_builder.h"
#include "tests/room_geometry.h"
#include "tests/room_mesh_plan.h"

namespace startset::testing {
namespace {

constexpr std::uint16_t kStatueMesh = 10;
constexpr std::uint16_t kPlantMesh = 11;

// Entities of assorted types; the one at `laraIndex` has type 0.
std::vector<EntityPlan> entities(std::size_t count, std::size_t laraIndex, std::size_t rooms) {
  std::vector<EntityPlan> list;
  for (std::size_t i = 0; i < count; ++i) {
    EntityPlan entity;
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

RoomPlan shape(std::uint16_t vertices, std::uint16_t rectangles, std::uint16_t triangles,
               std::uint16_t sprites, std::uint16_t portals, std::uint16_t sectorsPerSide,
               std::uint16_t lights, std::uint16_t statics) {
  RoomPlan room;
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
std::vector<RoomPlan> rooms(std::size_t count, RoomPlan shape) {
  std::vector<RoomPlan> list;
  for (std::size_t i = 0; i < count; ++i) {
    RoomPlan room = shape;
    room.x = static_cast<std::int32_t>((i % 10) * 10 * 1024);
    room.z = static_cast<std::int32_t>((i / 10) * 10 * 1024);
    room.yBottom = 0;
    room.yTop = -4096 - static_cast<std::int32_t>(256 * (i % 3));
    list.push_back(room);
  }
  return list;
}

// Six rooms, numbered as startset numbers them. Neighbours overlap by two
// tiles, as in the game's levels: each room's wall ring, with its doorway,
// lies over the neighbour's first row of floor. Room 1 is a hall with a
// statue; room 2, a gallery east of it, with a movable block and a bridge
// over the pit in its floor; room 3, a pool north of the gallery; room 4, a
// cellar under the gallery's east end, reached through that pit; room 5, a
// sealed vault north of the hall; room 6, the gallery as a flip leaves it,
// with a second pit into the cellar. Heights in clicks; negative is up.
std::vector<RoomPlan> demoRooms(FloorDataPlan& floorData) {
  RoomPlan hall = walledRoom(0, 0, 6, 6, 0, -16);
  tile(hall, 4, 4).floor = -2;  // a step up
  tile(hall, 4, 3).floor = -1;
  tile(hall, 2, 4).floorDataIndex = floorData.add({floorSlope(1, 0)});
  tile(hall, 5, 5).floorDataIndex = floorData.add({trigger(1, {action(0, 2)})});  // a pad
  tile(hall, 3, 6).floorDataIndex = floorData.add({doorway(1)});
  // A statue amid row 5, col 3: its box holds that tile's corner, not the next one's.
  StaticPlan statue;
  statue.x = 2 * 1024 + 512;
  statue.z = 4 * 1024 + 512;
  statue.intensity = 0x1000;
  statue.meshId = kStatueMesh;
  hall.staticList = {statue};

  RoomPlan gallery = walledRoom(4, 0, 5, 8, 0, -16);
  for (int row = 2; row <= 4; ++row)
    for (int col = 5; col <= 7; ++col) tile(gallery, row, col).floor = -4;
  tile(gallery, 3, 1).floorDataIndex = floorData.add({doorway(0)});
  tile(gallery, 5, 4).floorDataIndex = floorData.add({doorway(2)});
  tile(gallery, 2, 7).roomBelow = 3;
  tile(gallery, 4, 3).floorDataIndex = floorData.add({floorSlope(0, 3)});
  tile(gallery, 4, 6).floorDataIndex = floorData.add({kill()});
  gallery.alternateRoom = 5;

  // The flip opens row 3, col 7 of the gallery's raised floor into the cellar.
  RoomPlan flipped = gallery;
  flipped.alternateRoom = -1;
  tile(flipped, 3, 7).roomBelow = 3;

  RoomPlan pool = walledRoom(6, 3, 5, 4, 8, -8);
  pool.flags = 1;  // full of water
  tile(pool, 1, 2).floorDataIndex = floorData.add({doorway(1)});
  tile(pool, 3, 3).floorDataIndex = floorData.add({trigger(0, {action(2, 0)})});  // a current

  RoomPlan cellar = walledRoom(8, 0, 4, 4, 8, -4);
  tile(cellar, 2, 3).roomAbove = 1;
  tile(cellar, 3, 3).roomAbove = 1;  // open once the gallery flips
  // The exit: a camera (with its extra word), then the end of the level.
  tile(cellar, 3, 2).floorDataIndex =
      floorData.add({trigger(0, {action(1, 0), 0x0000, action(7, 0)})});
  // Under the gallery's pit: the dummy trigger that lists the bridge (entity
  // index 3) over it, as the game's height code asks for it.
  tile(cellar, 2, 3).floorDataIndex = floorData.add({trigger(8, {action(0, 3)})});

  RoomPlan vault = walledRoom(0, 7, 4, 4, 0, -8);  // no doorway, no opening, no flip

  // A plant, without collision, in the pool's corner: every static's mesh is
  // in the table.
  StaticPlan plant;
  plant.x = 6 * 1024 + 1 * 1024 + 300;
  plant.y = 8 * 256;
  plant.z = 3 * 1024 + 1 * 1024 + 300;
  plant.intensity = 0x0800;
  plant.meshId = kPlantMesh;
  pool.staticList = {plant};

  std::vector<RoomPlan> list{hall, gallery, pool, cellar, vault, flipped};
  for (RoomPlan& room : list) room.lights = 1;
  return list;
}

// The static-mesh table: the hall's statue, whose collision box reaches
// farther west than east, and a mesh without collision.
std::vector<StaticMeshPlan> demoStaticMeshes() {
  StaticMeshPlan statue;
  statue.id = kStatueMesh;
  const std::int16_t box[6] = {-450, 350, -1024, 0, -450, 450};
  std::copy(std::begin(box), std::end(box), statue.visibility);
  std::copy(std::begin(box), std::end(box), statue.collision);
  statue.flags = 2;  // visible, with collision
  StaticMeshPlan plant;
  plant.id = kPlantMesh;
  plant.firstMesh = 1;
  const std::int16_t leaves[6] = {-200, 200, -600, 0, -200, 200};
  std::copy(std::begin(leaves), std::end(leaves), plant.visibility);
  plant.flags = 3;  // visible, no collision
  return {statue, plant};
}

}  // namespace

LevelPlan demoLevel() {
  LevelPlan plan;
  plan.textileBytes = 65536;
  FloorDataPlan floorData;
  plan.rooms = demoRooms(floorData);
  plan.floorDataWords = floorData.words;
  plan.meshData = 400;
  plan.meshPointers = 12;
  plan.animations = 6;
  plan.stateChanges = 6;
  plan.animDispatches = 4;
  plan.animCommands = 12;
  plan.meshTrees = 12;
  plan.frames = 240;
  plan.models = 3;
  plan.staticMeshList = demoStaticMeshes();
  plan.staticMeshes = 2;
  plan.objectTextures = 24;
  plan.spriteTextures = 4;
  plan.spriteSequences = 2;
  plan.cameras = 1;
  plan.soundSources = 1;
  plan.boxes = 9;
  plan.overlaps = 18;
  plan.animatedTextures = 2;
  plan.entities = entities(4, 1, 4);
  EntityPlan& lara = plan.entities[1];  // in the hall, at the centre of row 3, col 3
  lara.room = 0;
  lara.x = 2560;
  lara.y = 0;
  lara.z = 2560;
  // A movable block on the gallery's row 3, col 4, a step below its raised
  // floor, and a flat bridge over its pit, level with that floor.
  plan.entities[0] = {48, 1, 4 * 1024 + 3 * 1024 + 512, 0, 2 * 1024 + 512, 0, 0xFFFF, 0};
  plan.entities[3] = {68, 1, 4 * 1024 + 6 * 1024 + 512, -1024, 1 * 1024 + 512, 0, 0xFFFF, 0};
  plan.soundDetails = 4;
  plan.sampleBytes = 2048;
  plan.sampleIndices = 4;
  plan.seed = 7;
  giveMeshes(plan);  // the rooms' meshes, textures and the statics' meshes
  return plan;
}

LevelPlan everyKindLevel() {
  LevelPlan plan = demoLevel();
  RoomPlan& hall = plan.rooms[0];
  // Past the end of the floor data, out of reach of the probes of her start:
  // those that meet it make a start unreadable.
  tile(hall, 2, 5).floorDataIndex = 0xFFF0;
  tile(hall, 5, 2).ceiling = -1;  // a crawlspace: 256 units high
  return plan;
}

LevelPlan farRoomsLevel() {
  LevelPlan plan = demoLevel();
  const struct {
    std::int32_t x, z;
  } corners[] = {{2147483647 - 3 * 1024 + 1, 0},
                 {0, -2147483647 - 1},
                 {-2147483647 - 1, 2147483647 - 3 * 1024 + 1}};
  for (const auto& corner : corners) {
    plan.rooms.push_back(walledRoom(0, 0, 3, 3, 0, -16));
    plan.rooms.back().x = corner.x;
    plan.rooms.back().z = corner.z;
  }
  return plan;
}

LevelPlan reachEdgeLevel() {
  LevelPlan plan = demoLevel();
  plan.rooms.push_back(walledRoom(0, 0, 3, 3, 0, -16));
  plan.rooms.back().x = 2147483647 - 99 - 1024;
  return plan;
}

LevelPlan heightEdgesLevel() {
  LevelPlan plan = demoLevel();
  plan.rooms.push_back(walledRoom(30, 0, 3, 4, -128, -128));
  plan.rooms.back().yTop = -32768;
  plan.rooms.push_back(walledRoom(40, 0, 3, 4, 127, 110));
  FloorDataPlan floorData;
  floorData.words = plan.floorDataWords;
  const std::uint16_t slope = floorData.add({floorSlope(4, 4)});
  tile(plan.rooms.back(), 2, 2).floorDataIndex = slope;
  tile(plan.rooms.back(), 2, 3).floorDataIndex = slope;
  plan.floorDataWords = floorData.words;
  return plan;
}

LevelPlan thinLevel() {
  LevelPlan plan = demoLevel();
  // Rooms of 3 x 100 tiles side by side east of the demo: 4,000 tiles long,
  // with no gap to leave out.
  for (int i = 0; i < 40; ++i) {
    plan.rooms.push_back(walledRoom(0, 0, 3, 100, 0, -16));
    plan.rooms.back().x = (20 + 100 * i) * 1024;
  }
  return plan;
}

LevelPlan hugeRoomsLevel() {
  LevelPlan plan = demoLevel();
  // A room of 0 x 65,535 sectors, and one of 1 x 1,024 real ones, the most
  // the reader takes.
  RoomPlan empty = walledRoom(0, 0, 1, 1, 0, -16);
  empty.zSectors = 0;
  empty.xSectors = 65535;
  empty.sectors.clear();
  RoomPlan wide = walledRoom(0, 2, 1, 1, 0, -16);
  wide.xSectors = 1024;
  wide.sectors.assign(1024, SectorPlan{0, -1, 255, 0, 255, -16});
  plan.rooms.push_back(empty);
  plan.rooms.push_back(wide);
  return plan;
}

LevelPlan tallRoomLevel() {
  LevelPlan plan = demoLevel();
  plan.rooms.push_back(walledRoom(20, 0, 300, 3, -12, -28));
  // Two rooms of 14 x 14 tiles, whose maps just fit a window 720 pixels high.
  plan.rooms.push_back(walledRoom(30, 0, 14, 14, 0, -16));
  plan.rooms.push_back(walledRoom(50, 0, 14, 14, 0, -16));
  return plan;
}

LevelPlan smallLevel() {
  LevelPlan plan = demoLevel();
  plan.rooms = rooms(6, shape(40, 30, 6, 2, 2, 5, 1, 2));
  plan.floorDataWords.clear();
  plan.staticMeshList.clear();  // opaque statics, as its rooms have
  plan.floorData = 120;
  plan.entities = entities(12, 4, 6);
  plan.sampleBytes = 8000;
  plan.seed = 11;
  return plan;
}

LevelPlan typicalLevel() {
  LevelPlan plan;
  plan.textileBytes = 8 * 65536;
  plan.rooms = rooms(100, shape(300, 250, 40, 4, 3, 8, 2, 3));
  plan.floorData = 12000;
  plan.meshData = 60000;
  plan.meshPointers = 600;
  plan.animations = 600;
  plan.stateChanges = 600;
  plan.animDispatches = 500;
  plan.animCommands = 2500;
  plan.meshTrees = 2500;
  plan.frames = 200000;
  plan.models = 200;
  plan.staticMeshes = 200;
  plan.objectTextures = 1200;
  plan.spriteTextures = 800;
  plan.spriteSequences = 200;
  plan.cameras = 10;
  plan.soundSources = 150;
  plan.boxes = 2000;
  plan.overlaps = 4000;
  plan.animatedTextures = 150;
  plan.entities = entities(150, 30, 100);
  plan.cinematicFrames = 0;
  plan.demoDataBytes = 0;
  plan.soundDetails = 150;
  plan.sampleBytes = 1024 * 1024;
  plan.sampleIndices = 200;
  plan.seed = 3;
  return plan;
}

LevelPlan largestLevel() {
  LevelPlan plan;
  plan.textileBytes = 16 * 65536;
  plan.rooms = rooms(150, shape(2000, 3000, 1250, 50, 10, 32, 10, 50));
  plan.floorData = 18001;
  plan.meshData = 65000;
  plan.meshPointers = 750;
  plan.animations = 750;
  plan.stateChanges = 750;
  plan.animDispatches = 650;
  plan.animCommands = 3000;
  plan.meshTrees = 3000;
  plan.frames = 203000;
  plan.models = 250;
  plan.staticMeshes = 250;
  plan.objectTextures = 1500;
  plan.spriteTextures = 1000;
  plan.spriteSequences = 250;
  plan.cameras = 15;
  plan.soundSources = 200;
  plan.boxes = 2500;
  plan.overlaps = 4500;
  plan.animatedTextures = 200;
  plan.entities = entities(200, 120, 150);
  plan.entities[4].typeId = 0;  // a second type-0 entity, below Lara's
  plan.cinematicFrames = 90;
  plan.demoDataBytes = 16000;
  plan.soundDetails = 200;
  plan.sampleBytes = 2 * 1024 * 1024;
  plan.sampleIndices = 255;
  plan.seed = 5;
  return plan;
}

LevelPlan chainLevel() {
  LevelPlan plan = largestLevel();
  // 18,000 words of kill entries, none flagged as the last.
  plan.floorDataWords.assign(18000, 5);
  plan.floorDataWords[0] = 0;
  std::uint32_t next = 0;
  for (RoomPlan& room : plan.rooms) {
    room.sectors.assign(std::size_t{room.zSectors} * room.xSectors, SectorPlan{});
    for (SectorPlan& sector : room.sectors) {
      sector.floor = 0;
      sector.ceiling = -16;
      sector.floorDataIndex = static_cast<std::uint16_t>(1 + next++ % 17000);
    }
  }
  return plan;
}

LevelPlan soundChainLevel() {
  LevelPlan plan = chainLevel();
  for (std::size_t i = 1; i < plan.floorDataWords.size(); ++i) plan.floorDataWords[i] = 0x8005;
  return plan;
}

// The largest level's 150 rooms of 32 x 32 tiles, all at one place, every
// sector a floor at 0 under a ceiling 16 clicks up, for the hostile shapes
// below and their sound counterparts.
namespace {
LevelPlan stackedRoomsLevel() {
  LevelPlan plan = largestLevel();
  plan.floorData = 0;
  for (RoomPlan& room : plan.rooms) {
    room.x = 0;
    room.z = 0;
    room.sectors.assign(std::size_t{room.zSectors} * room.xSectors,
                        SectorPlan{0, -1, 255, 0, 255, -16});
  }
  return plan;
}
}  // namespace

LevelPlan capacityLevel() {
  LevelPlan plan = largestLevel();
  FloorDataPlan floorData;
  const std::size_t count = plan.rooms.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoomPlan& room = plan.rooms[i];
    const RoomPlan walled = walledRoom(static_cast<std::int32_t>(i % 10) * 32,
                                       static_cast<std::int32_t>(i / 10) * 32, 32, 32, 0, -16);
    room.x = walled.x;
    room.z = walled.z;
    room.sectors = walled.sectors;
    room.flags = 0;
    room.alternateRoom = -1;
    tile(room, 1, 16).floorDataIndex = floorData.add({doorway(static_cast<int>((i + 1) % count))});
  }
  plan.floorDataWords = floorData.words;
  return plan;
}

LevelPlan walkableLevel() {
  LevelPlan plan = demoLevel();
  plan.rooms.clear();
  plan.entities.clear();
  // One sector's floor data a doorway on to the next room, so that no room is
  // closed; the sector is walkable still.
  FloorDataPlan floorData;
  for (std::size_t i = 0; i < 150; ++i) {
    RoomPlan room;
    room.x = static_cast<std::int32_t>(i % 10) * 32 * 1024;
    room.z = static_cast<std::int32_t>(i / 10) * 32 * 1024;
    room.yTop = -4096;
    room.zSectors = 32;
    room.xSectors = 32;
    room.sectors.assign(1024, SectorPlan{0, -1, 255, 0, 255, -16});
    room.flags = 0;
    room.alternateRoom = -1;
    tile(room, 1, 16).floorDataIndex = floorData.add({doorway(static_cast<int>((i + 1) % 150))});
    // Plants, which Lara walks through, on tiles 20 apart.
    for (std::int32_t k = 0; k < 50; ++k) {
      StaticPlan plant;
      plant.x = room.x + 1024 * ((k * 20) % 32) + 512;
      plant.z = room.z + 1024 * ((k * 20) / 32) + 512;
      plant.intensity = 0x1000;
      plant.meshId = 11;
      room.staticList.push_back(plant);
    }
    plan.rooms.push_back(room);
  }
  for (std::size_t i = 0; i < 200; ++i) {
    const std::size_t room = i % 150;
    EntityPlan item =
        itemAt(static_cast<std::uint16_t>(i == 0 ? 0 : 1 + i % 190), static_cast<int>(3 + i % 26),
               static_cast<int>(5 + i % 21), 0, 0, 0, static_cast<std::uint16_t>(room));
    item.x += plan.rooms[room].x;
    item.z += plan.rooms[room].z;
    plan.entities.push_back(item);
  }
  plan.floorDataWords = floorData.words;
  return plan;
}

// Every sector of each room is a doorway into the next room but the last:
// 149 deep (hostile), or straight into the last room (sound).
LevelPlan doorwayChainLevel(bool deep) {
  LevelPlan plan = stackedRoomsLevel();
  FloorDataPlan floorData;
  const int last = static_cast<int>(plan.rooms.size()) - 1;
  for (int i = 0; i < last; ++i) {
    const std::uint16_t index = floorData.add({doorway(deep ? i + 1 : last)});
    for (SectorPlan& sector : plan.rooms[static_cast<std::size_t>(i)].sectors)
      sector.floorDataIndex = index;
  }
  plan.floorDataWords = floorData.words;
  return plan;
}

// Every sector of each room opens into the room below and the one above
// (hostile), or neither (sound).
LevelPlan pitStackLevel(bool deep) {
  LevelPlan plan = stackedRoomsLevel();
  plan.floorData = 1;
  if (!deep) return plan;
  const std::size_t count = plan.rooms.size();
  for (std::size_t i = 0; i < count; ++i) {
    for (SectorPlan& sector : plan.rooms[i].sectors) {
      if (i + 1 < count) sector.roomBelow = static_cast<std::uint8_t>(i + 1);
      if (i > 0) sector.roomAbove = static_cast<std::uint8_t>(i - 1);
    }
  }
  return plan;
}

// Every sector points into a run of 6,000 trigger entries, each listing an
// item; none is flagged as the last (hostile), or each is (sound), so a
// sector's chain runs on into the entries of the next ones.
LevelPlan triggerChainLevel(bool overlapping) {
  LevelPlan plan = largestLevel();
  constexpr int kEntries = 6000;
  plan.floorDataWords.assign(1, 0);
  for (int i = 0; i < kEntries; ++i) {
    plan.floorDataWords.push_back(overlapping ? 0x0004 : 0x8004);
    plan.floorDataWords.push_back(0x3E00);
    plan.floorDataWords.push_back(static_cast<std::uint16_t>(0x8000 | action(0, i % 200)));
  }
  std::uint32_t next = 0;
  for (RoomPlan& room : plan.rooms) {
    room.sectors.assign(std::size_t{room.zSectors} * room.xSectors, SectorPlan{});
    for (SectorPlan& sector : room.sectors) {
      sector.floor = 0;
      sector.ceiling = -16;
      sector.floorDataIndex = static_cast<std::uint16_t>(1 + 3 * (next++ % kEntries));
    }
  }
  return plan;
}

}  // namespace startset::testing
