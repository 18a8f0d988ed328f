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

constexpr int kDoorway = static_cast<int>(FloorFunction::kDoorway);
constexpr int kFloorSlope = static_cast<int>(FloorFunction::kFloorSlope);
constexpr int kCeilingSlope = static_cast<int>(FloorFunction::kCeilingSlope);
constexpr int kTrigger = static_cast<int>(FloorFunction::kTrigger);
constexpr int kKill = static_cast<int>(FloorFunction::kKill);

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

// The words of one chain, read on from `at`: each next word, or none with
// the reason in `damage`: past the end of the words, or past the cap on one
// sector's chain.
struct Cursor {
  const Words& words;
  std::uint32_t index;  // where the chain starts
  std::uint32_t at;
  Damage damage;

  std::optional<std::uint16_t> next() {
    const auto word = words.at(at);
    if (!word) {
      if (at == index)
        damage = {DamageCode::kIndexPastEnd, index, words.count()};
      else
        damage = {DamageCode::kWordPastEnd, at, words.count()};
      return std::nullopt;
    }
    if (at - index >= kMaxChainWords) {
      damage = {DamageCode::kChainTooLong, index, kMaxChainWords};
      return std::nullopt;
    }
    ++at;
    return word;
  }
};

// A trigger from its setup word on: type, item word and actions as the game
// reads them (control.c, TestTriggers, early port; room.c,
// Room_PopulateSectorData now): an item word with the last flag ends the
// actions, and a camera's extra word carries the last flag. None when the
// words end first.
std::optional<FloorTrigger> readTrigger(Cursor& words, std::uint16_t setup) {
  FloorTrigger trigger;
  trigger.type = (setup >> 8) & 0x3F;
  const auto mask = words.next();
  if (!mask) return std::nullopt;
  trigger.mask = *mask;
  bool ended = false;
  if (trigger.type == kTriggerSwitch || trigger.type == kTriggerKey ||
      trigger.type == kTriggerPickup) {
    const auto item = words.next();
    if (!item) return std::nullopt;
    trigger.item = *item & kValueMask;
    trigger.itemWord = *item;
    ended = (*item & kLastEntry) != 0;
  }
  while (!ended) {
    const auto word = words.next();
    if (!word) return std::nullopt;
    TriggerAction action{(*word & 0x3C00) >> 10, *word & kValueMask, std::nullopt};
    std::uint16_t last = *word;
    if (action.kind == kActionCamera) {
      const auto extra = words.next();
      if (!extra) return std::nullopt;
      action.cameraWord = *extra;
      last = *extra;
    }
    if (action.kind == kActionEndLevel) trigger.endsLevel = true;
    if (action.kind == kActionCurrent) trigger.current = true;
    trigger.actions.push_back(action);
    ended = (last & kLastEntry) != 0;
  }
  return trigger;
}

std::optional<FloorSlope> ceilingTiltAsTheGameReads(const Words& words, std::uint32_t index) {
  std::uint32_t at = index;
  auto type = words.at(at++);
  if (type && (*type & kFunctionMask) == kFloorSlope) {
    ++at;
    type = words.at(at++);
  }
  if (!type || (*type & kFunctionMask) != kCeilingSlope) return std::nullopt;
  const auto value = words.at(at);
  if (!value) return std::nullopt;
  return slopeOf(*value);
}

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

bool isWaterRoom(const Room& room) { return (little16(room.roomFlags.bytes) & 1) != 0; }

std::optional<int> alternateIndex(const Room& room) {
  const auto value = static_cast<std::int16_t>(little16(room.alternateRoom.bytes));
  if (value < 0) return std::nullopt;
  return value;
}

std::vector<int> heightItems(const FloorTrigger& trigger) {
  std::vector<int> items;
  if (trigger.itemWord && ((*trigger.itemWord >> 10) & 0xF) == kActionObject)
    items.push_back(*trigger.itemWord & kValueMask);
  for (const int item : listedItems(trigger)) items.push_back(item);
  return items;
}

const FloorTrigger* FloorData::originalTrigger() const {
  if (kill) return afterKill ? &*afterKill : nullptr;
  return firstTrigger();
}

const FloorTrigger* FloorData::currentTrigger() const {
  return triggers.empty() ? nullptr : &triggers.back();
}

const FloorTrigger* FloorData::firstTrigger() const {
  return triggers.empty() ? nullptr : &triggers.front();
}

std::vector<int> listedItems(const FloorTrigger& trigger) {
  std::vector<int> items;
  for (const TriggerAction& action : trigger.actions)
    if (action.kind == kActionObject) items.push_back(action.value);
  return items;
}

std::uint32_t floorDataWordCount(const Level& level) {
  return std::min<std::uint32_t>(level.floorDataCount, std::extent_v<decltype(Level::floorData)>);
}

FloorData readFloorData(const Level& level, std::uint16_t index) {
  FloorData data;
  if (index == 0) return data;
  const Words words(level);
  Cursor cursor{words, index, index, {}};
  std::optional<int> doorway;
  std::optional<std::uint32_t> lastKill;
  bool killIsLast = false;
  for (;;) {
    const std::uint32_t entryAt = cursor.at;
    const auto setup = cursor.next();
    if (!setup) {
      if (entryAt != index && entryAt >= words.count())
        cursor.damage = {DamageCode::kNoLastEntry, words.count()};
      break;
    }
    const int function = *setup & kFunctionMask;
    if (function >= kDoorway && function <= kKill)
      data.entries.push_back({static_cast<FloorFunction>(function), entryAt});
    switch (function) {
      case kDoorway:
      case kFloorSlope:
      case kCeilingSlope: {
        const auto value = cursor.next();
        if (!value) break;
        if (function == kDoorway && !doorway) doorway = *value;
        if (function == kFloorSlope) data.floorSlope = slopeOf(*value);
        if (function == kCeilingSlope) data.ceilingSlope = slopeOf(*value);
        break;
      }
      case kTrigger:
        if (auto trigger = readTrigger(cursor, *setup))
          data.triggers.push_back(std::move(*trigger));
        break;
      case kKill:
        data.kill = true;
        lastKill = entryAt;
        killIsLast = (*setup & kLastEntry) != 0;
        break;
      default:
        cursor.damage = {DamageCode::kUnknownFunction, function, entryAt};
        break;
    }
    if (!cursor.damage.empty() || (*setup & kLastEntry)) break;
  }
  data.damage = cursor.damage;
  const std::uint32_t at = cursor.at;
  if (lastKill && !killIsLast) {
    // TestTriggers (control.c, early port) steps past the kill and reads on,
    // whatever the words are, until an action word flagged last: where the
    // words end first it reads past the level's floor data.
    Cursor after{words, index, *lastKill + 1, {}};
    if (const auto setup = after.next()) data.afterKill = readTrigger(after, *setup);
    if (!data.afterKill && data.damage.empty()) data.damage = after.damage;
  }
  data.wordsRead = at - index;
  data.ceilingTilt = ceilingTiltAsTheGameReads(words, index);
  // Read even from damaged entries: the game stops at the doorway before it
  // would meet what lies after.
  data.doorTo = doorwayAsTheGameReads(words, index);
  if (doorway && doorway != data.doorTo) data.ignoredDoorTo = doorway;
  return data;
}

}  // namespace startset
