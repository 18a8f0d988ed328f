/*
 * Answers what the floor data says at a word index, walking a chain on demand. The first request
 * settles the index's slot: a place in read_, or a mark that the bound left it out. Left-out
 * chains go through a small cache and may be walked again, while their briefs stay in a map.
 */
#include "level/floor_data_table.h"

namespace startset {

FloorBrief briefOf(const FloorData& data) {
  FloorBrief brief{data.doorTo, data.floorSlope, data.kill, std::nullopt, data.damage};
  if (const FloorTrigger* trigger = data.firstTrigger())
    brief.firstTrigger = FloorBrief::Trigger{trigger->type, trigger->endsLevel, trigger->current};
  return brief;
}

FloorDataTable::FloorDataTable(const Level& level)
    : level_(&level),
      none_(readFloorData(level, 0)),
      slots_(floorDataWordCount(level), kUnread),
      noneBrief_(briefOf(none_)) {}

const FloorBrief& FloorDataTable::brief(std::uint16_t index) const {
  if (index == 0) return noneBrief_;
  if (index >= slots_.size()) {
    pastEnd_ = briefOf(readFloorData(*level_, index));
    return pastEnd_;
  }
  if (slots_[index] == kUnread) (void)walked(index);  // kept, or marked as past the bound
  if (slots_[index] != kNotKept) return briefs_[slots_[index]];
  const auto [found, added] = pastBound_.try_emplace(index);
  // If the call above has just left this chain out, its reading is still among the recent ones, so
  // no second walk is needed.
  if (added) found->second = briefOf(*at(index));
  return found->second;
}

FloorDataRead FloorDataTable::walked(std::uint16_t index) const {
  if (index >= slots_.size()) return FloorDataRead(readFloorData(*level_, index));
  if (slots_[index] == kNotKept) return recent(index);
  std::uint32_t& slot = slots_[index];
  if (slot == kUnread) {
    FloorData data = readFloorData(*level_, index);
    std::size_t actions = data.afterKill ? data.afterKill->actions.size() : 0;
    for (const FloorTrigger& trigger : data.triggers) actions += trigger.actions.size();
    // Tested chain by chain: with 262,000 actions kept, one of 200 is left out, yet a later one of
    // 100 still fits under 262,144.
    if (keptActions_ + actions > kMaxKeptActions) {
      slot = kNotKept;
      return remember(index, std::move(data));
    }
    keptActions_ += actions;
    slot = static_cast<std::uint32_t>(read_.size());
    // Both deques grow together, so one slot number finds reading and brief.
    briefs_.push_back(briefOf(data));
    read_.push_back(std::move(data));
  }
  return FloorDataRead(read_[slot]);
}

FloorDataRead FloorDataTable::recent(std::uint16_t index) const {
  const std::size_t at = index % kRecent;
  // Indexes 64 apart, such as 1 and 65, share a place, so the stored index must match too.
  if (recent_[at] && recentIndex_[at] == index) return FloorDataRead(recent_[at]);
  return remember(index, readFloorData(*level_, index));
}

FloorDataRead FloorDataTable::remember(std::uint16_t index, FloorData&& data) const {
  const std::size_t at = index % kRecent;
  recent_[at] = std::make_shared<const FloorData>(std::move(data));
  recentIndex_[at] = index;
  return FloorDataRead(recent_[at]);
}

}  // namespace startset
