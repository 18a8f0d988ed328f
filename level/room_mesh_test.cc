/*
 * Checks how room meshes, object textures, textile pages, palette colours and static meshes are
 * read out of a level record, from sound data and from damaged. The tests before the last start
 * from a new level, write raw words or counts into it, directly or through the small builders, and
 * compare what the readers return, down to the damage code and its two numbers. The static tests
 * share one word list laid at word 4 of the mesh data, so the indexes in their damage cases hold
 * only for that exact layout. The last test runs the same readers over the demo level, where they
 * must report no damage.
 */
#include "level/room_mesh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

#include "level/statics.h"
#include "tests/loaded_level.h"

namespace startset {
namespace {

// Copies the words one after another into the element's raw bytes, in the host's byte order. The
// list may hold at most N / 2 words; a shorter one leaves the bytes after it as they were.
template <std::size_t N>
void put(Bytes<N>& element, std::initializer_list<std::uint16_t> words) {
  std::size_t at = 0;
  for (std::uint16_t word : words) {
    std::memcpy(element.bytes + at, &word, 2);
    at += 2;
  }
}

// A room of three vertices, one rectangle naming a fourth that is not there,
// and a triangle that is sound.
void smallRoom(Room& room) {
  room.vertexCount = 3;
  // The cast is needed because a negative constant in a braced list of unsigned words would be a
  // narrowing error; the stored 0xFF00 reads back as -256 in a signed field. 0x2000 sets the bit
  // just above the 13 lighting bits.
  put(room.vertices[0], {0, static_cast<std::uint16_t>(-256), 1024, 0x2000 | 100});
  put(room.vertices[1], {1024, 0, 1024, 8191});
  put(room.vertices[2], {1024, 0, 0, 0});
  room.rectangleCount = 1;
  // Four corners, then the texture. Corner 3 equals the vertex count, the smallest index that is
  // already past the end.
  put(room.rectangles[0], {0, 1, 2, 3, 5});
  room.triangleCount = 1;
  put(room.triangles[0], {2, 1, 0, 0x8000 | 7});
}

TEST(RoomMesh, ReadsVerticesLightingAndFacesAndLeavesOutAFacePastTheVertices) {
  LevelPtr level = newLevel();
  smallRoom(level->rooms[0]);
  const RoomMesh mesh = roomMesh(level->rooms[0]);
  ASSERT_EQ(mesh.vertices.size(), 3u);
  EXPECT_EQ(mesh.vertices[0].x, 0);
  EXPECT_EQ(mesh.vertices[0].y, -256);
  EXPECT_EQ(mesh.vertices[0].z, 1024);
  EXPECT_EQ(mesh.vertices[0].lighting, 100);  // the bits above the lighting are not light
  EXPECT_EQ(mesh.vertices[1].lighting, 8191);
  // The rectangle is dropped but the reading goes on, so the triangle stored after it becomes face
  // 0.
  ASSERT_EQ(mesh.faces.size(), 1u);
  EXPECT_EQ(mesh.faces[0].cornerCount, 3);
  EXPECT_EQ(mesh.faces[0].corners[0], 2);
  EXPECT_EQ(mesh.faces[0].corners[2], 0);
  EXPECT_EQ(mesh.faces[0].texture, 7);  // the reflection bit masked off
  EXPECT_EQ(mesh.damage.code, MeshDamageCode::kVertexPastEnd);
  EXPECT_EQ(mesh.damage.a, 3);
  EXPECT_EQ(mesh.damage.b, 3);
}

TEST(RoomMesh, CountsPastTheRecordAreCappedAndReported) {
  const struct {
    const char* name;
    void (*damage)(Room&);
    std::int64_t capacity;
  } cases[] = {
      {"vertices", [](Room& r) { r.vertexCount = 0xFFFF; }, 2000},
      {"rectangles", [](Room& r) { r.rectangleCount = 3001; }, 3000},
      {"triangles", [](Room& r) { r.triangleCount = 1251; }, 1250},
  };
  // A new level for each case keeps one damaged count from hiding the next, since only the first
  // fault met is reported. 3001 and 1251 are one past their capacities, so they test the exact
  // limit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelPtr level = newLevel();
    c.damage(level->rooms[0]);
    const RoomMesh mesh = roomMesh(level->rooms[0]);
    EXPECT_EQ(mesh.damage.code, MeshDamageCode::kCountPastCapacity);
    EXPECT_EQ(mesh.damage.b, c.capacity);
    EXPECT_LE(mesh.vertices.size(), 2000u);
    // 4250 is the most a record can give: 3000 rectangles and 1250 triangles.
    EXPECT_LE(mesh.faces.size(), 4250u);
  }
}

TEST(ObjectTextures, AreReadFieldByFieldAndNoneLiesPastTheCount) {
  LevelPtr level = newLevel();
  level->objectTextureCount = 2;
  // Draw type and page come first, then u and v alternate corner by corner: the third and fourth
  // words are u[0] and v[0], the last two u[3] and v[3].
  put(level->objectTextures[1],
      {1, 3, 0x00FF, 0x0100, 0x3FFF, 0x0000, 0x3FFF, 0x3F00, 0x0000, 0x3FFF});
  const auto texture = objectTexture(*level, 1);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->drawType, 1);
  EXPECT_EQ(texture->page, 3);
  EXPECT_EQ(texture->u[0], 0x00FF);
  EXPECT_EQ(texture->v[0], 0x0100);
  EXPECT_EQ(texture->u[3], 0x0000);
  EXPECT_EQ(texture->v[3], 0x3FFF);
  EXPECT_FALSE(objectTexture(*level, 2));
  EXPECT_FALSE(objectTexture(*level, -1));
  // The index is held against the capped count, not the stored one: 1500 is refused although the
  // stored count is far larger.
  level->objectTextureCount = 0xFFFFFFFF;
  EXPECT_EQ(objectTextureCount(*level), 1500);
  EXPECT_FALSE(objectTexture(*level, 1500));
}

// Textiles of `bytes` bytes, each byte its own index's low bits.
void giveTextiles(Level& level, std::int32_t bytes) {
  std::free(level.textiles);  // the record's heap blocks are the C heap's
  level.textiles = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(bytes)));
  if (level.textiles == nullptr) throw std::bad_alloc();
  level.textileBytes = bytes;
  for (std::int32_t i = 0; i < bytes; ++i) level.textiles[i] = static_cast<std::uint8_t>(i * 7);
  // These two bytes are the upper half of the page count as the game reads it, so they must be
  // zero for the pages to be taken. `bytes` must therefore be at least 2.
  level.textiles[0] = 0;
  level.textiles[1] = 0;
}

TEST(TextilePages, AreTakenOnlyWhenBothReadingsOfTheHeaderAgree) {
  LevelPtr level = newLevel();
  EXPECT_EQ(textilePages(*level).count, 0);
  EXPECT_TRUE(textilePages(*level).damage.empty());

  // 131072 is 0x00020000. Its upper half, 2, stands at header offset 4, where the game's page
  // count begins, so both readings give two pages.
  giveTextiles(*level, 2 * 65536);
  EXPECT_EQ(textilePages(*level).count, 2);
  EXPECT_TRUE(textilePages(*level).damage.empty());

  // Textile byte 1 stands at header offset 7, the top byte of the game's 32-bit count.
  level->textiles[1] = 0x81;  // the game would read 0x81000002 pages
  EXPECT_EQ(textilePages(*level).count, 0);
  EXPECT_EQ(textilePages(*level).damage.code, MeshDamageCode::kPagesNotAsGameReads);

  // Filling the textiles again clears the 0x81, so the byte count alone is at fault here.
  giveTextiles(*level, 65536 + 4);  // not a whole number of pages
  EXPECT_EQ(textilePages(*level).count, 0);
  EXPECT_EQ(textilePages(*level).damage.a, 65540);
}

TEST(TextilePages, APixelIsTwoBytesInAndTheLastTwoStandInTheHeaderTail) {
  LevelPtr level = newLevel();
  giveTextiles(*level, 2 * 65536);
  level->headerTail.bytes[0] = 0xA1;
  level->headerTail.bytes[1] = 0xA2;
  // A pixel's place is 2 + page * 65536 + y * 256 + x, as the game's pages begin at offset 8 and
  // the record's textiles at offset 6.
  EXPECT_EQ(textilePixel(*level, 0, 0, 0), level->textiles[2]);
  EXPECT_EQ(textilePixel(*level, 0, 5, 1), level->textiles[2 + 256 + 5]);
  EXPECT_EQ(textilePixel(*level, 1, 0, 0), level->textiles[2 + 65536]);
  // 2 + 65536 + 255 * 256 + 253 = 131071, the last byte held. The next two pixels would fall on
  // 131072 and 131073, hence the header tail.
  EXPECT_EQ(textilePixel(*level, 1, 253, 255), level->textiles[2 * 65536 - 1]);
  EXPECT_EQ(textilePixel(*level, 1, 254, 255), 0xA1);
  EXPECT_EQ(textilePixel(*level, 1, 255, 255), 0xA2);
}

TEST(Palette, SixBitPartsAreScaledToEight) {
  LevelPtr level = newLevel();
  level->palette.bytes[3 * 5] = 63;
  level->palette.bytes[3 * 5 + 1] = 1;
  level->palette.bytes[3 * 5 + 2] = 0xFF;  // bits above the six are not colour
  const Rgb colour = paletteColour(*level, 5);
  // Scaling is by four, so full brightness gives 63 * 4 = 252 and not 255; 0xFF is first cut to 63
  // and ends the same.
  EXPECT_EQ(colour.r, 252);
  EXPECT_EQ(colour.g, 4);
  EXPECT_EQ(colour.b, 252);
}

// A mesh at word `at` of the mesh data: the centre and radius, two vertices
// and a third, normals, one textured rectangle, one coloured triangle.
std::vector<std::uint16_t> meshWords() {
  // 32 words in all. The vertex count is word 5, the light words are 16 to 18, and the coloured
  // triangle's corners are words 28 to 30. The negative count says that light words follow in
  // place of normals, and a reader must step over them to reach the faces. Adding or removing a
  // word shifts the numbers the damage cases expect.
  return {1,  2,  3,  100, 0,  // centre, radius
          3,                   // vertices
          10, 20, 30, 11,  21, 31,     12, 22, 32, static_cast<std::uint16_t>(-3),
          0,  0,  0,                    // one light word a vertex
          1,  0,  1,  2,   0,  0x8004,  // a textured rectangle naming vertex 0 twice
          0,                            // no textured triangles
          0,                            // no coloured rectangles
          1,  2,  1,  0,   9};          // a coloured triangle in palette colour 9
}

void giveMesh(Level& level, const std::vector<std::uint16_t>& words, std::uint32_t at) {
  for (std::size_t i = 0; i < words.size(); ++i) put(level.meshData[at + i], {words[i]});
  level.meshDataCount = static_cast<std::uint32_t>(at + words.size());
  level.meshPointerCount = 2;
  // A mesh pointer counts bytes while the mesh data is indexed in words: word 4 is byte 8. Pointer
  // 1 is the one set, so tests ask for mesh 1.
  const std::uint32_t bytes = 2 * at;
  std::memcpy(level.meshPointers[1].bytes, &bytes, 4);
}

TEST(StaticGeometry, ReadsVerticesAndEveryKindOfFace) {
  LevelPtr level = newLevel();
  giveMesh(*level, meshWords(), 4);
  const StaticGeometry mesh = staticGeometry(*level, 1);
  EXPECT_TRUE(mesh.damage.empty());
  ASSERT_EQ(mesh.vertices.size(), 3u);
  EXPECT_EQ(mesh.vertices[2].x, 12);
  EXPECT_EQ(mesh.vertices[2].z, 32);
  ASSERT_EQ(mesh.faces.size(), 2u);
  EXPECT_TRUE(mesh.faces[0].textured);
  // 0x8004 with its top bit masked off, as for room faces.
  EXPECT_EQ(mesh.faces[0].texture, 4);
  EXPECT_FALSE(mesh.faces[1].textured);
  EXPECT_EQ(mesh.faces[1].cornerCount, 3);
  EXPECT_EQ(mesh.faces[1].texture, 9);
}

TEST(StaticGeometry, DamageStopsTheReadingWithItsReason) {
  const struct {
    const char* name;
    void (*damage)(Level&);
    MeshDamageCode code;
    std::int64_t a;
    std::int64_t b;
  } cases[] = {
      {"mesh past the pointers", [](Level& l) { l.meshPointerCount = 1; },
       MeshDamageCode::kMeshPastTable, 1, 1},
      {"pointer past the data",
       [](Level& l) {
         // Byte 140000 is word 70000, and the first word needed there is the vertex count five
         // words on, hence 70005 against the 36 words present (4 before the mesh and its 32).
         const std::uint32_t bytes = 2 * 70000;
         std::memcpy(l.meshPointers[1].bytes, &bytes, 4);
       },
       MeshDamageCode::kMeshPastData, 70005, 36},
      {"data cut short", [](Level& l) { l.meshDataCount = 30; }, MeshDamageCode::kMeshPastData, 30,
       30},
      {"vertex count past the data", [](Level& l) { put(l.meshData[9], {30000}); },
       MeshDamageCode::kMeshPastData, 36, 36},
      {"face past the vertices", [](Level& l) { put(l.meshData[4 + 28], {3}); },
       MeshDamageCode::kVertexPastEnd, 3, 3},
      {"count past the record", [](Level& l) { l.meshDataCount = 0xFFFFFFFF; },
       MeshDamageCode::kNone, 0, 0},
  };
  // With the data cut to 30 words, the first one missing is word 30, the count of coloured
  // rectangles. A vertex count of 30000 runs on until word 36, the first past the end. Word 4 + 28
  // is the coloured triangle's first corner. A meshDataCount beyond the record is not damage in
  // itself: the mesh still lies within the array and reads whole.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelPtr level = newLevel();
    giveMesh(*level, meshWords(), 4);
    c.damage(*level);
    const StaticGeometry mesh = staticGeometry(*level, 1);
    EXPECT_EQ(mesh.damage.code, c.code);
    EXPECT_EQ(mesh.damage.a, c.a);
    EXPECT_EQ(mesh.damage.b, c.b);
    EXPECT_LE(mesh.faces.size(), 2u);
  }
}

// The demo is drawn from these: every room's mesh, texture, page and static
// mesh must be sound, and its floors face up.
TEST(DemoLevel, EveryRoomMeshTextureAndStaticIsSound) {
  LevelPtr level = testing::loadedLevel(testing::demoLevel());
  // An assertion, since the page check below relies on page 0 being the only one.
  ASSERT_EQ(textilePages(*level).count, 1);
  EXPECT_TRUE(textilePages(*level).damage.empty());
  int statics = 0;
  for (int r = 0; r < level->roomCount; ++r) {
    SCOPED_TRACE(r);
    const RoomMesh mesh = roomMesh(level->rooms[r]);
    EXPECT_TRUE(mesh.damage.empty());
    EXPECT_GT(mesh.faces.size(), 8u);
    for (const MeshFace& face : mesh.faces) {
      const auto texture = objectTexture(*level, face.texture);
      ASSERT_TRUE(texture);
      EXPECT_LT(texture->page, 1);
    }
    for (const RoomStatic& placed : roomStatics(level->rooms[r])) {
      const auto table = staticMeshById(*level, placed.meshId);
      ASSERT_TRUE(table) << placed.meshId;
      const StaticGeometry geometry = staticGeometry(*level, table->firstMesh);
      EXPECT_TRUE(geometry.damage.empty());
      EXPECT_EQ(geometry.faces.size(), 6u);
      ++statics;
    }
  }
  // Guards against the inner loop passing because it found no statics to check.
  EXPECT_EQ(statics, 2);
}

}  // namespace
}  // namespace startset
