// Why a level's data cannot be trusted at a place, as a code with the numbers
// that say where; the programs put it into words.
#pragma once

#include <cstdint>
#include <optional>

namespace startset {

enum class DamageCode {
  kNone,
  kIndexPastEnd,     // a: the floor-data index, b: the words there are
  kWordPastEnd,      // a: the word needed, b: the words there are
  kChainTooLong,     // a: the chain's first word, b: the most words a chain may have
  kNoLastEntry,      // a: the words there are
  kUnknownFunction,  // a: the function, b: the word it stands at
  kRoomMissing,      // a: the room index a walk comes to, which the level lacks
  kOutsideTiles,     // a: the room index a walk comes to outside its tiles
  kDoorwaysLoop,     // a: the room index the doorways come back to
  kRoomsBelowLoop,   // a: the room index the rooms below come back to
  kRoomsAboveLoop,   // a: the room index the rooms above come back to
  kStaticNotInTable  // a: the static mesh id the table lacks
};

// How a walk to the floor came into a room (kRoomMissing, kOutsideTiles).
enum class WalkStep { kStart, kDoorway, kOpening, kOpeningUp };

struct Damage {
  DamageCode code = DamageCode::kNone;
  std::int64_t a = 0;
  std::int64_t b = 0;
  WalkStep step = WalkStep::kStart;
  std::optional<int> room = std::nullopt;  // the room index whose floor data a walk found damaged

  // True when the data can be trusted.
  bool empty() const { return code == DamageCode::kNone; }
};

}  // namespace startset
