/*
 * Builds levels from variations of the demo plan, either as file bytes or as a plan the caller can
 * alter further.
 */
#include "tests/e2e/expected_levels.h"

#include "tests/level_builder.h"
#include "tests/moved_lara.h"

namespace startset::testing {

std::string demoBytes(bool tub) {
  LevelPlan plan = demoLevel();
  plan.tub = tub;
  return buildLevel(plan).bytes;
}

std::string demoWithLaraAt(int room, int row, int col, bool tub) {
  LevelPlan plan = demoLevel();
  plan.tub = tub;
  return buildLevel(withLaraAt(plan, room, row, col)).bytes;
}

LevelPlan manyRoomsLevel() {
  LevelPlan plan = demoLevel();
  // Copied, not referenced: the clear below destroys the original.
  const RoomPlan shape = plan.rooms[0];
  plan.rooms.clear();
  for (int i = 0; i < 150; ++i) {
    RoomPlan room = shape;
    // Ten rooms to a row: room 149 gets x = 92160 and z = 143360.
    room.x = (i % 10) * 10240;
    room.z = (i / 10) * 10240;
    plan.rooms.push_back(room);
  }
  return plan;
}

}  // namespace startset::testing
