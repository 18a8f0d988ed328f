// What a room looks like: its mesh (vertices with their lighting, textured
// rectangles and triangles), the level's object textures, textile pages and
// palette, and the faces of a static's mesh, read from the record as the
// game's renderer reads them. Every count and index is checked against the
// arrays it points into: a damaged one is reported, never followed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "level/level.h"

namespace startset {

enum class MeshDamageCode {
  kNone,
  kCountPastCapacity,    // a: the stored count, b: the most the record holds
  kVertexPastEnd,        // a: the vertex a face names, b: the vertices there are
  kTexturePastEnd,       // a: the object texture a face names, b: the textures there are
  kPagePastEnd,          // a: the textile page a texture names, b: the pages there are
  kPagesNotAsGameReads,  // a: the stored textile byte count, whose pages the game reads otherwise
  kMeshPastTable,        // a: the mesh a static names, b: the mesh pointers there are
  kMeshPastData          // a: the mesh-data word needed, b: the words there are
};

// The first fault met while reading; the rest of what was read is sound.
struct MeshDamage {
  MeshDamageCode code = MeshDamageCode::kNone;
  std::int64_t a = 0;
  std::int64_t b = 0;
  bool empty() const { return code == MeshDamageCode::kNone; }
};

// A room vertex: x and z relative to the room's origin, y in the world.
// Lighting 0 is full light, 8191 darkest.
struct RoomVertex {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t z = 0;
  std::uint16_t lighting = 0;
};

constexpr std::uint16_t kMaxLighting = 0x1FFF;

// A rectangle (4 corners) or triangle (3). `texture` is an object texture's
// index when `textured`, else a palette index (the flat colours of meshes).
struct MeshFace {
  std::uint16_t corners[4] = {};
  int cornerCount = 4;
  bool textured = true;
  std::uint16_t texture = 0;
};

struct RoomMesh {
  std::vector<RoomVertex> vertices;
  std::vector<MeshFace>
      faces;  // rectangles first, then triangles; a face naming a vertex past the end is left out
  MeshDamage damage;
};

RoomMesh roomMesh(const Room& room);

// An object texture: the draw type (0 opaque, 1 with palette index 0 see-through),
// its textile page and four corners in 1/65536 of the page, whose high byte is the pixel.
struct ObjectTexture {
  std::uint16_t drawType = 0;
  std::uint16_t page = 0;
  std::uint16_t u[4] = {};
  std::uint16_t v[4] = {};
};

// The stored count, no more than the record holds.
int objectTextureCount(const Level& level);
std::optional<ObjectTexture> objectTexture(const Level& level, int index);

// The textile pages the game reads: pages of 256 × 256 palette indexes. The
// game reads the header as a 32-bit version and a 32-bit page count at offset
// 4; the record holds the same bytes as a 16-bit version and a byte count at
// offset 2. The two agree only when the byte count is a whole number of pages
// and the first two textile bytes are zero; otherwise no page is taken.
struct TextilePages {
  int count = 0;
  MeshDamage damage;
};
TextilePages textilePages(const Level& level);

constexpr int kTextileSide = 256;

// The palette index at pixel (`x`, `y`) of page `page`, which must be below
// textilePages(level).count, x and y below kTextileSide. The last two bytes
// of the last page stand in the header's tail.
std::uint8_t textilePixel(const Level& level, int page, int x, int y);

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

// The palette's colour `index`: its 6-bit parts scaled to 8 bits.
Rgb paletteColour(const Level& level, std::uint8_t index);

// The mesh of a static, `mesh` being the static-mesh table's first mesh: a
// mesh pointer to its place in the mesh data, and there its vertices
// (relative to the static's position before its rotation) and its faces.
struct MeshVertex {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t z = 0;
};
struct StaticGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<MeshFace> faces;  // textured rectangles, textured triangles, coloured ones
  MeshDamage damage;
};
StaticGeometry staticGeometry(const Level& level, std::uint16_t mesh);

}  // namespace startset
