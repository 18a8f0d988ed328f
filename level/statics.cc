/*
 * Decodes room statics and static-mesh entries from raw bytes, joins them by mesh id and tests
 * whether a static's box meets a body at a point. StaticMeshTable copies the level's meshes when
 * built, so it does not follow later changes to the level. placed() pairs a room's statics with
 * those copies, and staticContact turns each pair's collision box through placedBox and compares.
 * Stored counts are cut to their arrays' capacity before records are read.
 */
#include "level/statics.h"

#include <algorithm>
#include <type_traits>

#include "level/units.h"

namespace startset {
namespace {

MeshBox boxAt(const std::uint8_t* bytes) {
  MeshBox box;
  box.minX = fieldAt<std::int16_t>(bytes);
  box.maxX = fieldAt<std::int16_t>(bytes + 2);
  box.minY = fieldAt<std::int16_t>(bytes + 4);
  box.maxY = fieldAt<std::int16_t>(bytes + 6);
  box.minZ = fieldAt<std::int16_t>(bytes + 8);
  box.maxZ = fieldAt<std::int16_t>(bytes + 10);
  return box;
}

}  // namespace

int roomStaticCount(const Room& room) {
  return std::min<int>(room.roomStaticCount, std::extent_v<decltype(Room::roomStatics)>);
}

std::vector<RoomStatic> roomStatics(const Room& room) {
  std::vector<RoomStatic> statics;
  for (int i = 0; i < roomStaticCount(room); ++i) {
    const std::uint8_t* bytes = room.roomStatics[i].bytes;
    RoomStatic placed;
    placed.x = fieldAt<std::int32_t>(bytes);
    placed.y = fieldAt<std::int32_t>(bytes + 4);
    placed.z = fieldAt<std::int32_t>(bytes + 8);
    placed.rotation = fieldAt<std::uint16_t>(bytes + 12);
    placed.intensity = fieldAt<std::uint16_t>(bytes + 14);
    placed.meshId = fieldAt<std::uint16_t>(bytes + 16);
    statics.push_back(placed);
  }
  return statics;
}

std::optional<StaticMesh> staticMeshById(const Level& level, std::uint32_t id) {
  const std::uint32_t count =
      std::min<std::uint32_t>(level.staticMeshCount, std::extent_v<decltype(Level::staticMeshes)>);
  std::optional<StaticMesh> found;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* bytes = level.staticMeshes[i].bytes;
    if (fieldAt<std::uint32_t>(bytes) != id) continue;
    StaticMesh mesh;
    mesh.id = id;
    mesh.firstMesh = fieldAt<std::uint16_t>(bytes + 4);
    // The boxes take 12 bytes each, 6 to 17 and 18 to 29, which puts the flags at 30.
    mesh.visibility = boxAt(bytes + 6);
    mesh.collision = boxAt(bytes + 18);
    mesh.flags = fieldAt<std::uint16_t>(bytes + 30);
    // No break here: a later entry with the same id must overwrite this one.
    found = mesh;
  }
  return found;
}

StaticMeshTable::StaticMeshTable(const Level& level) {
  const std::uint32_t count =
      std::min<std::uint32_t>(level.staticMeshCount, std::extent_v<decltype(Level::staticMeshes)>);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t id = fieldAt<std::uint32_t>(level.staticMeshes[i].bytes);
    const auto later = [id](const StaticMesh& mesh) { return mesh.id == id; };
    if (std::any_of(byId_.begin(), byId_.end(), later)) continue;
    // Looked up by id rather than decoded from entry i, so the later duplicate counts. The result
    // is never none, as the id was just read from the same range.
    byId_.push_back(*staticMeshById(level, id));
  }
  // The binary search in placed() needs this order.
  std::sort(byId_.begin(), byId_.end(),
            [](const StaticMesh& a, const StaticMesh& b) { return a.id < b.id; });
}

std::vector<PlacedStatic> StaticMeshTable::placed(const Room& room) const {
  const std::vector<RoomStatic> statics = roomStatics(room);
  std::vector<PlacedStatic> found;
  found.reserve(statics.size());
  for (const RoomStatic& placed : statics) {
    const auto mesh =
        std::lower_bound(byId_.begin(), byId_.end(), std::uint32_t{placed.meshId},
                         [](const StaticMesh& m, std::uint32_t id) { return m.id < id; });
    // lower_bound gives the first id not below the one sought, so equality must still be checked:
    // 5 sought among 7 and 8 lands on 7. A static without a mesh is kept, so the result matches
    // the room's statics in number and order.
    found.push_back({placed, mesh != byId_.end() && mesh->id == placed.meshId
                                 ? std::optional<StaticMesh>(*mesh)
                                 : std::nullopt});
  }
  return found;
}

WorldBox placedBox(const RoomStatic& placed, const MeshBox& box) {
  // 32-bit sums that wrap, as the game's do.
  const auto add = [](std::int32_t base, int offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) +
                                     static_cast<std::uint32_t>(offset));
  };
  const std::int32_t x = placed.x;
  const std::int32_t z = placed.z;
  const std::int32_t minY = add(placed.y, box.minY);
  const std::int32_t maxY = add(placed.y, box.maxY);
  // Negating a range swaps its ends, so -maxX becomes a minimum. For x 100..300, z -20..20 on a
  // static at x 2048, z 2048, 0x4000 gives x 2028..2068, z 1748..1948.
  switch (placed.rotation) {
    case 0x4000:
      return {add(x, box.minZ), add(x, box.maxZ), minY, maxY, add(z, -box.maxX), add(z, -box.minX)};
    case 0x8000:
      return {add(x, -box.maxX), add(x, -box.minX), minY, maxY,
              add(z, -box.maxZ), add(z, -box.minZ)};
    case 0xC000:
      return {add(x, -box.maxZ), add(x, -box.minZ), minY, maxY, add(z, box.minX), add(z, box.maxX)};
    default:
      return {add(x, box.minX), add(x, box.maxX), minY, maxY, add(z, box.minZ), add(z, box.maxZ)};
  }
}

StaticContact staticContact(const PlacedStatic& placed, std::int32_t x, std::int32_t y,
                            std::int32_t z) {
  return staticContact(placed, x, y, z, kLaraRadius, kLaraHeight);
}

StaticContact staticContact(const PlacedStatic& found, std::int32_t x, std::int32_t y,
                            std::int32_t z, std::int32_t radius, std::int32_t height) {
  StaticContact contact;
  const RoomStatic& placed = found.placed;
  const std::optional<StaticMesh>& mesh = found.mesh;
  if (!mesh) {
    // `blocks` stays false here, so a caller must look at `damage` to tell an unknown mesh from a
    // free way.
    contact.damage = {DamageCode::kStaticNotInTable, placed.meshId};
    return contact;
  }
  if (!mesh->collidable()) return contact;
  const WorldBox box = placedBox(placed, mesh->collision);
  // Strict comparisons: boxes that share only a face do not collide.
  const std::int64_t px = x, py = y, pz = z;
  // The feet are at py and the head at py - height, as y grows downward. With a box of y -400..0
  // and height 762, feet at 762 put the head at 0, a mere touch; at 761 it is at -1 and meets the
  // box. The 64-bit sums cannot overflow near the 32-bit limits.
  contact.blocks = px + radius > box.minX && px - radius < box.maxX && py > box.minY &&
                   py - height < box.maxY && pz + radius > box.minZ && pz - radius < box.maxZ;
  return contact;
}

}  // namespace startset
