#include "rooms/plan_layout.h"

#include <algorithm>
#include <cmath>

#include "level/tiles.h"
#include "level/units.h"

namespace startset {
namespace {

// The plan: at most this many pixels across, at most 24 a tile, at least 1.
constexpr std::int64_t kPlanMargin = 24;
constexpr std::int64_t kPlanPixels = 1200;
constexpr std::int64_t kPlanMaxTile = 24;
// Empty distance up to this many tiles is drawn; more becomes a break this wide.
constexpr double kPlanKeptGap = 16;
constexpr double kPlanBreak = 3;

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

PlanLayout layOutPlan(const LevelSurvey& level) {
  PlanLayout out;
  PlanAxis xs, zs;
  out.laidOut = std::min(level.rooms.size(), kMaxPlanRooms);
  const auto laidOut = level.rooms.begin() + static_cast<std::ptrdiff_t>(out.laidOut);
  for (auto room = level.rooms.begin(); room != laidOut; ++room) {
    const double x0 = tilesOf(room->originX), z0 = tilesOf(room->originZ);
    xs.add(x0, x0 + std::max(room->cols, 0));
    zs.add(z0, z0 + std::max(room->rows, 0));
  }
  xs.close();
  zs.close();
  const double extent = std::max({xs.extent(), zs.extent(), 1.0});
  // Whole pixels a tile where the plan allows one or more.
  const std::int64_t wholePixels = kPlanPixels / static_cast<std::int64_t>(std::ceil(extent));
  const auto wholeTile = static_cast<double>(wholePixels);
  const double tile = std::min(static_cast<double>(kPlanMaxTile),
                               wholeTile >= 1 ? wholeTile : kPlanPixels / extent);
  out.margin = kPlanMargin;
  out.top = kPlanMargin + 12;
  out.width = std::max(2 * kPlanMargin + pixel(xs.extent() * tile), std::int64_t{320});
  out.height = out.top + pixel(zs.extent() * tile) + kPlanMargin + 20;
  const double zTop = zs.extent();
  const auto px = [&](double x) { return kPlanMargin + pixel(*xs.map(x) * tile); };
  const auto py = [&](double z) { return out.top + pixel((zTop - *zs.map(z)) * tile); };

  // Lower rooms first (the largest yBottom), so that higher ones lie on top.
  std::vector<const RoomSummary*> order;
  for (auto room = level.rooms.begin(); room != laidOut; ++room) order.push_back(&*room);
  std::stable_sort(order.begin(), order.end(), [](const RoomSummary* a, const RoomSummary* b) {
    return a->yBottom > b->yBottom;
  });
  for (const RoomSummary* room : order) {
    const double x0 = tilesOf(room->originX), z0 = tilesOf(room->originZ);
    PlanBox box{room, px(x0), py(z0 + std::max(room->rows, 0)), 0, 0, 0, false, false, false};
    box.width = px(x0 + std::max(room->cols, 0)) - box.x;
    box.height = py(z0) - box.y;
    box.alternate = room->baseRoom.has_value();
    box.closed = room->closed;
    box.lara = level.lara && level.lara->room == room->index;
    box.inset = box.alternate ? 2 : 0;  // beside its base room's edge, not on it
    out.boxes.push_back(box);
    // A label where an earlier one stands joins it, so that none overprints.
    std::string name = std::to_string(room->index + 1);
    if (box.alternate) name += "'";
    const std::int64_t lx = box.x + 3 + box.inset, ly = box.y + 12 + box.inset;
    bool joined = false;
    for (PlanLabel& label : out.labels) {
      const auto labelWidth = static_cast<std::int64_t>(label.text.size()) * 7;
      if (lx < label.x + labelWidth && label.x < lx + static_cast<std::int64_t>(name.size()) * 7 &&
          ly < label.y + 12 && label.y < ly + 12) {
        label.text += "," + name;
        joined = true;
        break;
      }
    }
    if (!joined) out.labels.push_back({lx, ly, name});
  }

  for (const auto& [at, skipped] : xs.breaks())
    out.breaks.push_back({true, kPlanMargin + pixel(at * tile), pixel(skipped * kTileSize)});
  for (const auto& [at, skipped] : zs.breaks())
    out.breaks.push_back({false, out.top + pixel((zTop - at) * tile), pixel(skipped * kTileSize)});

  if (level.lara) {
    const auto mx = xs.map(tilesOf(level.lara->x)), mz = zs.map(tilesOf(level.lara->z));
    if (mx && mz) {
      out.lara = {kPlanMargin + static_cast<std::int64_t>(std::floor(*mx * tile)),
                  out.top + static_cast<std::int64_t>(std::floor((zTop - *mz) * tile))};
    }
  }
  return out;
}

}  // namespace startset
