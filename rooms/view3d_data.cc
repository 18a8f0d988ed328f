/*
 * Turns a level into one JSON object and hands it to the caller's callback in pieces, which make
 * valid JSON only when joined in order. Palette, pages and textures go first, then each room as
 * soon as it is built, then the static meshes gathered on the way, the items and the flags that
 * tell of cuts. Faces, vertices and tiles are each drawn from one budget for the whole level, so
 * rooms early in the level are served first. Numbers pass through a packer of 16-bit words, whose
 * layout the reader must know since the JSON does not state it.
 */
#include "rooms/view3d_data.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/heights.h"
#include "level/room_mesh.h"
#include "level/sectors.h"
#include "level/statics.h"
#include "level/units.h"
#include "rooms/escape.h"

namespace startset {
namespace {

// The parts one after the other. (Chains of + on a literal and a temporary
// string make one compiler warn falsely of an overlapping copy.)
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out.append(part);
  return out;
}

// Little-endian 16-bit values, gathered for base64.
class Words {
 public:
  void add(std::int64_t value) {
    // Keeps the low 16 bits, so a negative value goes out in two's complement: -128 becomes
    // 0xFF80, bytes 80 FF. The words carry no sign, so the reader must know which fields are
    // signed.
    const auto word = static_cast<std::uint16_t>(value);
    bytes_ += static_cast<char>(word & 0xFF);
    bytes_ += static_cast<char>(word >> 8);
  }
  // Needs no escaping: base64 has neither quotes nor backslashes.
  std::string json() const { return cat({"\"", base64(bytes_), "\""}); }

 private:
  std::string bytes_;
};

constexpr std::uint16_t kNoCorner = 0xFFFF;   // a triangle's fourth corner
// Cannot be mistaken for a real floor: the lowest, -128 clicks, is sent as -128.
constexpr std::int16_t kNoFloor = -32768;     // in place of a floor's clicks: none to paint
constexpr std::uint16_t kFaceColoured = 1;    // texture is a palette index
constexpr std::uint16_t kFaceUntextured = 2;  // its texture or page is not there

std::string num(std::int64_t value) { return std::to_string(value); }

std::string damageText(const MeshDamage& damage) {
  const std::string a = num(damage.a), b = num(damage.b);
  switch (damage.code) {
    case MeshDamageCode::kNone:
      return "";
    case MeshDamageCode::kCountPastCapacity:
      return "a count of " + a + " is more than the " + b + " the level can hold";
    case MeshDamageCode::kVertexPastEnd:
      return "a face names vertex " + a + " of " + b + ": left out";
    case MeshDamageCode::kTexturePastEnd:
      return "a face names texture " + a + " of " + b + ": drawn grey";
    case MeshDamageCode::kPagePastEnd:
      return "a texture names textile page " + a + " of " + b + ": drawn grey";
    case MeshDamageCode::kPagesNotAsGameReads:
      return "the header's " + a + " textile bytes are not whole pages as the game reads them";
    case MeshDamageCode::kMeshPastTable:
      return "a static names mesh " + a + " of " + b;
    case MeshDamageCode::kMeshPastData:
      return "a mesh needs mesh-data word " + a + " of " + b;
  }
  // Reached only by a value that is none of the cases above; without a default label a compiler
  // can warn of a new code that has no text.
  return "";
}

// Whether a textured face's texture and page can be drawn; the first that
// cannot is noted in `damage`.
bool drawable(const Level& level, int texture, int pages, MeshDamage& damage) {
  const auto found = objectTexture(level, texture);
  if (!found) {
    // Earlier damage stays, including what the mesh reader noted before any texture was looked up.
    // A room with both a bad vertex and a bad texture therefore reports the vertex.
    if (damage.empty())
      damage = {MeshDamageCode::kTexturePastEnd, texture, objectTextureCount(level)};
    return false;
  }
  // `pages` counts the pages written, not those in the level, so a texture on a page past the cap
  // counts as undrawable too.
  if (found->page >= pages) {
    if (damage.empty()) damage = {MeshDamageCode::kPagePastEnd, found->page, pages};
    return false;
  }
  return true;
}

// Six words a face: four corners, the texture, the flags. `count` must not exceed the size of
// `faces`; both callers take the minimum first.
void addFaces(Words& out, const std::vector<MeshFace>& faces, std::size_t count, const Level& level,
              int pages, MeshDamage& damage) {
  for (std::size_t i = 0; i < count; ++i) {
    const MeshFace& face = faces[i];
    for (int c = 0; c < 4; ++c) out.add(c < face.cornerCount ? face.corners[c] : kNoCorner);
    out.add(face.texture);
    std::uint16_t flags = face.textured ? 0 : kFaceColoured;
    // The face stays in the list and is only marked. A coloured face skips the lookup, as its
    // number is a palette index.
    if (face.textured && !drawable(level, face.texture, pages, damage)) flags |= kFaceUntextured;
    out.add(flags);
  }
}

// Vertices past what is `left` of the budget go, and the faces that name
// them; the rest are taken from it.
template <typename Vertex>
void keepWithin(int& left, std::vector<Vertex>& vertices, std::vector<MeshFace>& faces, bool& cut) {
  // `left` starts at a positive cap and loses at most itself on each call, so it never goes
  // negative and the cast holds.
  if (vertices.size() > static_cast<std::size_t>(left)) {
    cut = true;
    // Must come before the faces are tested, because the test reads the new size. With 100 left
    // and 150 vertices, 0 to 99 stay and a face naming 100 goes.
    vertices.resize(static_cast<std::size_t>(left));
    const auto past = [&vertices](const MeshFace& face) {
      for (int c = 0; c < face.cornerCount; ++c)
        if (face.corners[c] >= vertices.size()) return true;
      return false;
    };
    faces.erase(std::remove_if(faces.begin(), faces.end(), past), faces.end());
  }
  left -= static_cast<int>(vertices.size());
}

// Each tile's floor in four words: its height in clicks, kNoFloor where the
// tile is a wall, then how far its slope lowers it, unsigned, at its low x low
// z, high x low z and low x high z corners. The fourth corner lies in their
// plane (heights.h). Unlike the game's 16-bit heights, the corners never wrap:
// a floor of -128 clicks is y -32768 and a slope below 127 clicks goes on
// past y 32767, as the room is drawn.
std::string floorsJson(const Level& level, const Room& room, int& tilesLeft, bool& cut) {
  Words out;
  const std::int64_t rows = room.zSectors, cols = room.xSectors;
  // The product is taken in 64 bits, and the room's sector count bounds it when its sides claim
  // more.
  const std::int64_t all = std::min<std::int64_t>(rows * cols, sectorCount(room));
  const std::int64_t tiles = std::min<std::int64_t>(all, tilesLeft);
  cut = cut || tiles < all;
  tilesLeft -= static_cast<int>(tiles);
  for (std::int64_t i = 0; i < tiles; ++i) {
    // Tiles run row by row along x: in a room 4 columns wide, tile 9 is row 2, column 1, counted
    // from 0.
    const std::int64_t zi = i / std::max<std::int64_t>(cols, 1),
                       xi = i % std::max<std::int64_t>(cols, 1);
    const std::optional<Sector> sector = sectorAt(room, zi, xi);
    if (!sector || sector->floor == kNoHeight) {
      out.add(kNoFloor);
      // Zeros fill the wall's other three words, so tile i always starts at word 4 * i.
      for (int c = 0; c < 3; ++c) out.add(0);
      continue;
    }
    // Index 0 is no floor data: a flat floor.
    const std::optional<FloorSlope> slope =
        sector->floorDataIndex == 0 ? std::nullopt
                                    : readFloorData(level, sector->floorDataIndex).floorSlope;
    // The last unit inside the tile, 1023, not 1024: a slope of one click along x gives a drop of
    // 1 x 1023 / 4 = 255.
    const std::int32_t far = kTileSize - 1;
    out.add(sector->floor);
    for (const auto& [dx, dz] : {std::pair{0, 0}, {far, 0}, {0, far}})
      out.add(floorSlopeDrop(slope, dx, dz));
  }
  return out.json();
}

}  // namespace

std::string base64(std::string_view bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Filled with '=' from the start, so places that get no digit below are already the padding. One
  // byte gives (1 + 2) / 3 * 4 = 4 characters, none gives an empty string.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  std::size_t at = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // Goes through an unsigned byte, or a char of 0x80 and above could be sign-extended and spoil
    // the other bits. "f" is 0x66, whose top six bits are 25, 'Z', and the next six 32, 'g':
    // "Zg==".
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<std::uint8_t>(bytes[i + 2]);
    out[at] = kDigits[group >> 18 & 63];
    out[at + 1] = kDigits[group >> 12 & 63];
    if (left > 1) out[at + 2] = kDigits[group >> 6 & 63];
    if (left > 2) out[at + 3] = kDigits[group & 63];
    at += 4;
  }
  return out;
}

void writeViewData(const Level& level, const ViewWrite& write) {
  const TextilePages textiles = textilePages(level);
  const int pages = std::min(textiles.count, kMaxViewPages);
  std::string palette;
  for (int i = 0; i < 256; ++i) {
    const Rgb c = paletteColour(level, static_cast<std::uint8_t>(i));
    palette += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
  }
  // `pageCount` is the level's own count and may exceed the number of pages that follow.
  write("{\"maxFaces\":" + num(kMaxViewFaces) + ",\"maxVertices\":" + num(kMaxViewVertices) +
        ",\"maxTiles\":" + num(kMaxViewTiles) + ",\"maxPages\":" + num(kMaxViewPages) +
        ",\"pageCount\":" + num(textiles.count) +
        ",\"pagesDamage\":" + jsonString(damageText(textiles.damage)) + ",\"palette\":\"" +
        base64(palette) + "\",\"pages\":[");
  for (int p = 0; p < pages; ++p) {
    std::string page(static_cast<std::size_t>(kTextileSide) * kTextileSide, '\0');
    for (int y = 0; y < kTextileSide; ++y)
      for (int x = 0; x < kTextileSide; ++x)
        page[static_cast<std::size_t>(y) * kTextileSide + static_cast<std::size_t>(x)] =
            static_cast<char>(textilePixel(level, p, x, y));
    write((p > 0 ? ",\"" : "\"") + base64(page) + "\"");
  }
  // Ten words a texture: draw type, page, then u and v of four corners. Textures stand in index
  // order, so a face's texture word finds its entry directly.
  Words textures;
  for (int i = 0; i < objectTextureCount(level); ++i) {
    const ObjectTexture t = *objectTexture(level, i);
    textures.add(t.drawType);
    textures.add(t.page);
    for (int c = 0; c < 4; ++c) {
      textures.add(t.u[c]);
      textures.add(t.v[c]);
    }
  }
  write("],\"textures\":" + textures.json() + ",\"rooms\":[");

  // Shared by all rooms and not reset between them. With 400 vertices a room, the first 100 rooms
  // use up 40000 and later ones get none.
  int facesLeft = kMaxViewFaces, verticesLeft = kMaxViewVertices, tilesLeft = kMaxViewTiles;
  bool cut = false, tilesCut = false;
  // The statics' meshes, each once, by the table's first mesh.
  std::map<std::uint16_t, int> meshIndex;
  // Finished JSON objects; a mesh's place here is the index the statics refer to.
  std::vector<std::string> meshes;
  const StaticMeshTable table(level);
  for (int r = 0; r < level.roomCount && r < static_cast<int>(std::size(level.rooms)); ++r) {
    const Room& room = level.rooms[r];
    RoomMesh mesh = roomMesh(room);
    // Comes before the face budget is charged, so that faces lost with their vertices do not use
    // it up.
    keepWithin(verticesLeft, mesh.vertices, mesh.faces, cut);
    const std::size_t faces =
        std::min<std::size_t>(mesh.faces.size(), static_cast<std::size_t>(facesLeft));
    // One flag serves faces and vertices, so `facesCut` is also true when only vertices ran out.
    cut = cut || faces < mesh.faces.size();
    facesLeft -= static_cast<int>(faces);
    Words vertices, faceWords;
    for (const RoomVertex& v : mesh.vertices) {
      vertices.add(v.x);
      vertices.add(v.y);
      vertices.add(v.z);
      vertices.add(v.lighting);
    }
    // May set `mesh.damage`, so the damage text is made after this.
    addFaces(faceWords, mesh.faces, faces, level, pages, mesh.damage);
    std::string statics;
    for (const PlacedStatic& placed : table.placed(room)) {
      // Stays -1 for a static without a mesh entry or not flagged visible; it is listed all the
      // same.
      int index = -1;
      if (placed.mesh && (placed.mesh->flags & kStaticVisible) != 0) {
        const auto known = meshIndex.find(placed.mesh->firstMesh);
        if (known != meshIndex.end()) {
          // A mesh seen before is charged to the budgets only once, however many statics use it.
          index = known->second;
        } else {
          StaticGeometry geometry = staticGeometry(level, placed.mesh->firstMesh);
          keepWithin(verticesLeft, geometry.vertices, geometry.faces, cut);
          const std::size_t count =
              std::min<std::size_t>(geometry.faces.size(), static_cast<std::size_t>(facesLeft));
          cut = cut || count < geometry.faces.size();
          facesLeft -= static_cast<int>(count);
          Words v, f;
          for (const MeshVertex& p : geometry.vertices) {
            v.add(p.x);
            v.add(p.y);
            v.add(p.z);
          }
          addFaces(f, geometry.faces, count, level, pages, geometry.damage);
          // Taken before the push, so it is the new entry's place. A mesh cut down to nothing
          // still gets an entry, which keeps later indices right.
          index = static_cast<int>(meshes.size());
          meshIndex[placed.mesh->firstMesh] = index;
          meshes.push_back("{\"v\":" + v.json() + ",\"f\":" + f.json() +
                           ",\"damage\":" + jsonString(damageText(geometry.damage)) + "}");
        }
      }
      if (!statics.empty()) statics += ',';
      statics +=
          cat({"[", num(placed.placed.x), ",", num(placed.placed.y), ",", num(placed.placed.z), ",",
               num(placed.placed.rotation), ",", num(placed.placed.intensity), ",",
               num(placed.placed.meshId), ",", num(index), "]"});
    }
    std::string portals;
    const int portalCount =
        std::min<int>(room.portalCount, static_cast<int>(std::size(room.portals)));
    for (int p = 0; p < portalCount; ++p) {
      const std::uint8_t* bytes = room.portals[p].bytes;
      // The portal's first two bytes, low byte first: 05 01 is room 261.
      const int to = bytes[0] | bytes[1] << 8;
      // A room joined by two portals is listed twice.
      if (to >= level.roomCount || to == r) continue;  // only rooms the level has
      if (!portals.empty()) portals += ',';
      portals += num(to);
    }
    write((r > 0 ? ",{" : "{") + std::string("\"x\":") + num(room.info.x) +
          ",\"z\":" + num(room.info.z) + ",\"v\":" + vertices.json() +
          ",\"f\":" + faceWords.json() + ",\"statics\":[" + statics + "],\"portals\":[" + portals +
          "],\"floors\":" + floorsJson(level, room, tilesLeft, tilesCut) +
          ",\"damage\":" + jsonString(damageText(mesh.damage)) + "}");
  }
  // Every entity is listed, in order and without a cap, so an item's place is its entity index.
  std::string items;
  for (int i = 0; i < entityCount(level); ++i) {
    const Entity& e = level.entities[i];
    if (i > 0) items += ',';
    items += cat(
        {"[", num(e.typeId), ",", num(e.room), ",", num(e.x), ",", num(e.y), ",", num(e.z), "]"});
  }
  std::string meshList;
  for (std::size_t i = 0; i < meshes.size(); ++i) meshList += (i > 0 ? "," : "") + meshes[i];
  // Meshes and cut flags can only be written here, since any room may still add to them.
  write("],\"meshes\":[" + meshList + "],\"items\":[" + items + "],\"facesCut\":" +
        (cut ? "true" : "false") + ",\"tilesCut\":" + (tilesCut ? "true" : "false") +
        ",\"pagesCut\":" + (pages < textiles.count ? "true" : "false") + "}");
}

}  // namespace startset
