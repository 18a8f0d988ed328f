#include "level/floor_data_table.h"

#include <algorithm>
#include <iterator>

namespace startset {

FloorDataTable::FloorDataTable(const Level& level)
    : level_(&level),
      slots_(std::min<std::size_t>(level.floorDataCount, std::size(level.floorData)), kUnread) {}

FloorData FloorDataTable::at(std::uint16_t index) const {
  if (index == 0 || index >= slots_.size() || slots_[index] == kShort)
    return readFloorData(*level_, index);
  std::uint32_t& slot = slots_[index];
  if (slot == kUnread) {
    FloorData data = readFloorData(*level_, index);
    if (data.read <= kShortChain) {
      slot = kShort;
      return data;
    }
    slot = static_cast<std::uint32_t>(read_.size());
    read_.push_back(std::move(data));
  }
  return read_[slot];
}

}  // namespace startset
