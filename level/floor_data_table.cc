#include "level/floor_data_table.h"

namespace startset {

FloorDataTable::FloorDataTable(const Level& level)
    : level_(&level), none_(readFloorData(level, 0)), slots_(floorDataWordCount(level), kUnread) {}

FloorDataRead FloorDataTable::walked(std::uint16_t index) const {
  if (index >= slots_.size() || slots_[index] == kNotKept)
    return FloorDataRead(readFloorData(*level_, index));
  std::uint32_t& slot = slots_[index];
  if (slot == kUnread) {
    FloorData data = readFloorData(*level_, index);
    std::size_t actions = data.afterKill ? data.afterKill->actions.size() : 0;
    for (const FloorTrigger& trigger : data.triggers) actions += trigger.actions.size();
    if (keptActions_ + actions > kMaxKeptActions) {
      slot = kNotKept;
      return FloorDataRead(std::move(data));
    }
    keptActions_ += actions;
    slot = static_cast<std::uint32_t>(read_.size());
    read_.push_back(std::move(data));
  }
  return FloorDataRead(read_[slot]);
}

}  // namespace startset
