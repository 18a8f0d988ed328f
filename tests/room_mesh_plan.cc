#include "tests/room_mesh_plan.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <tuple>

namespace startset::testing {
namespace {

constexpr int kTile = 1024;
constexpr int kClick = 256;
constexpr std::int8_t kWall = -127;

struct Point {
  int x = 0;
  int y = 0;
  int z = 0;
};

// What the mesh needs of a sector's floor data: its slopes and its doorway.
struct SectorData {
  int floorX = 0, floorZ = 0;
  int ceilingX = 0, ceilingZ = 0;
  int doorway = -1;
};

SectorData readSectorData(const std::vector<std::uint16_t>& words, std::uint16_t index) {
  SectorData data;
  if (index == 0) return data;
  for (std::size_t at = index; at + 1 < words.size();) {
    const std::uint16_t setup = words[at];
    const int function = setup & 0x1F;
    const auto x = static_cast<std::int8_t>(words[at + 1] & 0xFF);
    const auto z = static_cast<std::int8_t>(words[at + 1] >> 8);
    if (function == 1)
      data.doorway = words[at + 1];
    else if (function == 2)
      std::tie(data.floorX, data.floorZ) = std::pair<int, int>{x, z};
    else if (function == 3)
      std::tie(data.ceilingX, data.ceilingZ) = std::pair<int, int>{x, z};
    else
      break;  // the rest does not shape the room
    if (setup & 0x8000) break;
    at += 2;
  }
  return data;
}

// The height of a floor or ceiling of `clicks` at corner (cx, cz) of its
// tile, each 0 for the low edge, 1 for the high one: a positive slope lowers
// the low edge by the whole slope, a negative one the high edge.
int cornerHeight(int clicks, int slopeX, int slopeZ, int cx, int cz) {
  int y = clicks * kClick;
  y += slopeX > 0 ? slopeX * kClick * (1 - cx) : -slopeX * kClick * cx;
  y += slopeZ > 0 ? slopeZ * kClick * (1 - cz) : -slopeZ * kClick * cz;
  return y;
}

// A quad whose corners go round its edge, turned so that the game draws the
// side that `visible` points to: the game's faces go clockwise on the screen,
// which in its axes (y down) makes (b - a) x (c - b) point away from the
// viewer.
std::array<Point, 4> facing(std::array<Point, 4> corners, Point visible) {
  const Point a = corners[0], b = corners[1], c = corners[2];
  const long ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const long vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
  const long nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  if (nx * visible.x + ny * visible.y + nz * visible.z > 0)
    std::reverse(corners.begin(), corners.end());
  return corners;
}

class MeshMaker {
 public:
  explicit MeshMaker(RoomPlan& room) : room_(room) {}

  void quad(const std::array<Point, 4>& round, Point visible, std::uint16_t texture) {
    const std::array<Point, 4> corners = facing(round, visible);
    FacePlan face;
    for (int i = 0; i < 4; ++i) face.corners[i] = vertex(corners[i]);
    face.texture = texture;
    room_.rectangleList.push_back(face);
  }

 private:
  std::uint16_t vertex(Point p) {
    const auto key = std::make_tuple(p.x, p.y, p.z);
    const auto found = index_.find(key);
    if (found != index_.end()) return found->second;
    if (room_.vertexList.size() >= 2000) throw std::length_error("room mesh: too many vertices");
    VertexPlan v;
    v.x = static_cast<std::int16_t>(p.x);
    v.y = static_cast<std::int16_t>(p.y);
    v.z = static_cast<std::int16_t>(p.z);
    // Light that varies across the room, so that the shading shows.
    v.lighting = static_cast<std::uint16_t>(0x0400 + ((p.x / kTile + p.z / kTile) % 3) * 0x300 +
                                            std::clamp(p.y, -4096, 4096) / 4 + 1024);
    const auto index = static_cast<std::uint16_t>(room_.vertexList.size());
    room_.vertexList.push_back(v);
    index_.emplace(key, index);
    return index;
  }

  RoomPlan& room_;
  std::map<std::tuple<int, int, int>, std::uint16_t> index_;
};

bool isOpen(const SectorPlan& s) { return s.floor != kWall || s.ceiling != kWall; }

void giveRoomMesh(RoomPlan& room, const std::vector<std::uint16_t>& floorData) {
  room.vertexList.clear();
  room.rectangleList.clear();
  room.triangleList.clear();
  room.portalList.clear();
  MeshMaker mesh(room);
  const int rows = room.zSectors, cols = room.xSectors;
  const auto at = [&](int zi, int xi) -> const SectorPlan& {
    return room.sectors[static_cast<std::size_t>(zi) + static_cast<std::size_t>(xi) * rows];
  };
  const auto dataAt = [&](int zi, int xi) {
    return readSectorData(floorData, at(zi, xi).floorDataIndex);
  };
  // A sector the room draws: open and not a doorway to another room.
  const auto drawn = [&](int zi, int xi) {
    return zi >= 0 && xi >= 0 && zi < rows && xi < cols && isOpen(at(zi, xi)) &&
           dataAt(zi, xi).doorway < 0;
  };
  const auto floorY = [&](int zi, int xi, int cx, int cz) {
    const SectorData d = dataAt(zi, xi);
    return cornerHeight(at(zi, xi).floor, d.floorX, d.floorZ, cx, cz);
  };
  const auto ceilingY = [&](int zi, int xi, int cx, int cz) {
    const SectorData d = dataAt(zi, xi);
    return cornerHeight(at(zi, xi).ceiling, d.ceilingX, d.ceilingZ, cx, cz);
  };
  for (int xi = 0; xi < cols; ++xi) {
    for (int zi = 0; zi < rows; ++zi) {
      if (!drawn(zi, xi)) continue;
      const SectorPlan& s = at(zi, xi);
      const int x0 = xi * kTile, z0 = zi * kTile;
      const auto corner = [&](int cx, int cz, int y) {
        return Point{x0 + cx * kTile, y, z0 + cz * kTile};
      };
      if (s.roomBelow == 255)
        mesh.quad({corner(0, 1, floorY(zi, xi, 0, 1)), corner(1, 1, floorY(zi, xi, 1, 1)),
                   corner(1, 0, floorY(zi, xi, 1, 0)), corner(0, 0, floorY(zi, xi, 0, 0))},
                  {0, -1, 0}, kFloorTexture);
      if (s.roomAbove == 255)
        mesh.quad({corner(0, 1, ceilingY(zi, xi, 0, 1)), corner(1, 1, ceilingY(zi, xi, 1, 1)),
                   corner(1, 0, ceilingY(zi, xi, 1, 0)), corner(0, 0, ceilingY(zi, xi, 0, 0))},
                  {0, 1, 0}, kCeilingTexture);
      // The four edges: the neighbour across each, the edge's corners on
      // this tile and on the neighbour's, and the way into this tile.
      const struct {
        int dz, dx;
        int c1x, c1z, c2x, c2z;
      } edges[] = {
          {0, -1, 0, 0, 0, 1}, {0, 1, 1, 0, 1, 1}, {-1, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 1, 1}};
      for (const auto& e : edges) {
        const int nz = zi + e.dz, nx = xi + e.dx;
        const Point inward{-e.dx, 0, -e.dz};
        const Point p1 = corner(e.c1x, e.c1z, 0), p2 = corner(e.c2x, e.c2z, 0);
        const int top1 = ceilingY(zi, xi, e.c1x, e.c1z), top2 = ceilingY(zi, xi, e.c2x, e.c2z);
        const int low1 = floorY(zi, xi, e.c1x, e.c1z), low2 = floorY(zi, xi, e.c2x, e.c2z);
        const bool inside = nz >= 0 && nx >= 0 && nz < rows && nx < cols;
        if (!inside || !isOpen(at(nz, nx))) {
          // A wall from this tile's floor to its ceiling.
          mesh.quad({Point{p1.x, top1, p1.z}, Point{p2.x, top2, p2.z}, Point{p2.x, low2, p2.z},
                     Point{p1.x, low1, p1.z}},
                    inward, kWallTexture);
          continue;
        }
        if (!drawn(nz, nx)) continue;  // a doorway: the room beyond draws it
        // The neighbour's floor at the same edge: a step where it is higher.
        const int n1x = e.c1x - e.dx, n1z = e.c1z - e.dz, n2x = e.c2x - e.dx, n2z = e.c2z - e.dz;
        const int nLow1 = floorY(nz, nx, n1x, n1z), nLow2 = floorY(nz, nx, n2x, n2z);
        if (nLow1 < low1 || nLow2 < low2)
          mesh.quad(
              {Point{p1.x, std::min(nLow1, low1), p1.z}, Point{p2.x, std::min(nLow2, low2), p2.z},
               Point{p2.x, low2, p2.z}, Point{p1.x, low1, p1.z}},
              inward, kStepTexture);
        const int nTop1 = ceilingY(nz, nx, n1x, n1z), nTop2 = ceilingY(nz, nx, n2x, n2z);
        if (nTop1 > top1 || nTop2 > top2)
          mesh.quad(
              {Point{p1.x, top1, p1.z}, Point{p2.x, top2, p2.z},
               Point{p2.x, std::max(nTop2, top2), p2.z}, Point{p1.x, std::max(nTop1, top1), p1.z}},
              inward, kWallTexture);
      }
    }
  }
  // A portal for each doorway in the ring, across the open tile beside it.
  for (int xi = 0; xi < cols; ++xi) {
    for (int zi = 0; zi < rows; ++zi) {
      const SectorData d = dataAt(zi, xi);
      if (d.doorway < 0) continue;
      int ix = xi, iz = zi;
      Point normal{0, 0, 0};
      if (xi == 0)
        ix = 1, normal.x = 1;
      else if (xi == cols - 1)
        ix = cols - 2, normal.x = -1;
      else if (zi == 0)
        iz = 1, normal.z = 1;
      else if (zi == rows - 1)
        iz = rows - 2, normal.z = -1;
      else
        continue;  // a doorway amid the floor has no side to look through
      if (!drawn(iz, ix)) continue;
      const int top = at(iz, ix).ceiling * kClick, low = at(iz, ix).floor * kClick;
      const int ex = normal.x != 0 ? std::max(xi, ix) * kTile : xi * kTile;
      const int ez = normal.z != 0 ? std::max(zi, iz) * kTile : zi * kTile;
      const int wx = normal.x != 0 ? 0 : kTile, wz = normal.z != 0 ? 0 : kTile;
      PortalPlan portal;
      portal.room = static_cast<std::uint16_t>(d.doorway);
      portal.normal[0] = static_cast<std::int16_t>(normal.x);
      portal.normal[2] = static_cast<std::int16_t>(normal.z);
      const Point corners[4] = {
          {ex, top, ez}, {ex + wx, top, ez + wz}, {ex + wx, low, ez + wz}, {ex, low, ez}};
      for (int i = 0; i < 4; ++i) {
        portal.corners[i][0] = static_cast<std::int16_t>(corners[i].x);
        portal.corners[i][1] = static_cast<std::int16_t>(corners[i].y);
        portal.corners[i][2] = static_cast<std::int16_t>(corners[i].z);
      }
      room.portalList.push_back(portal);
    }
  }
  if (room.portalList.size() > 10) throw std::length_error("room mesh: too many portals");
  room.vertices = static_cast<std::uint16_t>(room.vertexList.size());
  room.rectangles = static_cast<std::uint16_t>(room.rectangleList.size());
  room.triangles = 0;
  room.portals = static_cast<std::uint16_t>(room.portalList.size());
}

// Palette ramps of 32 shades: sand, brick, slate, moss, bronze, dark.
constexpr std::uint8_t kRamps[][3] = {{60, 52, 36}, {52, 26, 16}, {40, 42, 48},
                                      {24, 44, 20}, {50, 38, 14}, {20, 18, 24}};

std::vector<std::uint8_t> palette() {
  std::vector<std::uint8_t> bytes(768, 0);
  for (int ramp = 0; ramp < 6; ++ramp)
    for (int shade = 0; shade < 32; ++shade)
      for (int part = 0; part < 3; ++part)
        bytes[3 * (1 + ramp * 32 + shade) + part] =
            static_cast<std::uint8_t>(kRamps[ramp][part] * (12 + shade) / 44);
  return bytes;
}

// A 64 x 64 pattern of ramp `ramp` at (`left`, `top`) of the page.
void paint(std::vector<std::uint8_t>& page, int left, int top, int ramp, int kind) {
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      int shade = 20 + static_cast<int>((x * 7 + y * 13 + x * y) % 5);
      if (kind == 0 && (x < 2 || y < 2)) shade = 8;                                  // flagstones
      if (kind == 1 && (y % 16 < 2 || (x + (y / 16 % 2) * 16) % 32 < 2)) shade = 6;  // bricks
      if (kind == 2 && (x + y) % 16 < 3) shade = 12;                                 // stripes
      page[static_cast<std::size_t>(top + y) * 256 + static_cast<std::size_t>(left + x)] =
          static_cast<std::uint8_t>(1 + ramp * 32 + shade);
    }
  }
}

std::vector<std::uint8_t> textilePage() {
  std::vector<std::uint8_t> page(65536, 0);
  paint(page, 0, 0, 0, 0);    // floor: sand flagstones
  paint(page, 64, 0, 1, 1);   // wall: brick
  paint(page, 128, 0, 5, 3);  // ceiling: dark
  paint(page, 192, 0, 2, 2);  // step: slate
  paint(page, 0, 64, 4, 3);   // statue: bronze
  return page;
}

ObjectTexturePlan square(int left, int top) {
  ObjectTexturePlan texture;
  const auto low = [](int px) { return static_cast<std::uint16_t>(px << 8); };
  const auto high = [](int px) { return static_cast<std::uint16_t>(((px + 63) << 8) | 0xFF); };
  const std::uint16_t u[4] = {low(left), high(left), high(left), low(left)};
  const std::uint16_t v[4] = {low(top), low(top), high(top), high(top)};
  std::copy(u, u + 4, texture.u);
  std::copy(v, v + 4, texture.v);
  return texture;
}

// A mesh as the game stores it: the centre and radius, the vertices, one
// light word a vertex, the textured rectangles and no other faces.
std::vector<std::uint16_t> boxMesh(const std::int16_t box[6], std::uint16_t texture) {
  std::vector<std::uint16_t> words{0, 0, 0, 512, 0, 8};
  for (int i = 0; i < 8; ++i) {
    words.push_back(static_cast<std::uint16_t>(box[i & 1]));
    words.push_back(static_cast<std::uint16_t>(box[2 + (i >> 1 & 1)]));
    words.push_back(static_cast<std::uint16_t>(box[4 + (i >> 2 & 1)]));
  }
  words.push_back(static_cast<std::uint16_t>(-8));
  for (int i = 0; i < 8; ++i) words.push_back(0x0800);
  // Vertex i has bit 0 for max x, bit 1 for max y, bit 2 for max z. Each
  // face goes round its corners and is turned to be seen from outside.
  const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  const Point outward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  const auto point = [](int i) { return Point{i & 1, i >> 1 & 1, i >> 2 & 1}; };
  words.push_back(6);
  for (int f = 0; f < 6; ++f) {
    std::array<Point, 4> round{};
    for (int c = 0; c < 4; ++c) round[c] = point(faces[f][c]);
    for (const Point& p : facing(round, outward[f]))
      words.push_back(static_cast<std::uint16_t>(p.x | p.y << 1 | p.z << 2));
    words.push_back(texture);
  }
  words.insert(words.end(), {0, 0, 0});
  return words;
}

}  // namespace

void giveMeshes(LevelPlan& plan) {
  for (RoomPlan& room : plan.rooms)
    if (!room.sectors.empty()) giveRoomMesh(room, plan.floorDataWords);
  plan.textilePages = textilePage();
  plan.textileBytes = static_cast<std::uint32_t>(plan.textilePages.size());
  plan.paletteBytes = palette();
  plan.objectTextureList = {square(0, 0), square(64, 0), square(128, 0), square(192, 0),
                            square(0, 64)};
  plan.objectTextures = static_cast<std::uint32_t>(plan.objectTextureList.size());
  plan.meshDataWords.clear();
  plan.meshPointerList.clear();
  std::map<std::uint16_t, std::uint32_t> placed;  // first mesh -> its byte offset
  for (const StaticMeshPlan& mesh : plan.staticMeshList) {
    if (placed.count(mesh.firstMesh)) continue;
    placed[mesh.firstMesh] = static_cast<std::uint32_t>(2 * plan.meshDataWords.size());
    const std::vector<std::uint16_t> words = boxMesh(mesh.visibility, kStatueTexture);
    plan.meshDataWords.insert(plan.meshDataWords.end(), words.begin(), words.end());
  }
  const std::uint32_t pointers =
      std::max<std::uint32_t>(plan.meshPointers, placed.empty() ? 0 : placed.rbegin()->first + 1u);
  for (std::uint32_t i = 0; i < pointers; ++i)
    plan.meshPointerList.push_back(
        placed.count(static_cast<std::uint16_t>(i)) ? placed[static_cast<std::uint16_t>(i)] : 0);
  plan.meshData = static_cast<std::uint32_t>(plan.meshDataWords.size());
  plan.meshPointers = pointers;
}

}  // namespace startset::testing
