// What the game does in the first frames of a level that starts with Lara at
// a point written at kStartHeight: the set-up that changes sectors before
// frame 1 (blocks, pillars, doors), the sector she lands in, her floor and
// ceiling at her exact point, what becomes of her, the trigger that fires
// under her and the statics that stand in her way from frame 2. Where the
// original game and the current open engine read a level differently, both
// readings are given; the original's is the one a player of the game meets.
// Nothing here changes the level: the set-up lives in the model's own copy of
// the sectors it alters.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/damage.h"
#include "level/floor_data_table.h"
#include "level/item_set_up.h"
#include "level/items.h"
#include "level/level.h"
#include "level/room_walk.h"
#include "level/sectors.h"
#include "level/statics.h"
#include "level/tiles.h"

namespace startset {

enum class StartOutcome {
  kStands,     // she snaps onto her floor
  kStuck,      // too little room between floor and ceiling: back at kStartHeight every frame
  kVoid,       // a wall at the bottom: no floor under her, she ends at y -512
  kSwims,      // a water room: she floats above her floor
  kSlides,     // a steep floor under her
  kBurns,      // a kill under her catches her
  kEndsLevel,  // the trigger under her ends the level
  kHangs,      // doorways or openings that lead round in a loop: the game never returns
  kUnreadable  // floor data the game stops on, or a sector outside a room's table
};

// The word for an outcome, as reports show it: "stands", "stuck", "void",
// "swims", "slides", "burns", "ends the level", "hangs", "unreadable".
const char* outcomeWord(StartOutcome outcome);

// What one engine makes of her start.
struct StartReading {
  StartOutcome outcome = StartOutcome::kStands;
  bool triggerTested = false;  // the game looks at the landing sector's trigger at all
  bool triggerFires = false;   // ... and it fires for her
  bool endsLevel = false;      // ... and it ends the level
  bool burns = false;
  bool slides = false;
};

struct StaticInWay {
  int room = 0;   // from 0
  int index = 0;  // in the room's statics, from 0
};

struct FirstFrames {
  // The original game's reading, and the current open engine's. They differ
  // where the landing sector holds two triggers (the original tests the
  // first), where a kill follows the trigger (the original tests only the
  // kill), where a kill lies under her in water (the original lets her
  // float), and where a steep floor slope is not the sector's first entry
  // (the original lets her stand).
  StartReading original;
  StartReading current;
  bool readingsDiffer() const;

  bool underWater = false;  // the water flag of the room she is written to: frame 1
  // Whether she is in water from frame 2: the flag of the room she is in at
  // the end of frame 1 (`roomFromFrame2`, none when she is stuck or in the
  // void, who stay as frame 1 left them).
  bool inWater = false;
  std::optional<int> roomFromFrame2;
  // The sector she lands in, after doorways and rooms below.
  TileAddress sector;
  // World y at her exact point, items' floor and ceiling functions applied.
  std::int32_t floor = 0;
  std::int32_t ceiling = 0;
  // The current open engine's floor at her point where its set-up leaves her
  // landing sector otherwise: it skips a movable block that floats above its
  // floor, which the original raises the floor under.
  std::optional<std::int32_t> currentFloor;
  std::int32_t restY = 0;  // where the first frames leave her
  // Stuck under water: how far each frame's clamp lifts her from restY, where
  // the first one leaves her; 0 on land, where it puts her back each frame.
  std::int32_t clampLift = 0;
  // Where on land the collision's shifts leave her by frame 3 (her start
  // point unless a shift moved her): on frame 1 the probe in front always
  // reads a wall far above her, and one that lies in another tile moves her
  // back into hers; on frame 2 a wall, step or big slope at the front, left
  // or right point does the same (FindGridShift, about 101 units). Under
  // water frame 1's front point, 300 away, does the same (about 301 units).
  std::int32_t restX = 0;
  std::int32_t restZ = 0;
  // The floor and ceiling at that point when a shift moved her there.
  std::optional<std::int32_t> pushedFloor, pushedCeiling;

  // The landing sector's trigger the original tests, and the one the current
  // open engine tests (FloorData::originalTrigger, currentTrigger).
  std::optional<FloorTrigger> trigger;
  std::optional<FloorTrigger> currentTrigger;
  std::optional<FloorSlope> slope;  // the landing sector's floor slope
  // The room she needs between floor and ceiling, more than this (762 on
  // land, 400 under water), and, under a ceiling with no height, the height
  // her floor must not lie above (-512 on land, -312 under water).
  std::int32_t headroomNeeded = 0;
  std::int32_t noCeilingLimit = 0;
  bool kill = false;  // the landing sector has a kill entry
  // A camera or current action of the trigger that fires for her (the
  // original's) whose camera number lies past the level's cameras: the game
  // reads past its camera table (control.c, TestTriggers, TO_CAMERA and
  // TO_SINK index Camera.fixed by it).
  std::optional<int> cameraPastTable;

  // The rooms whose statics reach her from frame 2 (her own first), and the
  // statics that stand in her way; empty when she is stuck, in the void, or
  // the level cannot be read there.
  std::vector<int> nearRooms;
  std::vector<StaticInWay> statics;

  // Why kHangs or kUnreadable; empty otherwise. When an item's set-up is what
  // hangs or cannot be read, `setUpItem` is its index in the level's items.
  Damage problem;
  std::optional<int> setUpItem;
};

// Once per level: the set-up, then the first frames at any point.
class FirstFramesModel {
 public:
  // Whether walks through doorways and rooms below are kept once made: every
  // start at the same point of a room then ends where the first one did,
  // however many rooms lie on the way. The answers are the same either way;
  // walking each time is there to show it.
  enum class Walks { kKept, kWalkedEachTime };

  // Runs the set-up every item does before frame 1, in entity order. `floors`
  // must outlive the model.
  explicit FirstFramesModel(const FloorDataTable& floors, Walks walks = Walks::kKept);
  ~FirstFramesModel();
  FirstFramesModel(const FirstFramesModel&) = delete;
  FirstFramesModel& operator=(const FirstFramesModel&) = delete;

  // The first frames of a start in room `room` (from 0) at world `x`, `z`, as
  // startset writes it: y kStartHeight.
  FirstFrames at(int room, std::int32_t x, std::int32_t z) const;

  // The set-up the items did before frame 1, once.
  const ItemSetUp& setUp() const { return setUp_; }

  // The room walk over the sectors as the set-up leaves them.
  const RoomWalk& walk() const { return walk_; }

  using Cell = RoomWalk::Cell;
  using Walk = RoomWalk::Walk;
  // A point beside her, from hers.
  struct Offset {
    std::int32_t dx = 0;
    std::int32_t dz = 0;
  };

 private:
  struct Reading;
  Reading readingAt(int& room, std::int32_t x, std::int32_t y, std::int32_t z) const;
  std::optional<Damage> settleOnLand(FirstFrames& frames, int room, std::int32_t x,
                                     std::int32_t z) const;
  std::optional<Walk> hangBeside(int room, std::int32_t x, std::int32_t z, std::int32_t probe,
                                 std::int32_t feet, bool underWater) const;
  std::vector<StaticInWay> staticsInWay(FirstFrames& frames, std::int32_t x, std::int32_t z,
                                        std::optional<Damage>& hang) const;
  const std::vector<std::pair<int, PlacedStatic>>& staticsOf(int room) const;

  const FloorDataTable* floors_;
  // Her start item's angle, and the points beside her that her collision
  // probes on land and under water: found once, not for every tile.
  std::uint16_t facing_ = 0;
  std::array<Offset, 3> besideOnLand_, besideInWater_;
  RoomWalk walk_;    // walks kept once the set-up has run, unless walked each time
  ItemSetUp setUp_;  // made on walk_'s cells
  StaticMeshTable meshes_;
  // By room, on first use: the statics that can block, with their index.
  mutable std::vector<std::optional<std::vector<std::pair<int, PlacedStatic>>>> statics_;
};

}  // namespace startset
