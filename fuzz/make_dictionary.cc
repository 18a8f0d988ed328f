// Writes the fuzzer's dictionary: make_dictionary <file>. Every capacity of
// the record and one past it, and the counts at the edges of their types, as
// the little-endian 16- and 32-bit strings a level file holds them in.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <type_traits>

#include "level/trunit.h"

namespace {

using startset::Level;
using startset::Room;

template <class Array>
constexpr std::uint32_t capacity() {
  return static_cast<std::uint32_t>(std::extent_v<Array>);
}

std::string littleEndian(std::uint32_t value, int bytes) {
  std::string text = "\"";
  for (int i = 0; i < bytes; ++i) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", (value >> (8 * i)) & 0xFFu);
    text += escaped;
  }
  return text + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_dictionary <file>\n");
    return 2;
  }
  const std::uint32_t capacities[] = {
      capacity<decltype(Level::rooms)>(),           capacity<decltype(Room::vertices)>(),
      capacity<decltype(Room::rectangles)>(),       capacity<decltype(Room::triangles)>(),
      capacity<decltype(Room::sprites)>(),          capacity<decltype(Room::portals)>(),
      capacity<decltype(Room::sectors)>(),          32,  // sectors per side of a square room
      capacity<decltype(Room::lights)>(),           capacity<decltype(Room::roomStatics)>(),
      capacity<decltype(Level::floorData)>(),       capacity<decltype(Level::meshData)>(),
      capacity<decltype(Level::meshPointers)>(),    capacity<decltype(Level::animations)>(),
      capacity<decltype(Level::stateChanges)>(),    capacity<decltype(Level::animDispatches)>(),
      capacity<decltype(Level::animCommands)>(),    capacity<decltype(Level::meshTrees)>(),
      capacity<decltype(Level::frames)>(),          capacity<decltype(Level::models)>(),
      capacity<decltype(Level::staticMeshes)>(),    capacity<decltype(Level::objectTextures)>(),
      capacity<decltype(Level::spriteTextures)>(),  capacity<decltype(Level::spriteSequences)>(),
      capacity<decltype(Level::cameras)>(),         capacity<decltype(Level::soundSources)>(),
      capacity<decltype(Level::boxes)>(),           capacity<decltype(Level::overlaps)>(),
      capacity<decltype(Level::animatedTextures)>(), capacity<decltype(Level::entities)>(),
      capacity<decltype(Level::cinematicFrames)>(), capacity<decltype(Level::demoData)>(),
      capacity<decltype(Level::soundDetails)>(),    capacity<decltype(Level::sampleIndices)>(),
  };
  std::set<std::string> entries;
  const auto add = [&](std::uint32_t value) {
    if (value <= 0xFFFF) entries.insert(littleEndian(value, 2));
    entries.insert(littleEndian(value, 4));
  };
  for (const std::uint32_t value : capacities) {
    add(value);
    add(value + 1);
  }
  for (const std::uint32_t value : {0u, 32u, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) add(value);

  std::ofstream out(argv[1]);
  for (const std::string& entry : entries) out << entry << "\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_dictionary: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
