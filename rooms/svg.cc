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
// The plan draws at most this many rooms.
constexpr std::size_t kMaxPlanRooms = 4000;

// The plan: at most this many pixels across, at most 24 a tile, at least 1.
constexpr std::int64_t kPlanMargin = 24;
constexpr std::int64_t kPlanPixels = 1200;
constexpr std::int64_t kPlanMaxTile = 24;
// Empty distance up to this many tiles is drawn; more becomes a break this wide.
constexpr double kPlanKeptGap = 16;
constexpr double kPlanBreak = 3;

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
  bool dark;          // marks over it are drawn in white
  std::string label;  // drawn in the tile's upper part
  const char* labelColour;
};

// A trigger's kind in three letters: END, CUR, or the type's (PAD, SWI, ...).
std::string triggerLabel(const TileTrigger& trigger) {
  if (trigger.endsLevel) return "END";
  if (trigger.current) return "CUR";
  return triggerKindTag(trigger.type);
}

TilePaint paintFor(const TileSurvey& tile) {
  const PaintRow& row = paintRow(paintOf(tile));
  std::string label;
  switch (row.paint) {
    case Paint::kDamaged:
      label = "?";
      break;
    case Paint::kDoor:
      label = tile.doorTo ? num(*tile.doorTo + 1) : "?";
      break;
    case Paint::kPit:
      label = tile.roomBelow ? num(*tile.roomBelow + 1) : "";
      break;
    case Paint::kTrigger:
      label = triggerLabel(*tile.trigger);
      break;
    default:
      break;
  }
  return {row.colour, row.dark, label, row.dark ? "#ffffff" : "#000000"};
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
// caution tile with a yellow corner; the centre keeps the viewer colour.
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
    d += "M" + num(cx + sx * in) + " " + num(cy + sy * in) + "L" + num(cx + sx * out) + " " +
         num(cy + sy * out);
  }
  return "<path class=\"bad\" d=\"" + d + "\" stroke=\"" + (paint.dark ? "#ffffff" : "#000000") +
         "\" stroke-width=\"3\" fill=\"none\"/>\n";
}

// A north arrow and a scale bar of one tile.
std::string northAndScale(std::int64_t x, std::int64_t y, std::int64_t tilePx) {
  std::string out = "<path d=\"M" + num(x + 7) + " " + num(y) + "l7 16h-14z\" fill=\"#000000\"/>\n";
  out += text(x + 20, y + 14, "N (+z)");
  const std::int64_t bar = x + 80;
  out += rect(bar, y + 8, tilePx, 6, "#000000", "/>\n");
  out += text(bar + tilePx + 6, y + 14,
              "1 tile = " + num(kTileSize) + " units; numbers low in a tile: floor in clicks of " +
                  num(kClick));
  out += text(x, y + 34, "Crossed: bad for a start. Yellow corner: caution.");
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
    if (tile.roomAbove) svg += rect(x + tilePx - 10, y + 2, 8, 8, kMarks.above, "/>\n");
    if (!paint.label.empty()) {
      svg += text(x + tilePx / 2, y + 13, paint.label, "middle", 11, paint.labelColour);
    }
    // The floor's height in clicks in the lower part; the centre keeps the colour.
    if (tile.floor && tile.damage.empty() && tile.kind != TileKind::kWall)
      svg += text(x + tilePx / 2, y + tilePx - 4, num(*tile.floor / kClick), "middle", 10,
                  paint.labelColour);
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

namespace {

// One axis of the plan in tiles: the rooms' spans merged into clusters; the
// empty distance between two clusters is drawn as a short break instead.
class PlanAxis {
 public:
  void add(double from, double to) { spans_.push_back({from, to}); }

  void close() {
    std::sort(spans_.begin(), spans_.end());
    for (const Span& span : spans_) {
      if (!clusters_.empty() && span.from <= clusters_.back().to + kPlanKeptGap) {
        clusters_.back().to = std::max(clusters_.back().to, span.to);
        continue;
      }
      const double start =
          clusters_.empty()
              ? 0
              : at_.back() + (clusters_.back().to - clusters_.back().from) + kPlanBreak;
      clusters_.push_back(span);
      at_.push_back(start);
    }
  }

  // Where world tile position `p` lies on the drawn axis; none outside every cluster.
  std::optional<double> map(double p) const {
    for (std::size_t i = 0; i < clusters_.size(); ++i)
      if (p >= clusters_[i].from && p <= clusters_[i].to) return at_[i] + p - clusters_[i].from;
    return std::nullopt;
  }

  double extent() const {
    return clusters_.empty() ? 1 : at_.back() + clusters_.back().to - clusters_.back().from;
  }

  // The drawn positions of the breaks, with the world tiles each skips.
  std::vector<std::pair<double, double>> breaks() const {
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 1; i < clusters_.size(); ++i)
      out.push_back({at_[i] - kPlanBreak / 2, clusters_[i].from - clusters_[i - 1].to});
    return out;
  }

 private:
  struct Span {
    double from, to;
    bool operator<(const Span& other) const { return from < other.from; }
  };
  std::vector<Span> spans_, clusters_;
  std::vector<double> at_;
};

double tilesOf(std::int64_t units) { return static_cast<double>(units) / kTileSize; }

std::int64_t pixel(double value) { return std::llround(value); }

}  // namespace

std::string renderLevelSvg(const LevelSurvey& level) {
  PlanAxis xs, zs;
  const std::vector<RoomSummary> rooms(
      level.rooms.begin(), level.rooms.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(level.rooms.size(), kMaxPlanRooms)));
  for (const RoomSummary& room : rooms) {
    const double x0 = tilesOf(room.originX), z0 = tilesOf(room.originZ);
    xs.add(x0, x0 + std::max(room.cols, 0));
    zs.add(z0, z0 + std::max(room.rows, 0));
  }
  xs.close();
  zs.close();
  const double extent = std::max({xs.extent(), zs.extent(), 1.0});
  // Whole pixels a tile where the plan allows one or more.
  const std::int64_t wholePixels = kPlanPixels / static_cast<std::int64_t>(std::ceil(extent));
  const auto wholeTile = static_cast<double>(wholePixels);
  const double tile = std::min(static_cast<double>(kPlanMaxTile),
                               wholeTile >= 1 ? wholeTile : kPlanPixels / extent);
  const std::int64_t planTop = kPlanMargin + 12;
  const std::int64_t width =
      std::max(2 * kPlanMargin + pixel(xs.extent() * tile), std::int64_t{320});
  const std::int64_t height = planTop + pixel(zs.extent() * tile) + kPlanMargin + 20;
  const double zTop = zs.extent();
  const auto px = [&](double x) { return kPlanMargin + pixel(*xs.map(x) * tile); };
  const auto py = [&](double z) { return planTop + pixel((zTop - *zs.map(z)) * tile); };

  std::string svg = header(width, height);
  std::string heading =
      num(static_cast<std::int64_t>(level.rooms.size())) + " rooms, seen from above";
  if (!level.lara) heading += "; no start item";
  if (rooms.size() < level.rooms.size()) heading += "; the first " + num(kMaxPlanRooms) + " drawn";
  svg += text(8, 20, heading, "start", 14);

  // Lower rooms first (the largest yBottom), so that higher ones lie on top;
  // an alternate is only an outline, so that its base room keeps its colour.
  std::vector<const RoomSummary*> order;
  for (const RoomSummary& room : rooms) order.push_back(&room);
  std::stable_sort(order.begin(), order.end(), [](const RoomSummary* a, const RoomSummary* b) {
    return a->yBottom > b->yBottom;
  });
  // A room that a higher one covers keeps its outline and its number on top.
  std::string outlines;
  struct Label {
    std::int64_t x, y;
    std::string text;
  };
  std::vector<Label> labels;
  for (const RoomSummary* room : order) {
    const double x0 = tilesOf(room->originX), z0 = tilesOf(room->originZ);
    const std::int64_t x = px(x0);
    const std::int64_t y = py(z0 + std::max(room->rows, 0));
    const std::int64_t w = px(x0 + std::max(room->cols, 0)) - x;
    const std::int64_t h = py(z0) - y;
    const bool alternate = room->baseRoom.has_value();
    if (!alternate)
      svg += titled(rect(x, y, w, h, room->water ? kMarks.waterRoom : kMarks.dryRoom),
                    describeRoom(*room));
    const bool lara = level.lara && level.lara->room == room->index;
    std::string stroke = " stroke=\"#000000\" stroke-width=\"1\"";
    if (alternate) stroke = " stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"4 3\"";
    if (room->closed) stroke = " stroke=\"" + std::string(kMarks.closed) + "\" stroke-width=\"3\"";
    if (lara) stroke = " stroke=\"" + std::string(kMarks.lara) + "\" stroke-width=\"3\"";
    const std::int64_t inset = alternate ? 2 : 0;  // beside its base room's edge, not on it
    const std::string outline = rect(x + inset, y + inset, std::max<std::int64_t>(w - 2 * inset, 0),
                                     std::max<std::int64_t>(h - 2 * inset, 0), "none", stroke);
    outlines += alternate ? titled(outline, describeRoom(*room)) : outline + "/>\n";
    // A label where an earlier one stands joins it, so that none overprints.
    std::string name = num(room->index + 1);
    if (alternate) name += "'";
    const std::int64_t lx = x + 3 + inset, ly = y + 12 + inset;
    bool joinedLabel = false;
    for (Label& label : labels) {
      const auto labelWidth = static_cast<std::int64_t>(label.text.size()) * 7;
      if (lx < label.x + labelWidth && label.x < lx + static_cast<std::int64_t>(name.size()) * 7 &&
          ly < label.y + 12 && label.y < ly + 12) {
        label.text += "," + name;
        joinedLabel = true;
        break;
      }
    }
    if (!joinedLabel) labels.push_back({lx, ly, name});
  }
  svg += outlines;
  for (const Label& label : labels) svg += text(label.x, label.y, label.text, "start", 11);

  // Where empty distance is left out, a dashed line says how much.
  for (const auto& [at, skipped] : xs.breaks()) {
    const std::int64_t x = kPlanMargin + pixel(at * tile);
    svg += titled("<line x1=\"" + num(x) + "\" y1=\"" + num(planTop) + "\" x2=\"" + num(x) +
                      "\" y2=\"" + num(height - kPlanMargin) +
                      "\" stroke=\"#808080\" stroke-dasharray=\"2 4\"",
                  "x skips " + num(pixel(skipped * kTileSize)) + " units");
  }
  for (const auto& [at, skipped] : zs.breaks()) {
    const std::int64_t y = planTop + pixel((zTop - at) * tile);
    svg += titled("<line x1=\"" + num(kPlanMargin) + "\" y1=\"" + num(y) + "\" x2=\"" +
                      num(width - kPlanMargin) + "\" y2=\"" + num(y) +
                      "\" stroke=\"#808080\" stroke-dasharray=\"2 4\"",
                  "z skips " + num(pixel(skipped * kTileSize)) + " units");
  }

  if (level.lara) {
    const LaraPlace& lara = *level.lara;
    const auto mx = xs.map(tilesOf(lara.x)), mz = zs.map(tilesOf(lara.z));
    if (mx && mz) {
      const std::int64_t cx = kPlanMargin + static_cast<std::int64_t>(std::floor(*mx * tile));
      const std::int64_t cy = planTop + static_cast<std::int64_t>(std::floor((zTop - *mz) * tile));
      svg += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"6\" fill=\"" + kMarks.lara +
             "\" stroke=\"#000000\" stroke-width=\"1\">" + "<title>" +
             xmlEscape(describeLara(lara)) + "</title></circle>\n";
    }
  }
  svg += text(8, height - 8,
              "Dashed outline: alternate room ('). Thick red: closed. Thick orange: Lara's room.",
              "start", 11);
  svg += "</svg>\n";
  return svg;
}

}  // namespace startset
