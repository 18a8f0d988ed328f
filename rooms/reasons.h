// Why a tile is not good: one row per reason, holding all that a reason is
// besides the rule that finds it. A new rule is one row here and one `add` in
// the survey's rules; the views read the row and never switch on the code.
#pragma once

#include <cstdint>

namespace startset {

enum class Verdict { kGood, kCaution, kBad };

// In the order of the table's rows.
enum class ReasonCode {
  kNoTiles,
  kOutside,
  kDamaged,
  kWall,
  kDoorway,
  kPit,
  kKill,
  kSteepSlope,
  kGentleSlope,
  kLowCeiling,
  kEndsLevel,
  kCurrent,
  kTriggerFires,
  kWater,
  kWallAtCorner,
  kAlternate,
  kWallOverRoom,
  kClosedRoom,
  kFlipChanges,
  kTriggerIdle,
  kTriggerNeedsItem,
  kStaticBlocks,
  kStaticNearby,
  kItemRaisesFloor,
  kItemBlocks,
  kItemBeside,
  kVoid,
  kHangs,
  kEdgeColumn,
  kOtherOutcome,
  kOtherTrigger,
  kNoCeiling,
  kDivesIn,
  kPushedStuck,
  kCameraPastTable,
  kDoorwayOnward,
  kOtherFloor,
  kCount  // not a reason: how many there are
};

// What a reason's number is, and so how it is put into words.
enum class Slot {
  kNone,
  kRoom,     // a room index, shown numbered from 1
  kNumber,   // a count, units or clicks, shown as it is
  kTrigger,  // a trigger type, shown by its name
  kItem,     // an item's type id, shown with the name of a known type
  kFlip,     // what a flip changes: kFlipKind | kFlipFloor | kFlipWater
  kDamage,   // no number: the tile's damage in words
  kOutcome,  // a StartOutcome, shown by its word
};

// What a flip changes (kFlipChanges' number).
constexpr int kFlipKind = 1;
constexpr int kFlipFloor = 2;
constexpr int kFlipWater = 4;

struct ReasonRow {
  ReasonCode code;
  const char* name;  // stable, for scripts: "noTiles", "steepSlope", ...
  Verdict verdict;   // a tile's verdict is the worst of its reasons'
  // Its words, with {a} and {b} where the numbers go.
  const char* phrase;
  Slot a = Slot::kNone;
  Slot b = Slot::kNone;
};

struct Reason {
  ReasonCode code;
  std::int64_t a = 0;
  std::int64_t b = 0;
};

const ReasonRow& reasonRow(ReasonCode code);

inline Verdict verdictOf(ReasonCode code) { return reasonRow(code).verdict; }
inline const char* reasonCodeName(ReasonCode code) { return reasonRow(code).name; }

}  // namespace startset
