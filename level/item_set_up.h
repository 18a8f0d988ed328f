// What the items do to the level's sectors before frame 1, in entity order:
// a movable block or a sliding pillar raises the floor under it, a door
// shuts the sector it faces. Each change is made in the room walk's own
// cells, never in the level, and recorded with the item that made it.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "level/damage.h"
#include "level/items.h"
#include "level/level.h"
#include "level/room_walk.h"
#include "level/tiles.h"

namespace startset {

class ItemSetUp {
 public:
  // Runs the set-up on `walk`'s cells; `walk` must outlive it.
  explicit ItemSetUp(RoomWalk& walk);

  // What it did, in the order it did it: each sector a block or pillar raised
  // (by how much) or a door shut, with the item that did it.
  const std::vector<TileItem>& changes() const { return changes_; }
  // Why the set-up itself hangs or cannot be read (every start then does the
  // same), with the item whose set-up it is; empty when it runs.
  const Damage& problem() const { return problem_; }
  std::optional<int> item() const { return item_; }
  bool hangs() const { return hangs_; }
  // The sector as it was before the original raised it, where the current
  // open engine's set-up leaves it alone: it skips a movable block that
  // floats above its floor. Null for every other sector.
  const RoomWalk::Cell* laterUnraised(const TileAddress& sector) const;

 private:
  void raiseFloor(const Entity& item, const FloorItemType& type, std::int32_t rise,
                  bool laterSkips = false);
  bool floatsAboveFloor(const Entity& item) const;
  void shutDoor(const Entity& item, const FloorItemType& type);
  void record(const Entity& item, const FloorItemType& type, const TileAddress& sector,
              StartEffect effect, std::int32_t height);

  RoomWalk* walk_;
  std::vector<TileItem> changes_;
  Damage problem_;
  std::optional<int> item_;
  bool hangs_ = false;
  std::map<TileAddress, RoomWalk::Cell> laterUnraised_;
};

}  // namespace startset
