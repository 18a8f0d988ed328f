#include "level/sectors.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace startset {
namespace {

constexpr std::uint16_t kLastEntry = 0x8000;
// The game masks the setup word with 0xFF for the function and stops on any
// it does not know (TRX before 3405e8ca, src/tr1/game/room.c, Room_GetHeight:
// DATA_TYPE, "Unknown type").
constexpr int kFunctionMask = 0xFF;
constexpr int kValueMask = 0x3FF;

enum Function : int { kDoorway = 1, kFloorSlope = 2, kCeilingSlope = 3, kTrigger = 4, kKill = 5 };

std::uint16_t little16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

FloorSlope slopeOf(std::uint16_t word) {
  return {static_cast<std::int8_t>(word & 0xFF), static_cast<std::int8_t>(word >> 8)};
}

// The level's floor-data words, read one at a time with a bound.
class Words {
 public:
  explicit Words(const Level& level) : level_(level), count_(floorDataWordCount(level)) {}

  std::uint32_t count() const { return count_; }

  // The word at `at`, or none past the end.
  std::optional<std::uint16_t> at(std::uint32_t at) const {
    if (at >= count_) return std::nullopt;
    return little16(level_.floorData[at].bytes);
  }

 private:
  const Level& level_;
  std::uint32_t count_;
};

// The doorway as the game finds it: the setup word is compared whole with a
// floor slope's, then a ceiling slope's, and only then masked for a doorway
// (TRX before 3405e8ca, src/tr1/game/room.c, Room_GetDoor). A doorway after
// any other entry leads nowhere.
std::optional<int> doorwayAsTheGameReads(const Words& words, std::uint32_t index) {
  std::uint32_t at = index;
  auto type = words.at(at++);
  if (type && *type == kFloorSlope) {
    ++at;
    type = words.at(at++);
  }
  if (type && *type == kCeilingSlope) {
    ++at;
    type = words.at(at++);
  }
  if (!type || (*type & kFunctionMask) != kDoorway) return std::nullopt;
  const auto room = words.at(at);
  if (!room) return std::nullopt;
  return *room;
}

}  // namespace

std::int64_t sectorCount(const Room& room) {
  const std::int64_t count = std::int64_t{room.zSectors} * room.xSectors;
  return std::min<std::int64_t>(count, std::extent_v<decltype(Room::sectors)>);
}

std::optional<Sector> sectorAt(const Room& room, std::int64_t zi, std::int64_t xi) {
  if (zi < 0 || xi < 0 || zi >= room.zSectors || xi >= room.xSectors) return std::nullopt;
  const std::int64_t index = zi + xi * room.zSectors;
  if (index >= sectorCount(room)) return std::nullopt;
  const std::uint8_t* bytes = room.sectors[index].bytes;
  Sector sector;
  sector.floorDataIndex = little16(bytes);
  sector.box = static_cast<std::int16_t>(little16(bytes + 2));
  sector.roomBelow = bytes[4];
  sector.floor = static_cast<std::int8_t>(bytes[5]);
  sector.roomAbove = bytes[6];
  sector.ceiling = static_cast<std::int8_t>(bytes[7]);
  return sector;
}

const Room* roomAt(const Level& level, std::int64_t index) {
  const std::int64_t count =
      std::min<std::int64_t>(level.roomCount, std::extent_v<decltype(Level::rooms)>);
  if (index < 0 || index >= count) return nullptr;
  return &level.rooms[index];
}

bool isWaterRoom(const Room& room) { return (little16(room.roomFlags.bytes) & 1) != 0; }

std::optional<int> alternateIndex(const Room& room) {
  const auto value = static_cast<std::int16_t>(little16(room.alternateRoom.bytes));
  if (value < 0) return std::nullopt;
  return value;
}

std::vector<int> listedItems(const FloorTrigger& trigger) {
  std::vector<int> items;
  for (const TriggerAction& action : trigger.actions)
    if (action.kind == kActionObject) items.push_back(action.value);
  return items;
}

TriggerFiring triggerFiring(int type) {
  switch (type) {
    case kTriggerSwitch:
    case kTriggerKey:
    case kTriggerPickup:
      return TriggerFiring::kNeedsItemState;
    case kTriggerCombat:
      return TriggerFiring::kNeedsDrawnWeapons;
    case kTriggerHeavy:
      return TriggerFiring::kItemsOnly;
    case kTriggerDummy:
      return TriggerFiring::kNever;
    default:
      return TriggerFiring::kFires;
  }
}

bool firesUnderStandingLara(int type) { return triggerFiring(type) == TriggerFiring::kFires; }

std::uint32_t floorDataWordCount(const Level& level) {
  return std::min<std::uint32_t>(level.floorDataCount, std::extent_v<decltype(Level::floorData)>);
}

FloorData readFloorData(const Level& level, std::uint16_t index) {
  FloorData data;
  if (index == 0) return data;
  const Words words(level);
  std::uint32_t at = index;
  // The next word of the chain, or none with the reason in `data.damage`:
  // past the end of the words, or past the cap on one sector's chain.
  auto next = [&]() -> std::optional<std::uint16_t> {
    const auto word = words.at(at);
    if (!word) {
      if (at == index)
        data.damage = {DamageCode::kIndexPastEnd, index, words.count()};
      else
        data.damage = {DamageCode::kWordPastEnd, at, words.count()};
      return std::nullopt;
    }
    if (at - index >= kMaxChainWords) {
      data.damage = {DamageCode::kChainTooLong, index, kMaxChainWords};
      return std::nullopt;
    }
    ++at;
    return word;
  };
  std::optional<int> doorway;
  for (;;) {
    const std::uint32_t entryAt = at;
    const auto setup = next();
    if (!setup) {
      if (entryAt != index && entryAt >= words.count())
        data.damage = {DamageCode::kNoLastEntry, words.count()};
      break;
    }
    const int function = *setup & kFunctionMask;
    switch (function) {
      case kDoorway:
      case kFloorSlope:
      case kCeilingSlope: {
        const auto value = next();
        if (!value) break;
        if (function == kDoorway && !doorway) doorway = *value;
        if (function == kFloorSlope) data.floorSlope = slopeOf(*value);
        if (function == kCeilingSlope) data.ceilingSlope = slopeOf(*value);
        break;
      }
      case kTrigger: {
        // Type, item word and actions as TRX parses them (src/tr1/game/room.c,
        // Room_PopulateSectorData): an item word with the last flag ends the
        // actions, and a camera's extra word carries the last flag.
        FloorTrigger trigger;
        trigger.type = (*setup >> 8) & 0x3F;
        const auto mask = next();
        if (!mask) break;
        trigger.mask = *mask;
        bool ended = false;
        if (trigger.type == kTriggerSwitch || trigger.type == kTriggerKey ||
            trigger.type == kTriggerPickup) {
          const auto item = next();
          if (!item) break;
          trigger.item = *item & kValueMask;
          ended = (*item & kLastEntry) != 0;
        }
        while (!ended) {
          const auto word = next();
          if (!word) break;
          TriggerAction action{(*word & 0x3C00) >> 10, *word & kValueMask, std::nullopt};
          std::uint16_t last = *word;
          if (action.kind == kActionCamera) {
            const auto extra = next();
            if (!extra) break;
            action.cameraWord = *extra;
            last = *extra;
          }
          if (action.kind == kActionEndLevel) trigger.endsLevel = true;
          if (action.kind == kActionCurrent) trigger.current = true;
          trigger.actions.push_back(action);
          ended = (last & kLastEntry) != 0;
        }
        if (!ended) break;
        data.trigger = std::move(trigger);
        break;
      }
      case kKill:
        data.kill = true;
        break;
      default:
        data.damage = {DamageCode::kUnknownFunction, function, entryAt};
        break;
    }
    if (!data.damage.empty() || (*setup & kLastEntry)) break;
  }
  data.wordsRead = at - index;
  // Read even from damaged entries: the game stops at the doorway before it
  // would meet what lies after.
  data.doorTo = doorwayAsTheGameReads(words, index);
  if (doorway && doorway != data.doorTo) data.ignoredDoorTo = doorway;
  return data;
}

}  // namespace startset
