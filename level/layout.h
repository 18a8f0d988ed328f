// The byte layout of a level file, written down once. describeLevel walks the
// file's fields in file order; the reader, the writer and the capacity check
// each supply an `Io` that moves or inspects the bytes, so none of them can
// drift from the others.
//
// An Io provides:
//   version(value)                    the version field, which must be 32
//   field(value)                      the bytes of one fixed-size field
//   counted(chunk, room, count, array) a count field, then that many elements
//   elements(chunk, room, array, n)   n elements whose count came earlier
//   heapBlock(chunk, length, block)   a 32-bit byte length, then the block
//   limit(chunk, room, count, cap)    refuses a count beyond a capacity
// Counted chunks check their count against the array's capacity before any
// element moves. A refusal is thrown as WrongVersion or CapacityExcess and
// caught where the walk began.
#pragma once

#include <cstdint>
#include <iterator>

#include "level/level.h"

namespace startset {

// The file begins with a 2-byte version, which must be 32; the reader tests it
// before anything else is read.
constexpr std::uint16_t kLevelVersion = 32;

// Thrown by an Io for a version field other than kLevelVersion.
struct WrongVersion {
  std::uint16_t found = 0;
};

// The number of 16-bit words from vertexCount to the end of sprites.
std::uint32_t dataWordsOf(const Room& room);

// The number of elements a count stands for: a negative count has none.
template <class Count>
std::int64_t elementsOf(Count count) {
  return count < 0 ? 0 : static_cast<std::int64_t>(count);
}

// Checks shared by every Io.
struct LayoutChecks {
  static void expectVersion(std::uint16_t value) {
    if (value != kLevelVersion) throw WrongVersion{value};
  }

  static void limit(const char* chunk, unsigned room, std::int64_t count, std::int64_t capacity) {
    if (count > capacity) throw CapacityExcess{chunk, room, count, capacity};
  }
};

// The common part of an Io that moves bytes: fields and arrays go through
// Mover::move(pointer, size) as whole runs of bytes.
template <class Mover>
class ByteMover : public LayoutChecks {
 public:
  void version(std::uint16_t& value) {
    field(value);
    expectVersion(value);
  }

  template <class T>
  void field(T& value) {
    mover().move(&value, sizeof value);
  }

  template <class Count, class T, std::size_t N>
  void counted(const char* chunk, unsigned room, Count& count, T (&array)[N]) {
    field(count);
    elements(chunk, room, array, elementsOf(count));
  }

  template <class T, std::size_t N>
  void elements(const char* chunk, unsigned room, T (&array)[N], std::int64_t count) {
    limit(chunk, room, count, N);
    mover().move(array, static_cast<std::size_t>(count) * sizeof(T));
  }

 private:
  Mover& mover() { return static_cast<Mover&>(*this); }
};

template <class Io>
void describeRoom(Io& io, Room& room, unsigned number) {
  io.field(room.info);
  io.field(room.dataWords);
  io.counted("vertices", number, room.vertexCount, room.vertices);
  io.counted("rectangles", number, room.rectangleCount, room.rectangles);
  io.counted("triangles", number, room.triangleCount, room.triangles);
  io.counted("sprites", number, room.spriteCount, room.sprites);
  io.counted("portals", number, room.portalCount, room.portals);
  io.field(room.zSectors);
  io.field(room.xSectors);
  io.elements("sectors", number, room.sectors,
              std::int64_t{room.zSectors} * std::int64_t{room.xSectors});
  io.field(room.ambient);
  io.counted("lights", number, room.lightCount, room.lights);
  io.counted("static meshes", number, room.roomStaticCount, room.roomStatics);
  io.field(room.alternateRoom);
  io.field(room.roomFlags);
}

template <class Io>
void describeLevel(Io& io, Level& level, Layout layout) {
  io.version(level.version);
  io.heapBlock("textile bytes", level.textileBytes, level.textiles);
  io.field(level.headerTail);
  io.field(level.roomCount);
  io.limit("rooms", 0, level.roomCount, std::size(level.rooms));
  for (unsigned i = 0; i < level.roomCount; ++i) describeRoom(io, level.rooms[i], i + 1);
  io.counted("floor data words", 0, level.floorDataCount, level.floorData);
  io.counted("mesh data words", 0, level.meshDataCount, level.meshData);
  io.counted("mesh pointers", 0, level.meshPointerCount, level.meshPointers);
  io.counted("animations", 0, level.animationCount, level.animations);
  io.counted("state changes", 0, level.stateChangeCount, level.stateChanges);
  io.counted("animation dispatches", 0, level.animDispatchCount, level.animDispatches);
  io.counted("animation commands", 0, level.animCommandCount, level.animCommands);
  io.counted("mesh trees", 0, level.meshTreeCount, level.meshTrees);
  io.counted("frame words", 0, level.frameCount, level.frames);
  io.counted("models", 0, level.modelCount, level.models);
  io.counted("static meshes", 0, level.staticMeshCount, level.staticMeshes);
  io.counted("object textures", 0, level.objectTextureCount, level.objectTextures);
  io.counted("sprite textures", 0, level.spriteTextureCount, level.spriteTextures);
  io.counted("sprite sequences", 0, level.spriteSequenceCount, level.spriteSequences);
  if (layout == Layout::kTub) io.field(level.palette);
  io.counted("cameras", 0, level.cameraCount, level.cameras);
  io.counted("sound sources", 0, level.soundSourceCount, level.soundSources);
  io.counted("boxes", 0, level.boxCount, level.boxes);
  io.counted("overlaps", 0, level.overlapCount, level.overlaps);
  io.elements("zones", 0, level.zones, level.boxCount);  // one per box
  io.counted("animated textures", 0, level.animatedTextureCount, level.animatedTextures);
  io.counted("entities", 0, level.entityCount, level.entities);
  io.field(level.lightMap);
  if (layout == Layout::kStandard) io.field(level.palette);
  io.counted("cinematic frames", 0, level.cinematicFrameCount, level.cinematicFrames);
  io.counted("demo data bytes", 0, level.demoDataCount, level.demoData);
  io.field(level.soundMap);
  io.counted("sound details", 0, level.soundDetailCount, level.soundDetails);
  io.heapBlock("sample bytes", level.sampleBytes, level.samples);
  io.counted("sample indices", 0, level.sampleIndexCount, level.sampleIndices);
}

}  // namespace startset
