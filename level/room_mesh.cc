/*
 * Turns the raw records of a level into drawable geometry: a room's vertices and faces, a static's
 * mesh, object textures, textile pages and palette colours. Room records sit at fixed offsets,
 * while a static's mesh is a run of words that must be read in order. Counts are held to what the
 * record can store, and faces naming absent vertices are dropped. The geometry and page results
 * carry the first damage met, beside whatever could still be read.
 */
#include "level/room_mesh.h"

#include <algorithm>
#include <type_traits>

namespace startset {
namespace {

// Keeps the first damage and ignores later ones, which often follow from it. For counts and
// positions, a is the value found and b the limit it passed.
void note(MeshDamage& damage, MeshDamageCode code, std::int64_t a, std::int64_t b) {
  if (damage.empty()) damage = {code, a, b};
}

// The stored count, or the capacity with the damage noted when it is more.
template <typename Count>
int clamped(Count stored, std::size_t capacity, MeshDamage& damage) {
  if (stored > capacity) {
    note(damage, MeshDamageCode::kCountPastCapacity, static_cast<std::int64_t>(stored),
         static_cast<std::int64_t>(capacity));
    return static_cast<int>(capacity);
  }
  return static_cast<int>(stored);
}

// Keeps the face only if each corner names one of `vertices`.
void addFace(std::vector<MeshFace>& faces, const MeshFace& face, std::size_t vertices,
             MeshDamage& damage) {
  // One bad corner drops the whole face, but reading goes on with the next. With 10 vertices,
  // corner 9 is kept and corner 10 is not. Corners past cornerCount are not looked at.
  for (int i = 0; i < face.cornerCount; ++i) {
    if (face.corners[i] >= vertices) {
      note(damage, MeshDamageCode::kVertexPastEnd, face.corners[i],
           static_cast<std::int64_t>(vertices));
      return;
    }
  }
  faces.push_back(face);
}

// The game masks the top bit of a face's texture word, a reflection flag.
constexpr std::uint16_t kTextureBits = 0x7FFF;

// Reads mesh-data words in order, stopping for good at the end of the data.
class WordReader {
 public:
  WordReader(const Level& level, std::int64_t at, MeshDamage& damage)
      : level_(level), at_(at), damage_(damage) {
    // Both the position and the end count words, not bytes. The end is the smaller of the stored
    // count and the array's size, so a false count cannot lead past the array.
    end_ = std::min<std::int64_t>(level.meshDataCount, std::extent_v<decltype(Level::meshData)>);
  }
  bool ok() const { return ok_; }
  std::int16_t next() {
    // After the first failure each read gives 0 and the position stays put, so callers may read a
    // whole record and test ok() once afterwards.
    if (!ok_ || at_ >= end_) {
      if (ok_) note(damage_, MeshDamageCode::kMeshPastData, at_, end_);
      ok_ = false;
      return 0;
    }
    return fieldAt<std::int16_t>(level_.meshData[at_++].bytes);
  }
  // A count word; a negative one draws nothing in the game.
  int count() { return std::max<int>(0, next()); }
  void skip(std::int64_t words) {
    // Landing exactly on the end is allowed; the next read is what fails. Only the upper bound is
    // tested, so words must not be negative.
    if (at_ + words > end_) {
      note(damage_, MeshDamageCode::kMeshPastData, at_ + words, end_);
      ok_ = false;
      return;
    }
    at_ += words;
  }

 private:
  const Level& level_;
  std::int64_t at_;
  std::int64_t end_ = 0;
  MeshDamage& damage_;
  bool ok_ = true;
};

// Reads one list: a count, then for each face its corners and a texture word. After a failure the
// count is 0, so the list is empty.
void readFaces(WordReader& words, int corners, bool textured, std::size_t vertices,
               std::vector<MeshFace>& faces, MeshDamage& damage) {
  const int count = words.count();
  for (int i = 0; i < count && words.ok(); ++i) {
    MeshFace face;
    face.cornerCount = corners;
    face.textured = textured;
    // A negative word becomes 32768 or more. A static has at most 32767 vertices, its count being
    // a signed word, so addFace drops such a face.
    for (int c = 0; c < corners; ++c) face.corners[c] = static_cast<std::uint16_t>(words.next());
    face.texture = static_cast<std::uint16_t>(words.next() & kTextureBits);
    // A face cut short by the end of the data holds zeros for its missing words, which could pass
    // as real corners, so it is not added.
    if (words.ok()) addFace(faces, face, vertices, damage);
  }
}

}  // namespace

// Vertices come first because the faces are checked against the number really read, not the stored
// count.
RoomMesh roomMesh(const Room& room) {
  RoomMesh mesh;
  const int vertices =
      clamped(room.vertexCount, std::extent_v<decltype(Room::vertices)>, mesh.damage);
  for (int i = 0; i < vertices; ++i) {
    const std::uint8_t* bytes = room.vertices[i].bytes;
    mesh.vertices.push_back(
        {fieldAt<std::int16_t>(bytes), fieldAt<std::int16_t>(bytes + 2),
         fieldAt<std::int16_t>(bytes + 4),
         static_cast<std::uint16_t>(fieldAt<std::uint16_t>(bytes + 6) & kMaxLighting)});
  }
  const int rectangles =
      clamped(room.rectangleCount, std::extent_v<decltype(Room::rectangles)>, mesh.damage);
  for (int i = 0; i < rectangles; ++i) {
    const std::uint8_t* bytes = room.rectangles[i].bytes;
    MeshFace face;
    // Four corner words fill bytes 0 to 7, so the texture word is at byte 8. Rectangles leave
    // cornerCount at MeshFace's default; triangles set it to 3 and have their texture at byte 6.
    for (int c = 0; c < 4; ++c) face.corners[c] = fieldAt<std::uint16_t>(bytes + 2 * c);
    face.texture = fieldAt<std::uint16_t>(bytes + 8) & kTextureBits;
    addFace(mesh.faces, face, mesh.vertices.size(), mesh.damage);
  }
  const int triangles =
      clamped(room.triangleCount, std::extent_v<decltype(Room::triangles)>, mesh.damage);
  for (int i = 0; i < triangles; ++i) {
    const std::uint8_t* bytes = room.triangles[i].bytes;
    MeshFace face;
    face.cornerCount = 3;
    for (int c = 0; c < 3; ++c) face.corners[c] = fieldAt<std::uint16_t>(bytes + 2 * c);
    face.texture = fieldAt<std::uint16_t>(bytes + 6) & kTextureBits;
    addFace(mesh.faces, face, mesh.vertices.size(), mesh.damage);
  }
  return mesh;
}

int objectTextureCount(const Level& level) {
  // The minimum is taken before the cast to int, so a huge stored count becomes the capacity and
  // not a negative number.
  return static_cast<int>(std::min<std::uint32_t>(level.objectTextureCount,
                                                  std::extent_v<decltype(Level::objectTextures)>));
}

std::optional<ObjectTexture> objectTexture(const Level& level, int index) {
  if (index < 0 || index >= objectTextureCount(level)) return std::nullopt;
  const std::uint8_t* bytes = level.objectTextures[index].bytes;
  ObjectTexture texture;
  texture.drawType = fieldAt<std::uint16_t>(bytes);
  texture.page = fieldAt<std::uint16_t>(bytes + 2);
  for (int c = 0; c < 4; ++c) {
    // Each corner takes four bytes after the draw type and page, u before v: corner 3 has u at
    // byte 16 and v at byte 18.
    texture.u[c] = fieldAt<std::uint16_t>(bytes + 4 + 4 * c);
    texture.v[c] = fieldAt<std::uint16_t>(bytes + 6 + 4 * c);
  }
  return texture;
}

namespace {
constexpr std::int64_t kPageBytes = std::int64_t{kTextileSide} * kTextileSide;
}  // namespace

// Pages are all or nothing: a size that is not a whole number of pages, or a first two bytes that
// are not zero, gives damage and no pages. No textiles at all is not damage.
TextilePages textilePages(const Level& level) {
  TextilePages pages;
  const std::int64_t bytes = level.textileBytes;
  const bool leadingZero =
      bytes < 2 || (level.textiles != nullptr && level.textiles[0] == 0 && level.textiles[1] == 0);
  if (bytes < 0 || bytes % kPageBytes != 0 || !leadingZero || level.textiles == nullptr) {
    if (bytes != 0) note(pages.damage, MeshDamageCode::kPagesNotAsGameReads, level.textileBytes, 0);
    return pages;
  }
  pages.count = static_cast<int>(bytes / kPageBytes);
  return pages;
}

std::uint8_t textilePixel(const Level& level, int page, int x, int y) {
  // The game's pages begin 2 bytes into the record's textiles, so the last
  // two of the last page are the first two of the header's tail.
  const std::int64_t at = 2 + page * kPageBytes + std::int64_t{y} * kTextileSide + x;
  // Nothing is checked here: page must be below the count from textilePages, and x and y below
  // kTextileSide. On the last page the final pixel falls at textileBytes + 1, which is byte 1 of
  // the header's tail.
  if (at < level.textileBytes) return level.textiles[at];
  return level.headerTail.bytes[at - level.textileBytes];
}

Rgb paletteColour(const Level& level, std::uint8_t index) {
  const std::uint8_t* rgb = level.palette.bytes + 3 * index;
  // Palette parts have six bits; the upper two are masked off. Full strength, 63, becomes 252.
  const auto scale = [](std::uint8_t six) {
    return static_cast<std::uint8_t>(std::min(255, (six & 0x3F) * 4));
  };
  return {scale(rgb[0]), scale(rgb[1]), scale(rgb[2])};
}

StaticGeometry staticGeometry(const Level& level, std::uint16_t mesh) {
  StaticGeometry geometry;
  const int pointers = static_cast<int>(std::min<std::uint32_t>(
      level.meshPointerCount, std::extent_v<decltype(Level::meshPointers)>));
  if (mesh >= pointers) {
    note(geometry.damage, MeshDamageCode::kMeshPastTable, mesh, pointers);
    return geometry;
  }
  // The pointer counts bytes; the game takes the word it falls in.
  const std::int64_t start = fieldAt<std::uint32_t>(level.meshPointers[mesh].bytes) / 2;
  // A start beyond the data needs no test of its own: the skip notes it, later reads give 0, and
  // the geometry comes back empty with its damage.
  WordReader words(level, start, geometry.damage);
  words.skip(5);  // the centre and the radius
  const int vertices = words.count();
  for (int i = 0; i < vertices && words.ok(); ++i) {
    MeshVertex vertex;
    vertex.x = words.next();
    vertex.y = words.next();
    vertex.z = words.next();
    if (words.ok()) geometry.vertices.push_back(vertex);
  }
  // Normals (three words each) or, when negative, one light word a vertex.
  const std::int16_t normals = words.next();
  // A word of 4 skips 12 words and one of -4 skips 4. A wrong skip here would shift all the face
  // lists after it.
  words.skip(normals > 0 ? 3 * std::int64_t{normals} : -std::int64_t{normals});
  const std::size_t count = geometry.vertices.size();
  // The four lists lie one behind the other with no index, so this order is fixed: textured
  // rectangles and triangles, then the untextured ones. Each starts where the last ended, and a
  // failure in one leaves the rest empty.
  readFaces(words, 4, true, count, geometry.faces, geometry.damage);
  readFaces(words, 3, true, count, geometry.faces, geometry.damage);
  readFaces(words, 4, false, count, geometry.faces, geometry.damage);
  readFaces(words, 3, false, count, geometry.faces, geometry.damage);
  return geometry;
}

}  // namespace startset
