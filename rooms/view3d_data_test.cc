#include "rooms/view3d_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "level/heights.h"
#include "level/room_mesh.h"
#include "level/sectors.h"
#include "level/statics.h"
#include "tests/level_builder.h"
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

std::string viewData(const Level& level) {
  std::string out;
  writeViewData(level, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

std::vector<std::int16_t> decodeWords(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  for (std::size_t i = 0; i + 3 < text.size(); i += 4) {
    std::uint32_t group = 0;
    int real = 0;
    for (int k = 0; k < 4; ++k) {
      const std::size_t d = digits.find(text[i + k]);
      group = group << 6 | static_cast<std::uint32_t>(d == std::string::npos ? 0 : d);
      if (text[i + k] != '=') ++real;
    }
    for (int k = 0; k < real - 1; ++k) bytes += static_cast<char>(group >> (16 - 8 * k) & 0xFF);
  }
  std::vector<std::int16_t> words(bytes.size() / 2);
  if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 2);
  return words;
}

// The `n`-th (from 0) string value of `"key":` in `json`.
std::string field(const std::string& json, const std::string& key, int n = 0) {
  std::size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    at = json.find("\"" + key + "\":\"", at);
    if (at == std::string::npos) return "<none>";
    at += key.size() + 4;
  }
  return json.substr(at, json.find('"', at) - at);
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
}

TEST(Base64, EncodesEveryLengthWithPadding) {
  const struct {
    std::string bytes, text;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {std::string("\xFF\xFE\x00", 3), "//4A"},
               {std::string("\x00\x00", 2), "AAA="}};
  for (const auto& c : cases) EXPECT_EQ(base64(c.bytes), c.text) << c.text;
}

TEST(ViewData, CarriesTheDemosMeshesFloorsAndPages) {
  LevelPtr level = testing::loadedLevel(testing::demoLevel());
  const std::string json = viewData(*level);
  EXPECT_NE(json.find("\"pageCount\":1,\"pagesDamage\":\"\""), std::string::npos);
  EXPECT_NE(json.find("\"facesCut\":false,\"tilesCut\":false,\"pagesCut\":false}"),
            std::string::npos);
  EXPECT_EQ(json.find('<'), std::string::npos);
  EXPECT_EQ(decodeWords(field(json, "palette")).size(), 384u);
  // Room 1's vertices as the mesh reader has them, four words each.
  const RoomMesh mesh = roomMesh(level->rooms[0]);
  const std::vector<std::int16_t> vertices = decodeWords(field(json, "v"));
  ASSERT_EQ(vertices.size(), 4 * mesh.vertices.size());
  EXPECT_EQ(vertices[4 * 7 + 1], mesh.vertices[7].y);
  EXPECT_EQ(decodeWords(field(json, "f")).size(), 6 * mesh.faces.size());
  // Its floors: a wall has none; row 2, col 4 slopes along x by one click.
  const std::vector<std::int16_t> floors = decodeWords(field(json, "floors"));
  const Room& hall = level->rooms[0];
  ASSERT_EQ(floors.size(), 4u * hall.zSectors * hall.xSectors);
  EXPECT_EQ(floors[0], -32768);
  const int sloped = 4 * (1 * hall.xSectors + 3);
  EXPECT_EQ(floors[sloped], 0);        // clicks
  EXPECT_EQ(floors[sloped + 1], 255);  // the low-x edge lower by 1 x 1023 / 4
  EXPECT_EQ(floors[sloped + 2], 0);
  EXPECT_EQ(floors[sloped + 3], 255);
  // Both statics' meshes, each a box of six faces.
  EXPECT_EQ(count(json, "\"damage\":\"\"}"), 2u + level->roomCount);
  EXPECT_EQ(decodeWords(field(json, "f", 1)).size() % 6, 0u);
}

// A tile's floor as the page draws it from the data: clicks, then the drops
// of three corners, the fourth in their plane.
std::vector<std::int32_t> cornersOf(const std::vector<std::int16_t>& floors, std::size_t tile) {
  const std::int32_t y = floors[4 * tile] * 256;
  const auto drop = [&](int k) { return static_cast<std::uint16_t>(floors[4 * tile + k]); };
  return {y + drop(1), y + drop(2), y + drop(2) + drop(3) - drop(1), y + drop(3)};
}

// Heights the game's 16 bits cannot hold: a floor of -128 clicks, y -32768,
// is a floor and not the wall's mark; one of 127 clicks sloping by 4 along x
// and z has corners down to y 34558.
TEST(ViewData, AFloorAtEitherEndOfTheHeightsIsDrawnWhereItIs) {
  LevelPtr level = testing::loadedLevel(testing::heightEdgesLevel());
  const std::string json = viewData(*level);
  const int top = level->roomCount - 2, bottom = level->roomCount - 1;
  const std::vector<std::int16_t> high = decodeWords(field(json, "floors", top));
  const std::vector<std::int16_t> low = decodeWords(field(json, "floors", bottom));
  ASSERT_EQ(high.size(), 4u * 3 * 4);
  ASSERT_EQ(low.size(), 4u * 3 * 4);
  EXPECT_EQ(high[0], -32768);  // the corner: a wall
  EXPECT_EQ(high[4 * (1 * 4 + 1)], -128);
  EXPECT_EQ(cornersOf(high, 1 * 4 + 1),
            (std::vector<std::int32_t>{-32768, -32768, -32768, -32768}));
  // Corners low x low z, high x low z, high x high z, low x high z.
  for (const std::size_t tile : {1 * 4 + 1, 1 * 4 + 2})
    EXPECT_EQ(cornersOf(low, tile), (std::vector<std::int32_t>{34558, 33535, 32512, 33535}))
        << tile;
  EXPECT_EQ(low[4 * 1], -32768);  // row 1, col 2: a wall
}

TEST(ViewData, CapsTheFacesAndPagesOfAnyLevelAndSaysSo) {
  LevelPtr level = newLevel();
  level->roomCount = 150;
  for (Room& room : level->rooms) {
    room.vertexCount = 400;
    room.rectangleCount = 3000;
    room.triangleCount = 1250;
    room.zSectors = 32;
    room.xSectors = 32;
  }
  level->textileBytes = 20 * 65536;
  level->textiles = static_cast<std::uint8_t*>(std::calloc(20 * 65536, 1));
  ASSERT_NE(level->textiles, nullptr);
  const std::string json = viewData(*level);
  std::size_t faces = 0;
  for (int r = 0; r < 150; ++r) faces += decodeWords(field(json, "f", r)).size() / 6;
  EXPECT_EQ(faces, static_cast<std::size_t>(kMaxViewFaces));
  std::size_t vertices = 0, tiles = 0;
  for (int r = 0; r < 150; ++r) {
    vertices += decodeWords(field(json, "v", r)).size() / 4;
    tiles += decodeWords(field(json, "floors", r)).size() / 4;
  }
  EXPECT_EQ(vertices, static_cast<std::size_t>(kMaxViewVertices));
  EXPECT_EQ(tiles, static_cast<std::size_t>(kMaxViewTiles));
  EXPECT_NE(json.find("\"facesCut\":true,\"tilesCut\":true,\"pagesCut\":true}"), std::string::npos);
  EXPECT_NE(json.find("\"pageCount\":20"), std::string::npos);
  const std::size_t pages = json.find("\"pages\":[");
  const std::string list = json.substr(pages, json.find(']', pages) - pages);
  EXPECT_EQ(count(list, "\""), 2u + 2u * kMaxViewPages);  // the key's quotes and each page's
}

// Statics' meshes share the vertex budget: a damaged level whose static
// meshes each name the same large mesh cannot make the page large.
TEST(ViewData, CapsTheVerticesOfStaticsMeshesToo) {
  LevelPtr level = newLevel();
  level->roomCount = 1;
  Room& room = level->rooms[0];
  constexpr int kMeshes = 50;
  constexpr std::int16_t kVertices = 21000;
  room.roomStaticCount = kMeshes;
  level->staticMeshCount = kMeshes;
  level->meshPointerCount = kMeshes;
  for (std::uint16_t i = 0; i < kMeshes; ++i) {
    std::memcpy(room.roomStatics[i].bytes + 16, &i, 2);  // placed: mesh id i
    const std::uint32_t id = i;
    std::memcpy(level->staticMeshes[i].bytes, &id, 4);
    std::memcpy(level->staticMeshes[i].bytes + 4, &i, 2);  // its first mesh, at word 0
    std::memcpy(level->staticMeshes[i].bytes + 30, &kStaticVisible, 2);
  }
  // At word 0: centre and radius, the vertex count, the vertices (all 0),
  // no normals and no faces.
  std::memcpy(level->meshData[5].bytes, &kVertices, 2);
  level->meshDataCount = 5 + 1 + 3 * kVertices + 1 + 4;
  const std::string json = viewData(*level);
  const std::string meshes = json.substr(json.find("\"meshes\":["));
  std::size_t vertices = 0;
  for (int m = 0; m < kMeshes; ++m) vertices += decodeWords(field(meshes, "v", m)).size() / 3;
  EXPECT_EQ(vertices, static_cast<std::size_t>(kMaxViewVertices));
  EXPECT_NE(json.find("\"facesCut\":true"), std::string::npos);
}

TEST(ViewData, NamesDamageAndMarksFacesItCannotTexture) {
  LevelPtr level = newLevel();
  level->roomCount = 1;
  Room& room = level->rooms[0];
  room.vertexCount = 3;
  room.rectangleCount = 2;
  const std::uint16_t faces[2][5] = {{0, 1, 2, 0, 9}, {0, 1, 2, 5, 0}};  // texture 9; vertex 5
  std::memcpy(room.rectangles[0].bytes, faces[0], 10);
  std::memcpy(room.rectangles[1].bytes, faces[1], 10);
  level->objectTextureCount = 1;
  const std::string json = viewData(*level);
  const std::vector<std::int16_t> f = decodeWords(field(json, "f"));
  ASSERT_EQ(f.size(), 6u);  // the face past the vertices is left out
  EXPECT_EQ(f[4], 9);
  EXPECT_EQ(f[5], 2);  // drawn without a texture
  EXPECT_NE(json.find("\"damage\":\"a face names vertex 5 of 3: left out\""), std::string::npos);
  level->rooms[0].rectangleCount = 1;
  EXPECT_NE(viewData(*level).find("\"damage\":\"a face names texture 9 of 1: drawn grey\""),
            std::string::npos);
}

}  // namespace
}  // namespace startset
