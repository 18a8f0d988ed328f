#include "rooms/reasons.h"

#include <cstddef>
#include <iterator>

namespace startset {
namespace {

using enum Slot;
using enum Verdict;
using C = ReasonCode;

constexpr ReasonRow kReasons[] = {
    {C::kNoTiles, "noTiles", kBad, "room {a} has no tiles", kRoom},
    {C::kOutside, "outside", kBad, "outside the room: the game reads past its sector table"},
    {C::kDamaged, "damaged", kBad, "damaged floor data: {a}", kDamage},
    {C::kWall, "wall", kBad, "wall: there is no floor under her"},
    {C::kDoorway, "doorway", kBad, "doorway to room {a}: she would stand in that room", kRoom},
    {C::kPit, "pit", kBad, "floor open to room {a} below: she would fall through", kRoom},
    {C::kKill, "kill", kBad, "kill tile: she catches fire"},
    {C::kSteepSlope, "steepSlope", kBad, "steep slope (x {a}, z {b} clicks): she slides", kNumber,
     kNumber},
    {C::kGentleSlope, "gentleSlope", kCaution, "gentle slope (x {a}, z {b} clicks)", kNumber,
     kNumber},
    // Her floor and ceiling at her exact point, items' ceiling functions
    // included: with this little room the collision puts her back where she
    // was written on every frame.
    {C::kLowCeiling, "lowCeiling", kBad,
     "stuck: {a} units from floor to ceiling at her point, she needs more than {b}", kNumber,
     kNumber},
    {C::kEndsLevel, "endsLevel", kBad, "end-level trigger: the level ends at once"},
    {C::kCurrent, "current", kBad, "underwater current trigger: it carries her off"},
    {C::kTriggerFires, "triggerFires", kCaution, "{a} trigger: it fires on the first frame",
     kTrigger},
    {C::kWater, "water", kCaution, "water room: she starts swimming"},
    {C::kWallAtCorner, "wallAtCorner", kCaution, "a wall shares her corner: she stands against it"},
    {C::kAlternate, "alternate", kBad, "alternate room of room {a}: it is not there until a flip",
     kRoom},
    {C::kWallOverRoom, "wallOverRoom", kBad,
     "wall with room {a} below: the game looks down through it and puts her on that room's "
     "floor, inside this wall",
     kRoom},
    {C::kClosedRoom, "closedRoom", kBad,
     "no way out of this room: no doorway, no opening above or below, no alternate with one"},
    {C::kFlipChanges, "flipChanges", kCaution, "a flip of the room changes this tile: {a}", kFlip},
    // A note: present, but it does nothing to her start.
    {C::kTriggerIdle, "triggerIdle", kGood, "{a} trigger: it does not fire under a standing Lara",
     kTrigger},
    {C::kTriggerNeedsItem, "triggerNeedsItem", kCaution,
     "{a} trigger: it fires when its item is used, not on the first frame", kTrigger},
    {C::kStaticBlocks, "staticBlocks", kBad,
     "static mesh {a} stands on her corner: she starts inside it", kNumber},
    {C::kStaticNearby, "staticNearby", kCaution,
     "static mesh {a} with collision stands beside her corner", kNumber},
    {C::kItemRaisesFloor, "itemRaisesFloor", kCaution,
     "{a} on her tile: she starts on top of it, {b} units up", kItem, kNumber},
    {C::kItemBlocks, "itemBlocks", kBad, "{a} on her tile blocks her", kItem},
    {C::kItemBeside, "itemBeside", kCaution, "{a} on a tile beside her corner", kItem},
    {C::kVoid, "void", kBad, "no floor at her point: she falls into the void"},
    {C::kHangs, "hangs", kBad, "the game never gets past its first frame: {a}", kDamage},
    {C::kEdgeColumn, "edgeColumn", kBad,
     "wall on the room's edge: the game reads the tile beside it and puts her in room {a}", kRoom},
    // Where the two readings part, the original game's decides the verdict.
    {C::kOtherOutcome, "otherOutcome", kCaution,
     "the current open engine reads this start otherwise: she {a}", kOutcome},
    {C::kOtherTrigger, "otherTrigger", kCaution,
     "the current open engine fires the {a} trigger here, the original game does not", kTrigger},
    // A ceiling byte of -127 is never made relative to her, so the
    // collision clamps her whenever her floor lies above this height.
    {C::kNoCeiling, "noCeiling", kBad,
     "stuck: the ceiling at her point has no height (-127) and her floor lies above y {a}",
     kNumber},
    {C::kDivesIn, "divesIn", kCaution,
     "her middle lies in water room {a}: she dives in on the second frame and swims", kRoom},
    // The collision's shifts of frames 1 and 2 move her about 101 units
    // into her tile; the headroom there decides.
    {C::kPushedStuck, "pushedStuck", kBad,
     "stuck: the first frames move her into her tile, where floor and ceiling are {a} units "
     "apart, she needs more than {b}",
     kNumber, kNumber},
    {C::kCameraPastTable, "cameraPastTable", kBad,
     "the trigger that fires names camera {a}, past the level's {b}: the game reads past its "
     "camera table",
     kNumber, kNumber},
    // The game goes on from the doorway's room, down or through the next
    // doorway, and the room it ends in is hers.
    {C::kDoorwayOnward, "doorwayOnward", kBad,
     "doorway to room {a} and on to room {b}: she would end in room {b}", kRoom, kRoom},
    {C::kOtherFloor, "otherFloor", kCaution,
     "the current open engine leaves her floor at y {a}: its set-up skips a movable block above "
     "its floor",
     kNumber},
};

// Row i holds code i, so that a code finds its row without a search.
constexpr bool inCodeOrder() {
  for (std::size_t i = 0; i < std::size(kReasons); ++i)
    if (static_cast<std::size_t>(kReasons[i].code) != i) return false;
  return true;
}
static_assert(inCodeOrder(), "the reasons' rows follow ReasonCode's order");
static_assert(std::size(kReasons) == static_cast<std::size_t>(ReasonCode::kCount),
              "every reason has a row");

}  // namespace

const ReasonRow& reasonRow(ReasonCode code) { return kReasons[static_cast<std::size_t>(code)]; }

}  // namespace startset
