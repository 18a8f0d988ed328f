#include "rooms/svg.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "level/tiles.h"
#include "level/units.h"
#include "rooms/svg_text.h"

namespace startset {
namespace {

// The colours level builders know from viewers.
constexpr const char* kFloorColour = "#008080";
constexpr const char* kWallColour = "#808080";
constexpr const char* kTriggerColour = "#ff69b4";
constexpr const char* kKillColour = "#e00000";
constexpr const char* kDoorColour = "#000000";
constexpr const char* kPitColour = "#8b0000";
constexpr const char* kAboveColour = "#000000";
constexpr const char* kDamageColour = "#ffd700";
constexpr const char* kLaraColour = "#ff8c00";
constexpr const char* kDryRoomColour = "#b4d2b4";
constexpr const char* kWaterRoomColour = "#3c78dc";

// The room picture: tiles of 40 pixels, row numbers left of the grid, column
// numbers under it, the legend below. Labels sit in a tile's upper part so
// that its centre always shows the tile's colour.
constexpr std::int64_t kTile = 40;
constexpr std::int64_t kLeft = 48;
constexpr std::int64_t kTop = 36;
constexpr std::int64_t kRight = 16;
constexpr std::int64_t kLegendItemWidth = 150;
constexpr std::int64_t kLegendColumns = 4;

// The plan: at most this many pixels across, at most 24 a tile, at least 1.
constexpr std::int64_t kPlanMargin = 24;
constexpr std::int64_t kPlanPixels = 1200;
constexpr std::int64_t kPlanMaxTile = 24;

std::string num(std::int64_t value) { return std::to_string(value); }

std::string header(std::int64_t width, std::int64_t height) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         num(width) + "\" height=\"" + num(height) + "\" viewBox=\"0 0 " + num(width) + " " +
         num(height) +
         "\" font-family=\"sans-serif\">\n"
         "<rect x=\"0\" y=\"0\" width=\"" +
         num(width) + "\" height=\"" + num(height) + "\" fill=\"#ffffff\"/>\n";
}

std::string rect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                 const char* fill, const std::string& extra = "") {
  return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(width) + "\" height=\"" +
         num(height) + "\" fill=\"" + fill + "\"" + extra;
}

std::string text(std::int64_t x, std::int64_t y, const std::string& content,
                 const char* anchor = "start", int size = 12, const char* fill = "#000000") {
  return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" + num(size) +
         "\" text-anchor=\"" + anchor + "\" fill=\"" + fill + "\">" + xmlEscape(content) +
         "</text>\n";
}

std::string titled(const std::string& element, const std::string& title) {
  return element + "><title>" + xmlEscape(title) + "</title></" +
         element.substr(1, element.find(' ') - 1) + ">\n";
}

struct TilePaint {
  const char* fill;
  std::string label;  // drawn in the tile's upper part
  const char* labelColour;
};

TilePaint paintOf(const TileSurvey& tile) {
  if (!tile.damage.empty()) return {kDamageColour, "?", "#000000"};
  switch (tile.kind) {
    case TileKind::kWall:
      return {kWallColour, "", "#000000"};
    case TileKind::kDoor:
      return {kDoorColour, tile.doorTo ? num(*tile.doorTo + 1) : "?", "#ffffff"};
    case TileKind::kPit:
      return {kPitColour, tile.roomBelow ? num(*tile.roomBelow + 1) : "", "#ffffff"};
    case TileKind::kOutside:
      return {"#ffffff", "", "#000000"};
    case TileKind::kFloor:
      break;
  }
  if (tile.kill) return {kKillColour, "", "#000000"};
  if (tile.trigger) return {kTriggerColour, "", "#000000"};
  return {kFloorColour, "", "#000000"};
}

struct LegendEntry {
  const char* fill;
  const char* name;
  bool markAbove;  // the small square of an opening above
};

constexpr LegendEntry kLegend[] = {
    {kFloorColour, "floor", false},         {kWallColour, "wall", false},
    {kTriggerColour, "trigger", false},     {kKillColour, "kill", false},
    {kDoorColour, "doorway (room)", false}, {kPitColour, "opening below", false},
    {"#ffffff", "opening above", true},     {kDamageColour, "? damaged", false},
    {kLaraColour, "Lara's start", false},
};

std::string legendEntry(std::int64_t x, std::int64_t y, const LegendEntry& entry) {
  std::string out = rect(x, y, 14, 14, entry.fill, " stroke=\"#000000\"/>\n");
  if (entry.markAbove) out += rect(x + 8, y + 1, 5, 5, kAboveColour, "/>\n");
  return out + text(x + 20, y + 12, entry.name);
}

}  // namespace

std::string renderRoomSvg(const RoomSurvey& room) {
  const RoomSummary& summary = room.summary;
  const std::int64_t rows = std::max(summary.rows, 0);
  const std::int64_t cols = std::max(summary.cols, 0);
  const std::int64_t gridWidth = cols * kTile;
  const std::int64_t gridHeight = rows * kTile;
  const std::int64_t gridBottom = kTop + gridHeight;
  const std::int64_t legendTop = gridBottom + 30;
  const auto legendRows =
      (static_cast<std::int64_t>(std::size(kLegend)) + kLegendColumns - 1) / kLegendColumns;
  const std::int64_t width =
      std::max(kLeft + gridWidth + kRight, 2 * 8 + kLegendColumns * kLegendItemWidth);
  const std::int64_t height = legendTop + legendRows * 22 + 8;

  std::string svg = header(width, height);
  std::string heading = "Room " + num(summary.index + 1) + " (index " + num(summary.index) +
                        "): " + num(summary.rows) + " rows x " + num(summary.cols) + " cols";
  if (summary.water) heading += ", water";
  if (room.tiles.empty()) heading += ", no tiles";
  svg += text(8, 20, heading, "start", 14);

  // Row 1 is the southern edge (lowest z): north is up.
  for (const TileSurvey& tile : room.tiles) {
    if (tile.zi < 0 || tile.zi >= rows || tile.xi < 0 || tile.xi >= cols) continue;
    const std::int64_t x = kLeft + tile.xi * kTile;
    const std::int64_t y = gridBottom - (tile.zi + 1) * kTile;
    const TilePaint paint = paintOf(tile);
    svg += titled(rect(x, y, kTile, kTile, paint.fill, " stroke=\"#ffffff\" stroke-width=\"1\""),
                  tileTitle(tile));
    if (tile.roomAbove) svg += rect(x + kTile - 10, y + 2, 8, 8, kAboveColour, "/>\n");
    if (!paint.label.empty()) {
      svg += text(x + kTile / 2, y + 13, paint.label, "middle", 11, paint.labelColour);
    }
  }
  for (std::int64_t row = 1; row <= rows; ++row) {
    svg += text(kLeft - 6, gridBottom - row * kTile + kTile / 2 + 4, num(row), "end");
  }
  for (std::int64_t col = 1; col <= cols; ++col) {
    svg += text(kLeft + (col - 1) * kTile + kTile / 2, gridBottom + 16, num(col), "middle");
  }

  // Lara's dot where her start item stands, when that is on this room's grid.
  if (room.lara && room.lara->room == summary.index) {
    const LaraPlace& lara = *room.lara;
    const std::int64_t dx =
        std::int64_t{lara.x} - tileIndexAt(summary.originX, 0) * std::int64_t{kTileSize};
    const std::int64_t dz =
        std::int64_t{lara.z} - tileIndexAt(summary.originZ, 0) * std::int64_t{kTileSize};
    if (dx >= 0 && dx <= cols * kTileSize && dz >= 0 && dz <= rows * kTileSize) {
      const std::int64_t cx = kLeft + dx * kTile / kTileSize;
      const std::int64_t cy = gridBottom - dz * kTile / kTileSize;
      svg += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"6\" fill=\"" + kLaraColour +
             "\" stroke=\"#000000\" stroke-width=\"1\">" + "<title>" +
             xmlEscape(describeLara(lara)) + "</title></circle>\n";
    }
  }

  for (std::size_t i = 0; i < std::size(kLegend); ++i) {
    const auto column = static_cast<std::int64_t>(i) % kLegendColumns;
    const auto line = static_cast<std::int64_t>(i) / kLegendColumns;
    svg += legendEntry(8 + column * kLegendItemWidth, legendTop + line * 22, kLegend[i]);
  }
  svg += "</svg>\n";
  return svg;
}

std::string renderLevelSvg(const LevelSurvey& level) {
  // The plan's extent in tiles; rooms without tiles still mark their origin.
  std::int64_t minX = 0, maxX = 1, minZ = 0, maxZ = 1;
  bool first = true;
  for (const RoomSummary& room : level.rooms) {
    const std::int64_t x0 = tileIndexAt(room.originX, 0), z0 = tileIndexAt(room.originZ, 0);
    const std::int64_t x1 = x0 + std::max(room.cols, 0), z1 = z0 + std::max(room.rows, 0);
    if (first) {
      minX = x0, maxX = x1, minZ = z0, maxZ = z1;
      first = false;
    }
    minX = std::min(minX, x0), maxX = std::max(maxX, x1);
    minZ = std::min(minZ, z0), maxZ = std::max(maxZ, z1);
  }
  const std::int64_t extent = std::max({maxX - minX, maxZ - minZ, std::int64_t{1}});
  const std::int64_t tile = std::clamp(kPlanPixels / extent, std::int64_t{1}, kPlanMaxTile);
  const std::int64_t planTop = kPlanMargin + 12;
  const std::int64_t width = std::max(2 * kPlanMargin + (maxX - minX) * tile, std::int64_t{320});
  const std::int64_t height = planTop + (maxZ - minZ) * tile + kPlanMargin;
  const auto px = [&](std::int64_t x) { return kPlanMargin + (x - minX) * tile; };
  const auto py = [&](std::int64_t z) { return planTop + (maxZ - z) * tile; };

  std::string svg = header(width, height);
  std::string heading =
      num(static_cast<std::int64_t>(level.rooms.size())) + " rooms, seen from above";
  if (!level.lara) heading += "; no start item";
  svg += text(8, 20, heading, "start", 14);

  // Lower rooms first (the largest yBottom), so that higher ones lie on top.
  std::vector<const RoomSummary*> order;
  for (const RoomSummary& room : level.rooms) order.push_back(&room);
  std::stable_sort(order.begin(), order.end(), [](const RoomSummary* a, const RoomSummary* b) {
    return a->yBottom > b->yBottom;
  });
  // A room that a higher one covers keeps its outline and its number on top.
  std::string outlines, labels;
  for (const RoomSummary* room : order) {
    const std::int64_t x = px(tileIndexAt(room->originX, 0));
    const std::int64_t y = py(tileIndexAt(room->originZ, 0) + std::max(room->rows, 0));
    const std::int64_t w = std::max(room->cols, 0) * tile, h = std::max(room->rows, 0) * tile;
    svg += titled(rect(x, y, w, h, room->water ? kWaterRoomColour : kDryRoomColour),
                  describeRoom(*room));
    outlines += rect(x, y, w, h, "none", " stroke=\"#000000\" stroke-width=\"1\"/>\n");
    labels += text(x + 3, y + 12, num(room->index + 1), "start", 11);
  }
  svg += outlines + labels;

  if (level.lara) {
    const LaraPlace& lara = *level.lara;
    const std::int64_t x = lara.x, z = lara.z;
    const std::int64_t unit = kTileSize;
    if (x >= minX * unit && x <= maxX * unit && z >= minZ * unit && z <= maxZ * unit) {
      const std::int64_t cx = kPlanMargin + (x - minX * unit) * tile / unit;
      const std::int64_t cy = planTop + (maxZ * unit - z) * tile / unit;
      svg += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"6\" fill=\"" + kLaraColour +
             "\" stroke=\"#000000\" stroke-width=\"1\">" + "<title>" +
             xmlEscape(describeLara(lara)) + "</title></circle>\n";
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace startset
