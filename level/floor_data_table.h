// A level's floor data as its sectors point to it, each chain read once.
// Every tile's rules look at several sectors, and sectors may share a chain
// (a damaged level can point all of them into one long one), so reading a
// chain again for each look would make a hostile level many times slower to
// survey than a sound one of the same size.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "level/sectors.h"
#include "level/trunit.h"

namespace startset {

class FloorDataTable {
 public:
  explicit FloorDataTable(const Level& level);

  const Level& level() const { return *level_; }

  // What readFloorData says of the chain at word `index`. A chain that starts
  // within the words is walked on first use only; index 0 and an index past
  // the end need no walk and are not kept.
  FloorData at(std::uint16_t index) const;

 private:
  const Level* level_;
  // By index, up to the word count; filled as chains are asked for (one
  // thread: the programs survey a level on one).
  mutable std::vector<std::optional<FloorData>> read_;
};

}  // namespace startset
