// Room statics and the level's static-mesh table, and whether a static stands
// in Lara's way at a point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/damage.h"
#include "level/level.h"

namespace startset {

// One 18-byte room static as the file stores it.
struct RoomStatic {
  std::int32_t x = 0;  // world
  std::int32_t y = 0;
  std::int32_t z = 0;
  std::uint16_t rotation = 0;  // 0x4000 a quarter turn
  std::uint16_t intensity = 0;
  std::uint16_t meshId = 0;
};

// A box relative to a static's position before its rotation.
struct MeshBox {
  std::int16_t minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
};

// Static-mesh flags as TRX reads them (libtrx level reading of static
// objects): bit 0 set means the mesh is not collidable, bit 1 that it is
// visible.
constexpr std::uint16_t kStaticNotCollidable = 0x0001;
constexpr std::uint16_t kStaticVisible = 0x0002;

// One 32-byte entry of the static-mesh table.
struct StaticMesh {
  std::uint32_t id = 0;
  std::uint16_t firstMesh = 0;
  MeshBox visibility;
  MeshBox collision;
  std::uint16_t flags = 0;

  bool collidable() const { return (flags & kStaticNotCollidable) == 0; }
};

// The room's statics that its table holds: the stored count, no more than the
// record's capacity.
int roomStaticCount(const Room& room);
std::vector<RoomStatic> roomStatics(const Room& room);

// The table's entry for mesh `id`, or none. The game files each entry under
// its id, so of two entries with one id the later one counts.
std::optional<StaticMesh> staticMeshById(const Level& level, std::uint32_t id);

// A room static with its mesh looked up: none when the table lacks it.
struct PlacedStatic {
  RoomStatic placed;
  std::optional<StaticMesh> mesh;

  // Only a static whose mesh the table has, with a collision box, can stand
  // in her way or beside her; the rest, plants and the like, never do.
  bool canBlock() const { return mesh && mesh->collidable(); }
};

// The room's statics with their meshes, each looked up once in a table of
// the level's meshes by id (the later of two with one id), for rules that
// test every static of a room at many points.
class StaticMeshTable {
 public:
  explicit StaticMeshTable(const Level& level);
  std::vector<PlacedStatic> placed(const Room& room) const;

 private:
  std::vector<StaticMesh> byId_;  // by ascending id, one entry for each
};

// A box in world coordinates, min and max on each axis.
struct WorldBox {
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
};

// The static's collision box turned and placed in the world as the game's
// collision does (TRX, src/tr1/game/collide.c, Collide_CollideStaticObjects):
// only a rotation of exactly 0x4000, 0x8000 or 0xC000 turns it; any other
// value, a near-quarter one too, leaves it unturned.
WorldBox placedBox(const RoomStatic& placed, const MeshBox& box);

struct StaticContact {
  bool blocks = false;
  Damage damage;  // a mesh id the table lacks (kStaticNotInTable); empty otherwise
};

// Whether the static's collision box meets Lara standing with her feet at
// world `y` and her centre at `x`, `z`: the game tests an axis-aligned box
// against the square of half-side kLaraRadius around her and the kLaraHeight
// above her feet, and a box that only touches (an edge exactly kLaraRadius
// away) does not meet her. A mesh without collision never blocks.
StaticContact staticContact(const PlacedStatic& placed, std::int32_t x, std::int32_t y,
                            std::int32_t z);

// The same test with her cylinder's `radius` and `height` given: under water
// the game tests a wider, lower one.
StaticContact staticContact(const PlacedStatic& placed, std::int32_t x, std::int32_t y,
                            std::int32_t z, std::int32_t radius, std::int32_t height);

}  // namespace startset
