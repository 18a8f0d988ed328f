#include "level/sectors.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace startset {
namespace {

constexpr std::uint16_t kLastEntry = 0x8000;
constexpr int kFunctionMask = 0x1F;

enum Function : int { kDoorway = 1, kFloorSlope = 2, kCeilingSlope = 3, kTrigger = 4, kKill = 5 };
enum TriggerType : int { kSwitch = 2, kKey = 3, kPickup = 4 };
enum Action : int { kCurrent = 2, kCamera = 1, kEndLevel = 7 };

std::uint16_t little16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

FloorSlope slopeOf(std::uint16_t word) {
  return {static_cast<std::int8_t>(word & 0xFF), static_cast<std::int8_t>(word >> 8)};
}

// The level's floor-data words, read one at a time with a bound.
class Words {
 public:
  explicit Words(const Level& level)
      : level_(level),
        count_(std::min<std::uint32_t>(level.floorDataCount,
                                       std::extent_v<decltype(Level::floorData)>)) {}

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

std::string wordPastEnd(std::uint32_t at, std::uint32_t count) {
  return "floor data ends at word " + std::to_string(count) + " where word " + std::to_string(at) +
         " is needed";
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

FloorData readFloorData(const Level& level, std::uint16_t index) {
  FloorData data;
  if (index == 0) return data;
  const Words words(level);
  std::uint32_t at = index;
  // Each entry takes at least one word, so a walk that does not end within
  // the array's length has run past it; `at` only grows.
  for (;;) {
    const auto setup = words.at(at);
    if (!setup) {
      data.damage = index >= words.count()
                        ? "floor-data index " + std::to_string(index) + " is past the end (" +
                              std::to_string(words.count()) + " words)"
                        : "floor data has no last entry before its end (" +
                              std::to_string(words.count()) + " words)";
      return data;
    }
    ++at;
    const int function = *setup & kFunctionMask;
    switch (function) {
      case kDoorway:
      case kFloorSlope:
      case kCeilingSlope: {
        const auto value = words.at(at++);
        if (!value) {
          data.damage = wordPastEnd(at - 1, words.count());
          return data;
        }
        if (function == kDoorway) data.doorTo = *value;
        if (function == kFloorSlope) data.floorSlope = slopeOf(*value);
        if (function == kCeilingSlope) data.ceilingSlope = slopeOf(*value);
        break;
      }
      case kTrigger: {
        FloorTrigger trigger;
        trigger.type = (*setup >> 8) & 0x7F;
        ++at;  // the trigger word: timer and mask
        if (trigger.type == kSwitch || trigger.type == kKey || trigger.type == kPickup) ++at;
        for (;;) {
          const auto action = words.at(at);
          if (!action) {
            data.damage = wordPastEnd(at, words.count());
            return data;
          }
          ++at;
          std::uint16_t last = *action;
          const int kind = (*action >> 10) & 0x1F;
          if (kind == kEndLevel) trigger.endsLevel = true;
          if (kind == kCurrent) trigger.current = true;
          if (kind == kCamera) {
            // The camera's extra word carries the last-action flag.
            const auto extra = words.at(at);
            if (!extra) {
              data.damage = wordPastEnd(at, words.count());
              return data;
            }
            ++at;
            last = *extra;
          }
          if (last & kLastEntry) break;
        }
        data.trigger = trigger;
        break;
      }
      case kKill:
        data.kill = true;
        break;
      default:
        data.damage = "unknown floor-data function " + std::to_string(function) + " at word " +
                      std::to_string(at - 1);
        return data;
    }
    if (*setup & kLastEntry) return data;
  }
}

}  // namespace startset
