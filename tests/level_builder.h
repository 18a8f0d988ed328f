// Builds synthetic version-32 level files for tests, the demo and benchmarks.
// It writes the format by hand, field after field, without the product's own
// layout code, so that it also serves as a readable description of the format
// and catches a reader and writer that are wrong in the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace startset::testing {

// One 8-byte sector. Heights are in clicks of 256 units; -127 marks a wall.
struct SectorPlan {
  std::uint16_t floorDataIndex = 0;  // 0: no floor data
  std::int16_t box = -1;
  std::uint8_t roomBelow = 255;  // room index from 0; 255 for none
  std::int8_t floor = -127;
  std::uint8_t roomAbove = 255;
  std::int8_t ceiling = -127;
};

// One 18-byte room static.
struct StaticPlan {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  std::uint16_t rotation = 0;
  std::uint16_t intensity = 0;
  std::uint16_t meshId = 0;
};

// One 32-byte entry of the static-mesh table; boxes as min x, max x, min y,
// max y, min z, max z.
struct StaticMeshPlan {
  std::uint32_t id = 0;
  std::uint16_t firstMesh = 0;
  std::int16_t visibility[6] = {};
  std::int16_t collision[6] = {};
  std::uint16_t flags = 0;
};

// A room vertex: x and z relative to the room's origin, y in the world;
// lighting 0 is full light, 8191 darkest.
struct VertexPlan {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t z = 0;
  std::uint16_t lighting = 0;
};

// A rectangle (four corners) or a triangle (the first three) and its object
// texture, or its palette colour in a mesh's coloured faces.
struct FacePlan {
  std::uint16_t corners[4] = {};
  std::uint16_t texture = 0;
};

// A 32-byte portal: the room it looks into, its normal (into the room that
// holds it) and its four corners relative to that room's origin.
struct PortalPlan {
  std::uint16_t room = 0;
  std::int16_t normal[3] = {};
  std::int16_t corners[4][3] = {};
};

struct RoomPlan {
  std::int32_t x = 0;
  std::int32_t z = 0;
  std::int32_t yBottom = 0;
  std::int32_t yTop = -1024;
  std::uint16_t vertices = 0;
  std::uint16_t rectangles = 0;
  std::uint16_t triangles = 0;
  std::uint16_t sprites = 0;
  std::uint16_t portals = 0;
  // Real geometry and portals, written in place of opaque ones when the
  // counts above match them; a count set apart from them gives opaque ones.
  std::vector<VertexPlan> vertexList;
  std::vector<FacePlan> rectangleList;
  std::vector<FacePlan> triangleList;
  std::vector<PortalPlan> portalList;
  std::uint16_t zSectors = 1;
  std::uint16_t xSectors = 1;
  // The sector table in file order, where z is the inner index: sector
  // (zi, xi) is element zi + xi * zSectors. Empty: opaque bytes instead.
  std::vector<SectorPlan> sectors;
  std::uint16_t lights = 0;
  std::uint16_t statics = 0;
  // Real statics, written in place of `statics` opaque ones when not empty.
  std::vector<StaticPlan> staticList;
  // The room it flips with (an index from 0, -1 for none) and its flags (bit 0:
  // water); opaque bytes when not given.
  std::optional<std::int16_t> alternateRoom;
  std::optional<std::uint16_t> flags;
  // The stored word count; by default the one the geometry counts give.
  std::optional<std::uint32_t> storedDataWords;
};

struct EntityPlan {
  std::uint16_t typeId = 0;
  std::uint16_t room = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  std::uint16_t angle = 0;
  std::uint16_t intensity = 0;
  std::uint16_t flags = 0;
};

// A 20-byte object texture: draw type, textile page, four corners (u, v),
// each the pixel in the high byte.
struct ObjectTexturePlan {
  std::uint16_t drawType = 0;
  std::uint16_t page = 0;
  std::uint16_t u[4] = {};
  std::uint16_t v[4] = {};
};

struct LevelPlan {
  bool tub = false;  // the palette stands after the sprite sequences, not after the light map
  std::uint16_t version = 32;
  std::uint32_t textileBytes = 0;  // 65,536 per textile page
  // Real textile pages, 65,536 palette indexes each: written as the game reads
  // a header (a 32-bit version, a 32-bit page count, the pages) in place of
  // `textileBytes` opaque ones, so that both readings of the header agree.
  std::vector<std::uint8_t> textilePages;
  // Real palette (768 bytes of 6-bit colour parts) and object textures, mesh
  // data words and mesh pointers, each in place of the opaque ones when not
  // empty.
  std::vector<std::uint8_t> paletteBytes;
  std::vector<ObjectTexturePlan> objectTextureList;
  std::vector<std::uint16_t> meshDataWords;
  std::vector<std::uint32_t> meshPointerList;
  std::vector<RoomPlan> rooms;
  // The floor-data words; when empty, `floorData` opaque words instead.
  std::vector<std::uint16_t> floorDataWords;
  std::uint32_t floorData = 0;  // element counts of the level's chunks
  std::uint32_t meshData = 0;
  std::uint32_t meshPointers = 0;
  std::uint32_t animations = 0;
  std::uint32_t stateChanges = 0;
  std::uint32_t animDispatches = 0;
  std::uint32_t animCommands = 0;
  std::uint32_t meshTrees = 0;
  std::uint32_t frames = 0;
  std::uint32_t models = 0;
  std::uint32_t staticMeshes = 0;
  // Real entries, written in place of `staticMeshes` opaque ones when not empty.
  std::vector<StaticMeshPlan> staticMeshList;
  std::uint32_t objectTextures = 0;
  std::uint32_t spriteTextures = 0;
  std::uint32_t spriteSequences = 0;
  std::uint32_t cameras = 0;
  std::uint32_t soundSources = 0;
  std::uint32_t boxes = 0;
  std::uint32_t overlaps = 0;
  std::uint32_t animatedTextures = 0;
  std::vector<EntityPlan> entities;
  std::uint16_t cinematicFrames = 0;
  std::uint16_t demoDataBytes = 0;
  std::uint32_t soundDetails = 0;
  std::uint32_t sampleBytes = 0;
  std::uint32_t sampleIndices = 0;
  // Values stored in place of the true ones, to make damaged files; the
  // bytes that follow are still those of the true count.
  std::optional<std::uint32_t> storedTextileBytes;
  std::optional<std::uint32_t> storedSampleBytes;
  std::optional<std::uint16_t> storedRoomCount;
  std::optional<std::int32_t> storedEntityCount;
  std::string trailing;    // bytes after the last chunk
  std::uint32_t seed = 1;  // varies the opaque bytes
};

struct BuiltLevel {
  std::string bytes;
  // Where each field begins, in file order, named like "room 2 vertices".
  struct Mark {
    std::string field;
    std::size_t offset;
  };
  std::vector<Mark> marks;

  std::size_t offsetOf(const std::string& field) const;  // throws when absent
};

BuiltLevel buildLevel(const LevelPlan& plan);

// The sector at z index `zi` and x index `xi` (from 0) of a room whose
// sector table has been filled in.
SectorPlan& sectorOf(RoomPlan& room, int zi, int xi);

// The number of 16-bit words from a room's vertex count to the end of its sprites.
std::uint32_t dataWordsFor(const RoomPlan& room);

// Levels of typical shapes: a small demo with real geometry (walls, floors
// at several heights, doorways, slopes, a water room, an opening into a room
// below, a kill tile, triggers, a static with collision, a movable block, a
// bridge, a flip and a closed room), a small level of under 100 KB, a
// typical level of about 3 MB, and one that fills every capacity.
LevelPlan demoLevel();
LevelPlan smallLevel();
// The largest level with every sector's floor data in one 18,000-word chain
// of kill entries that never ends (hostile), and the same with each entry
// ending its chain (sound): a walk's cost shows between the two.
LevelPlan chainLevel();
LevelPlan soundChainLevel();
// The largest level's counts with sound rooms: 150 rooms of 32 x 32 tiles
// side by side, dry, walled, each with a doorway on to the next; most tiles
// a start may use.
LevelPlan capacityLevel();
// 150 rooms of 32 x 32 tiles side by side, every sector an open floor, 50
// statics a room and 200 items: the most tiles a level holds, each walkable.
LevelPlan walkableLevel();
// The largest level's rooms all at one place, 32 x 32 sectors each: every
// sector a doorway into the next room, 149 deep, or into the last room
// (sound); every sector open into the room below and above, 150 deep, or
// closed (sound).
LevelPlan doorwayChainLevel(bool deep);
LevelPlan pitStackLevel(bool deep);
// The largest level with every sector pointing into 6,000 trigger entries
// that each list an item: none flagged as the last, so the chains overlap
// (hostile), or each flagged (sound).
LevelPlan triggerChainLevel(bool overlapping);
LevelPlan typicalLevel();
LevelPlan largestLevel();
// The demo with what it lacks for a page that shows every paint and verdict:
// a tile whose floor data lies past the end, and a low ceiling.
LevelPlan everyKindLevel();
// Hostile shapes for the bounds of the plan and the room map, each the demo
// and more: rooms at the far ends of the world (far), 40 rooms in one row
// 4,000 tiles long (thin), a room of 0 x 65,535 tiles and one of 1 x 1,024
// (huge).
LevelPlan farRoomsLevel();
LevelPlan thinLevel();
LevelPlan hugeRoomsLevel();
// The demo level with a seventh room, 3 x 3 tiles, whose middle tile starts
// 100 units short of x 2^31: the console reaches no point of it.
LevelPlan reachEdgeLevel();
// The demo level with two more rooms, 3 x 4 tiles: one whose floor is at
// the top of the 16-bit heights, y -32768; one at the bottom, y 32512, its
// middle tiles sloping by four clicks along x and z, to y 34558.
LevelPlan heightEdgesLevel();
// The demo level with a room 300 tiles long from south to north and 3 wide,
// its floor 12 clicks up, and two rooms of 14 x 14 tiles.
LevelPlan tallRoomLevel();

}  // namespace startset::testing
