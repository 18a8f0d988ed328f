#include "level/floor_data_table.h"

#include <algorithm>
#include <iterator>

namespace startset {

FloorDataTable::FloorDataTable(const Level& level)
    : level_(&level),
      read_(std::min<std::size_t>(level.floorDataCount, std::size(level.floorData))) {}

FloorData FloorDataTable::at(std::uint16_t index) const {
  if (index == 0 || index >= read_.size()) return readFloorData(*level_, index);
  std::optional<FloorData>& slot = read_[index];
  if (!slot) slot = readFloorData(*level_, index);
  return *slot;
}

}  // namespace startset
