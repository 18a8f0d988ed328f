// A level's floor data as its sectors point to it, each long chain read once.
// Every tile's rules look at several sectors, and sectors may share a chain
// (a damaged level can point all of them into one long one), so reading a
// chain again for each look would make a hostile level many times slower to
// survey than a sound one of the same size.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "level/sectors.h"
#include "level/trunit.h"

namespace startset {

class FloorDataTable {
 public:
  explicit FloorDataTable(const Level& level);

  const Level& level() const { return *level_; }

  // What readFloorData says of the chain at word `index`. A chain of more
  // than kShortChain words is walked on first use only and kept; a shorter
  // one, index 0 and an index past the end cost less to walk again.
  FloorData at(std::uint16_t index) const;

 private:
  const Level* level_;
  static constexpr std::uint32_t kShortChain = 8;  // words
  // Filled as chains are asked for (one thread: the programs survey a level
  // on one). By index, up to the word count: where in read_ it is kept.
  static constexpr std::uint32_t kUnread = 0xFFFFFFFF;
  static constexpr std::uint32_t kShort = 0xFFFFFFFE;  // read, and short: not kept
  mutable std::vector<std::uint32_t> slots_;
  mutable std::deque<FloorData> read_;
};

}  // namespace startset
