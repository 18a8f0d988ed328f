#include "rooms/svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/tiles.h"
#include "level/units.h"
#include "rooms/escape.h"
#include "rooms/paint.h"
#include "rooms/plan_layout.h"
#include "rooms/tile_label.h"
#include "rooms/words.h"

namespace startset {
namespace {

// The room picture: tiles of 40 pixels, row numbers left of the grid, column
// numbers under it, the legend below. Labels sit in a tile's upper part so
// that its centre always shows the tile's colour.
constexpr std::int64_t kTile = 40;
constexpr std::int64_t kLeft = 48;
constexpr std::int64_t kTop = 36;
constexpr std::int64_t kRight = 16;
constexpr std::int64_t kLegendItemWidth = 150;
constexpr std::int64_t kLegendColumns = 4;
// Bounds for rooms of any size: tiles shrink to fit the grid into
// kMaxGridPixels a side, and below kLabelledTile lose their labels; at most
// kMaxDrawnSide columns and kMaxDrawnTiles tiles are drawn.
constexpr std::int64_t kMaxGridPixels = 2400;
constexpr std::int64_t kMinTile = 2;
constexpr std::int64_t kLabelledTile = 24;
constexpr std::int64_t kMaxDrawnSide = 1200;
constexpr std::int64_t kMaxDrawnTiles = 8000;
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
  std::string label;        // drawn in the tile's upper part
  const char* labelColour;  // of the label and every mark over the tile
};

TilePaint paintFor(const TileSurvey& tile) {
  const PaintRow& row = paintRow(paintOf(tile));
  return {row.colour, tileLabel(tile), inkOn(row)};
}

// The legend: the paints as viewers order them, and the marks drawn over them.
struct LegendEntry {
  const char* fill;
  const char* name;
  bool markAbove;  // the small square of an opening above
};

std::vector<LegendEntry> legend() {
  std::vector<LegendEntry> entries;
  const auto paint = [&](Paint p) {
    entries.push_back({paintRow(p).colour, paintRow(p).legend, false});
  };
  for (const Paint p :
       {Paint::kFloor, Paint::kWall, Paint::kTrigger, Paint::kKill, Paint::kDoor, Paint::kPit})
    paint(p);
  entries.push_back({"#ffffff", "opening above", true});
  paint(Paint::kDamaged);
  paint(Paint::kStuck);
  paint(Paint::kVoid);
  entries.push_back({kMarks.lara, "Lara's start", false});
  return entries;
}

std::string legendEntry(std::int64_t x, std::int64_t y, const LegendEntry& entry) {
  std::string out = rect(x, y, 14, 14, entry.fill, " stroke=\"#000000\"/>\n");
  if (entry.markAbove) out += rect(x + 8, y + 1, 5, 5, kMarks.above, "/>\n");
  return out + text(x + 20, y + 12, entry.name);
}

// The verdict over the tile's colour: a bad tile crossed from its corners, a
// caution tile with a blue corner; the centre keeps the viewer colour.
std::string verdictMark(const TileSurvey& tile, std::int64_t x, std::int64_t y, std::int64_t size,
                        const TilePaint& paint) {
  // A wall's grey already says that nothing stands there.
  if (tile.verdict == Verdict::kGood || tile.kind == TileKind::kWall) return "";
  if (tile.verdict == Verdict::kCaution) {
    const std::int64_t s = size * 3 / 10;
    return "<path class=\"caution\" d=\"M" + num(x + 1) + " " + num(y + size - 1) + "h" + num(s) +
           "l-" + num(s) + " -" + num(s) + "z\" fill=\"" + kMarks.caution +
           "\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
  }
  const std::int64_t in = size / 10, out = size * 3 / 10;
  std::string d;
  for (const auto& [cx, cy, sx, sy] : {std::array<std::int64_t, 4>{x, y, 1, 1},
                                       {x + size, y, -1, 1},
                                       {x, y + size, 1, -1},
                                       {x + size, y + size, -1, -1}}) {
    // Appended piece by piece: MinGW's GCC 12 misreads a literal plus a
    // temporary as an overlapping copy.
    d.append("M").append(num(cx + sx * in)).append(" ").append(num(cy + sy * in));
    d.append("L").append(num(cx + sx * out)).append(" ").append(num(cy + sy * out));
  }
  return "<path class=\"bad\" d=\"" + d + "\" stroke=\"" + paint.labelColour +
         "\" stroke-width=\"3\" fill=\"none\"/>\n";
}

// A north arrow and a scale bar of one tile.
std::string northAndScale(std::int64_t x, std::int64_t y, std::int64_t tilePx) {
  // Appended piece by piece: MinGW's GCC 12 misreads a literal plus a
  // temporary as an overlapping copy.
  std::string out = "<path d=\"M";
  out.append(num(x + 7)).append(" ").append(num(y)).append("l7 16h-14z\" fill=\"#000000\"/>\n");
  out += text(x + 20, y + 14, "N (+z)");
  const std::int64_t bar = x + 80;
  out += rect(bar, y + 8, tilePx, 6, "#000000", "/>\n");
  out += text(bar + tilePx + 6, y + 14,
              std::string("1 tile = ")
                  .append(num(kTileSize))
                  .append(" units; numbers low in a tile: floor in clicks of ")
                  .append(num(kClick)));
  out += text(x, y + 34, "Crossed: bad for a start. Blue corner: caution.");
  return out;
}

}  // namespace

std::string renderRoomSvg(const RoomSurvey& room) {
  const RoomSummary& summary = room.summary;
  // Only the tiles present are drawn, and at most a bounded grid of them:
  // whatever sizes the level gives, the picture stays a few thousand pixels
  // and a few megabytes.
  const std::int64_t rows = room.tiles.empty() ? 0 : std::max(summary.rows, 0);
  const std::int64_t cols = room.tiles.empty() ? 0 : std::max(summary.cols, 0);
  const std::int64_t drawnCols = std::min(cols, kMaxDrawnSide);
  const std::int64_t drawnRows =
      std::min({rows, kMaxDrawnSide, kMaxDrawnTiles / std::max(drawnCols, std::int64_t{1})});
  const std::int64_t tilePx = std::clamp(
      kMaxGridPixels / std::max({drawnRows, drawnCols, std::int64_t{1}}), kMinTile, kTile);
  const bool labelled = tilePx >= kLabelledTile;
  const std::int64_t gridWidth = drawnCols * tilePx;
  const std::int64_t gridHeight = drawnRows * tilePx;
  const std::int64_t gridBottom = kTop + gridHeight;
  const std::int64_t legendTop = gridBottom + 30;
  const std::vector<LegendEntry> entries = legend();
  const auto legendRows =
      (static_cast<std::int64_t>(entries.size()) + kLegendColumns - 1) / kLegendColumns;
  const std::int64_t keyTop = legendTop + legendRows * 22 + 4;
  const std::int64_t width =
      std::max(kLeft + gridWidth + kRight, 2 * 8 + kLegendColumns * kLegendItemWidth);
  const std::int64_t height = keyTop + 44;

  std::string svg = header(width, height);
  std::string heading = "Room " + num(summary.index + 1) + " (index " + num(summary.index) +
                        "): " + num(summary.rows) + " rows x " + num(summary.cols) + " cols";
  if (summary.water) heading += ", water";
  if (summary.baseRoom) heading += ", alternate of room " + num(*summary.baseRoom + 1);
  if (summary.alternate) heading += ", flips to room " + num(*summary.alternate + 1);
  if (summary.closed) heading += ", closed: no way out";
  if (room.tiles.empty()) heading += ", no tiles";
  if (drawnRows < rows || drawnCols < cols)
    heading += "; drawn: rows 1-" + num(drawnRows) + ", cols 1-" + num(drawnCols);
  svg += text(8, 20, heading, "start", 14);

  // Row 1 is the southern edge (lowest z): north is up.
  for (const TileSurvey& tile : room.tiles) {
    if (tile.zi < 0 || tile.zi >= drawnRows || tile.xi < 0 || tile.xi >= drawnCols) continue;
    const std::int64_t x = kLeft + tile.xi * tilePx;
    const std::int64_t y = gridBottom - (tile.zi + 1) * tilePx;
    const TilePaint paint = paintFor(tile);
    svg += titled(rect(x, y, tilePx, tilePx, paint.fill, " stroke=\"#ffffff\" stroke-width=\"1\""),
                  tileTitle(tile));
    if (!labelled) {
      svg += verdictMark(tile, x, y, tilePx, paint);
      continue;
    }
    // In the tile's ink, which a doorway's black would hide.
    if (tile.roomAbove) svg += rect(x + tilePx - 10, y + 2, 8, 8, paint.labelColour, "/>\n");
    if (!paint.label.empty()) {
      svg += text(x + tilePx / 2, y + 13, paint.label, "middle", 11, paint.labelColour);
    }
    // The floor's height in clicks in the lower part; the centre keeps the colour.
    if (const std::optional<std::int64_t> clicks = floorClicks(tile))
      svg += text(x + tilePx / 2, y + tilePx - 4, num(*clicks), "middle", 10, paint.labelColour);
    svg += verdictMark(tile, x, y, tilePx, paint);
  }
  if (labelled) {
    for (std::int64_t row = 1; row <= drawnRows; ++row) {
      svg += text(kLeft - 6, gridBottom - row * tilePx + tilePx / 2 + 4, num(row), "end");
    }
    for (std::int64_t col = 1; col <= drawnCols; ++col) {
      svg += text(kLeft + (col - 1) * tilePx + tilePx / 2, gridBottom + 16, num(col), "middle");
    }
  }

  // Lara's dot at her exact corner, measured from the room's world origin.
  if (room.lara && room.lara->room == summary.index) {
    const LaraPlace& lara = *room.lara;
    const std::int64_t dx = std::int64_t{lara.x} - summary.originX;
    const std::int64_t dz = std::int64_t{lara.z} - summary.originZ;
    if (dx >= 0 && dx <= drawnCols * kTileSize && dz >= 0 && dz <= drawnRows * kTileSize &&
        !room.tiles.empty()) {
      const std::int64_t cx = kLeft + dx * tilePx / kTileSize;
      const std::int64_t cy = gridBottom - dz * tilePx / kTileSize;
      svg += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"6\" fill=\"" + kMarks.lara +
             "\" stroke=\"#000000\" stroke-width=\"1\">" + "<title>" +
             xmlEscape(describeLara(lara)) + "</title></circle>\n";
    }
  }

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto column = static_cast<std::int64_t>(i) % kLegendColumns;
    const auto line = static_cast<std::int64_t>(i) / kLegendColumns;
    svg += legendEntry(8 + column * kLegendItemWidth, legendTop + line * 22, entries[i]);
  }
  svg += northAndScale(8, keyTop, tilePx);
  svg += "</svg>\n";
  return svg;
}

std::string renderLevelSvg(const LevelSurvey& level) {
  const PlanLayout plan = layOutPlan(level);
  std::string svg = header(plan.width, plan.height);
  std::string heading =
      num(static_cast<std::int64_t>(level.rooms.size())) + " rooms, seen from above";
  if (!level.lara) heading += "; no start item";
  if (plan.laidOut < level.rooms.size()) heading += "; the first " + num(kMaxPlanRooms) + " drawn";
  svg += text(8, 20, heading, "start", 14);

  // An alternate is only an outline, so that its base room keeps its colour.
  // A room that a higher one covers keeps its outline and its number on top.
  std::string outlines;
  for (const PlanBox& box : plan.boxes) {
    const RoomSummary& room = *box.room;
    if (!box.alternate)
      svg += titled(
          rect(box.x, box.y, box.width, box.height, room.water ? kMarks.waterRoom : kMarks.dryRoom),
          describeRoom(room));
    std::string stroke = " stroke=\"#000000\" stroke-width=\"1\"";
    if (box.alternate) stroke = " stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"4 3\"";
    if (box.closed) stroke = " stroke=\"" + std::string(kMarks.closed) + "\" stroke-width=\"3\"";
    if (box.lara) stroke = " stroke=\"" + std::string(kMarks.lara) + "\" stroke-width=\"3\"";
    const std::string outline = rect(
        box.x + box.inset, box.y + box.inset, std::max<std::int64_t>(box.width - 2 * box.inset, 0),
        std::max<std::int64_t>(box.height - 2 * box.inset, 0), "none", stroke);
    outlines += box.alternate ? titled(outline, describeRoom(room)) : outline + "/>\n";
  }
  svg += outlines;
  for (const PlanLabel& label : plan.labels) svg += text(label.x, label.y, label.text, "start", 11);

  // Where empty distance is left out, a dashed line says how much.
  for (const PlanBreak& gap : plan.breaks) {
    const std::int64_t x1 = gap.acrossX ? gap.at : plan.margin;
    const std::int64_t y1 = gap.acrossX ? plan.top : gap.at;
    const std::int64_t x2 = gap.acrossX ? gap.at : plan.width - plan.margin;
    const std::int64_t y2 = gap.acrossX ? plan.height - plan.margin : gap.at;
    svg += titled("<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) +
                      "\" y2=\"" + num(y2) + "\" stroke=\"#808080\" stroke-dasharray=\"2 4\"",
                  std::string(gap.acrossX ? "x" : "z") + " skips " + num(gap.skipped) + " units");
  }

  if (plan.lara) {
    svg += "<circle cx=\"" + num(plan.lara->first) + "\" cy=\"" + num(plan.lara->second) +
           "\" r=\"6\" fill=\"" + kMarks.lara + "\" stroke=\"#000000\" stroke-width=\"1\">" +
           "<title>" + xmlEscape(describeLara(*level.lara)) + "</title></circle>\n";
  }
  svg += text(8, plan.height - 8,
              "Dashed outline: alternate room ('). Thick red: closed. Thick orange: Lara's room.",
              "start", 11);
  svg += "</svg>\n";
  return svg;
}

}  // namespace startset
