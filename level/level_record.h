// The in-memory image of one level file: one fixed-capacity record with a
// field for every chunk and a count beside every counted chunk. The two chunks
// without a fixed bound, textiles and samples, live in heap blocks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace startset {

static_assert(std::endian::native == std::endian::little,
              "level files are little-endian and are copied into the record as they are");

// An opaque element of a chunk: its bytes, never looked inside.
template <std::size_t N>
struct Bytes {
  std::uint8_t bytes[N];
};

// The field of type T that starts at `bytes` inside an opaque element: the
// record holds the file's little-endian bytes as they are.
template <typename T>
T fieldAt(const std::uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

struct RoomInfo {
  std::int32_t x;
  std::int32_t z;
  std::int32_t yBottom;
  std::int32_t yTop;
};
static_assert(sizeof(RoomInfo) == 16);

#pragma pack(push, 1)
struct Entity {
  std::uint16_t typeId;  // 0 marks Lara
  std::uint16_t room;    // counted from 0
  std::int32_t x;
  std::int32_t y;
  std::int32_t z;
  std::uint16_t angle;
  std::uint16_t intensity;
  std::uint16_t flags;
};
#pragma pack(pop)
static_assert(sizeof(Entity) == 22);

struct Room {
  RoomInfo info;
  std::uint32_t dataWords;  // words from vertexCount to the end of sprites
  std::uint16_t vertexCount;
  Bytes<8> vertices[2000];
  std::uint16_t rectangleCount;
  Bytes<10> rectangles[3000];
  std::uint16_t triangleCount;
  Bytes<8> triangles[1250];
  std::uint16_t spriteCount;
  Bytes<4> sprites[50];
  std::uint16_t portalCount;
  Bytes<32> portals[10];
  std::uint16_t zSectors;
  std::uint16_t xSectors;
  Bytes<8> sectors[1024];  // zSectors × xSectors of them
  Bytes<2> ambient;
  std::uint16_t lightCount;
  Bytes<18> lights[10];
  std::uint16_t roomStaticCount;
  Bytes<18> roomStatics[50];
  Bytes<2> alternateRoom;
  Bytes<2> roomFlags;
};

struct Level {
  std::uint16_t version;  // 32 in a level that was read
  std::int32_t textileBytes;
  std::uint8_t* textiles;  // owned heap block of textileBytes bytes
  Bytes<6> headerTail;
  std::uint16_t roomCount;
  Room rooms[150];
  std::uint32_t floorDataCount;
  Bytes<2> floorData[18001];
  std::uint32_t meshDataCount;
  Bytes<2> meshData[65000];
  std::uint32_t meshPointerCount;
  Bytes<4> meshPointers[750];
  std::uint32_t animationCount;
  Bytes<32> animations[750];
  std::uint32_t stateChangeCount;
  Bytes<6> stateChanges[750];
  std::uint32_t animDispatchCount;
  Bytes<8> animDispatches[650];
  std::uint32_t animCommandCount;
  Bytes<2> animCommands[3000];
  std::uint32_t meshTreeCount;
  Bytes<4> meshTrees[3000];
  std::uint32_t frameCount;
  Bytes<2> frames[203000];
  std::uint32_t modelCount;
  Bytes<18> models[250];
  std::uint32_t staticMeshCount;
  Bytes<32> staticMeshes[250];
  std::uint32_t objectTextureCount;
  Bytes<20> objectTextures[1500];
  std::uint32_t spriteTextureCount;
  Bytes<16> spriteTextures[1000];
  std::uint32_t spriteSequenceCount;
  Bytes<8> spriteSequences[250];
  std::uint32_t cameraCount;
  Bytes<16> cameras[15];
  std::uint32_t soundSourceCount;
  Bytes<16> soundSources[200];
  std::uint32_t boxCount;  // also the number of zones
  Bytes<20> boxes[2500];
  std::uint32_t overlapCount;
  Bytes<2> overlaps[4500];
  Bytes<12> zones[2500];
  std::uint32_t animatedTextureCount;
  Bytes<2> animatedTextures[200];
  std::int32_t entityCount;
  Entity entities[200];
  Bytes<8192> lightMap;
  Bytes<768> palette;  // one field for both layouts; only its place in the file differs
  std::uint16_t cinematicFrameCount;
  Bytes<16> cinematicFrames[90];
  std::uint16_t demoDataCount;  // bytes
  Bytes<1> demoData[16000];
  Bytes<512> soundMap;
  std::uint32_t soundDetailCount;
  Bytes<8> soundDetails[200];
  std::uint32_t sampleBytes;
  std::uint8_t* samples;  // owned heap block of sampleBytes bytes
  std::uint32_t sampleIndexCount;
  Bytes<4> sampleIndices[255];
};

// Releases the record and its two heap blocks.
struct LevelDeleter {
  void operator()(Level* level) const;
};
using LevelPtr = std::unique_ptr<Level, LevelDeleter>;

// A new record, all zero, on ordinary pages until clearLevelFor chooses. Raises EOutOfMemory when
// the heap cannot supply it.
LevelPtr newLevel();

// Chooses the pages that will back the record as a level file of
// `fileBytes` bytes fills it (UINT64_MAX when its length is not known), on a
// record that clearLevel cleared; the record is left cleared.
void clearLevelFor(Level& level, std::uint64_t fileBytes);

// Sets every byte of the record to zero, releasing its heap blocks first.
void clearLevel(Level& level);

}  // namespace startset
