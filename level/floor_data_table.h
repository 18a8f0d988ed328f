// A level's floor data as its sectors point to it, each long chain read once.
// Every tile's rules look at several sectors, and sectors may share a chain
// (a damaged level can point all of them into one long one), so reading a
// chain again for each look would make a hostile level many times slower to
// survey than a sound one of the same size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "level/damage.h"
#include "level/level.h"
#include "level/sectors.h"

namespace startset {

// One chain's reading as the table hands it out: the one the table keeps;
// past the table's bound one of its few recent readings, held here too so
// that later reads cannot take it away; or, for an index past the end, its
// own.
class FloorDataRead {
 public:
  const FloorData& operator*() const { return *data_; }
  const FloorData* operator->() const { return data_; }

  // Handed out only as the value of at(), to be read and let go.
  FloorDataRead(const FloorDataRead&) = delete;
  FloorDataRead& operator=(const FloorDataRead&) = delete;
  FloorDataRead(FloorDataRead&&) = delete;
  FloorDataRead& operator=(FloorDataRead&&) = delete;
  ~FloorDataRead() = default;

 private:
  friend class FloorDataTable;
  explicit FloorDataRead(const FloorData& kept) : data_(&kept) {}
  explicit FloorDataRead(std::shared_ptr<const FloorData> recent)
      : recent_(std::move(recent)), data_(recent_.get()) {}
  explicit FloorDataRead(FloorData&& read) : own_(std::move(read)), data_(&*own_) {}
  std::shared_ptr<const FloorData> recent_;
  std::optional<FloorData> own_;  // an index past the end: nothing to walk, nothing kept
  const FloorData* data_;
};

// What a chain says of its own sector, its triggers' actions left out: small,
// and kept for every chain once read, however long the level's chains are.
struct FloorBrief {
  std::optional<int> doorTo;  // FloorData::doorTo
  std::optional<FloorSlope> floorSlope;
  bool kill = false;
  struct Trigger {
    int type = 0;  // a TriggerType
    bool endsLevel = false;
    bool current = false;
  };
  std::optional<Trigger> firstTrigger;  // FloorData::firstTrigger
  Damage damage;
};
FloorBrief briefOf(const FloorData& data);

class FloorDataTable {
 public:
  explicit FloorDataTable(const Level& level);

  const Level& level() const { return *level_; }

  // What readFloorData says of the chain at word `index`. A chain is walked
  // on first use only and kept, and handed out without a copy (every tile's
  // rules look at several sectors); index 0 and an index past the end cost
  // nothing to walk. Once kMaxKeptActions trigger actions are kept, further
  // chains are walked again unless among the last few read.
  FloorDataRead at(std::uint16_t index) const {
    return index == 0 ? FloorDataRead(none_) : walked(index);
  }
  // The brief of the chain at `index`: each chain is walked for it once,
  // kept or not. What reads only a sector's own facts reads this; the
  // reference holds until the next call.
  const FloorBrief& brief(std::uint16_t index) const;

 private:
  FloorDataRead walked(std::uint16_t index) const;

  // Past the bound, recent readings, one slot for each index modulo kRecent:
  // a tile's rules look at the same few sectors again and again.
  static constexpr std::size_t kRecent = 64;
  FloorDataRead recent(std::uint16_t index) const;
  FloorDataRead remember(std::uint16_t index, FloorData&& data) const;

  // Sound chains hold at most one action a word, and a level at most 18,001
  // words, so only chains that overlap (damage) come near this; it bounds
  // what is kept at a few megabytes whatever the level says.
  static constexpr std::size_t kMaxKeptActions = std::size_t{1} << 18;

  // Filled as chains are asked for (one thread: the programs survey a level
  // on one). By index, up to the word count: where in read_ it is kept.
  static constexpr std::uint32_t kUnread = 0xFFFFFFFF;
  static constexpr std::uint32_t kNotKept = 0xFFFFFFFE;  // read, and walked again when asked
  const Level* level_;
  FloorData none_;  // index 0's
  mutable std::vector<std::uint32_t> slots_;
  mutable std::deque<FloorData> read_;
  mutable std::size_t keptActions_ = 0;
  mutable std::array<std::shared_ptr<const FloorData>, kRecent> recent_;
  mutable std::array<std::uint16_t, kRecent> recentIndex_{};
  FloorBrief noneBrief_;
  mutable std::deque<FloorBrief> briefs_;  // of each chain in read_, in the same place
  // The briefs of chains past the bound, by index, each made once.
  mutable std::unordered_map<std::uint16_t, FloorBrief> pastBound_;
  // An index past the end costs nothing to read: its brief is made again
  // each time, here.
  mutable FloorBrief pastEnd_;
};

}  // namespace startset
