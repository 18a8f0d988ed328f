// Where walks through doorways and rooms below end, kept by the room and
// tile they enter. A walk that enters a room at a point goes on from there as
// every other walk that enters it there does, whichever room it came from: a
// chain of doorways or of rooms below is walked once per level, not once for
// every tile that leads into it. A walk that goes round in a loop is not
// kept; whoever meets it walks on as before, so what a loop reports is the
// same with or without the table.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/level.h"
#include "level/sectors.h"
#include "level/tiles.h"

namespace startset {

// `kWays` tables, one for each way a walk goes on (through doorways, down,
// up, ...), each made on first use with a slot for every sector of the level.
template <typename End, std::size_t kWays>
class WalkEnds {
 public:
  explicit WalkEnds(const Level& level) : level_(&level) {
    for (int room = 0; const Room* r = roomAt(level, room); ++room) {
      first_.push_back(slots_);
      slots_ += static_cast<std::size_t>(std::max<std::int64_t>(sectorCount(*r), 0));
      // On one tile grid, every point of a tile falls on the same tile of
      // every room; otherwise only a tile's corner is kept.
      const RoomInfo& first = roomAt(level, 0)->info;
      if (((r->info.x ^ first.x) & 1023) != 0 || ((r->info.z ^ first.z) & 1023) != 0)
        oneGrid_ = false;
    }
  }

  // The rooms one walk enters, along one way.
  class Visits {
   public:
    // `ends` null: nothing is kept.
    Visits(WalkEnds* ends, std::size_t way) : ends_(ends), way_(way) {}

    // Where the walk ends, when one that entered room `room` (which must
    // exist) at world x, z before has ended; null otherwise, and the room is
    // given this walk's end when it has one.
    const End* enter(int room, std::int32_t x, std::int32_t z) {
      if (ends_ == nullptr) return nullptr;
      std::uint32_t* slot = ends_->slotFor(way_, room, x, z);
      if (slot == nullptr) return nullptr;
      if (*slot == kLoops) {
        // This walk goes round too: it walks on as it always did.
        for (std::uint32_t* entered : entered_) *entered = kLoops;
        entered_.clear();
        ends_ = nullptr;
        return nullptr;
      }
      if (*slot != kUnknown) {
        found_ = *slot;
        return &ends_->ends_[*slot - kFirstEnd];
      }
      entered_.push_back(slot);
      return nullptr;
    }

    // The walk has ended at `end`, or went round in a loop.
    void end(const End& end, bool loops) {
      if (ends_ == nullptr || entered_.empty()) return;
      std::uint32_t value = found_;
      if (loops) {
        value = kLoops;
      } else if (value == kUnknown) {
        value = kFirstEnd + static_cast<std::uint32_t>(ends_->ends_.size());
        ends_->ends_.push_back(end);
      }
      for (std::uint32_t* entered : entered_) *entered = value;
    }

   private:
    WalkEnds* ends_;
    std::size_t way_;
    std::uint32_t found_ = kUnknown;
    std::vector<std::uint32_t*> entered_;
  };

 private:
  static constexpr std::uint32_t kUnknown = 0;
  static constexpr std::uint32_t kLoops = 1;
  static constexpr std::uint32_t kFirstEnd = 2;  // and on: kFirstEnd + index in ends_

  std::uint32_t* slotFor(std::size_t way, int room, std::int32_t x, std::int32_t z) {
    const Room& r = *roomAt(*level_, room);
    const std::int64_t zi = tileIndexAt(z, r.info.z);
    const std::int64_t xi = tileIndexAt(x, r.info.x);
    if (zi < 0 || xi < 0 || zi >= r.zSectors || xi >= r.xSectors) return nullptr;
    if (!oneGrid_ && (tileCorner(zi, r.info.z) != z || tileCorner(xi, r.info.x) != x))
      return nullptr;
    const std::int64_t index = zi + xi * r.zSectors;
    if (index >= sectorCount(r)) return nullptr;
    std::vector<std::uint32_t>& table = tables_[way];
    if (table.empty()) table.assign(slots_, kUnknown);
    return &table[first_[static_cast<std::size_t>(room)] + static_cast<std::size_t>(index)];
  }

  const Level* level_;
  bool oneGrid_ = true;
  std::vector<std::size_t> first_;  // by room: its first slot in each table
  std::size_t slots_ = 0;
  std::array<std::vector<std::uint32_t>, kWays> tables_;
  std::vector<End> ends_;
};

}  // namespace startset
