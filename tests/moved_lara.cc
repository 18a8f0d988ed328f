/*
 * Edits a copy of the plan, so the caller keeps the original and can build the bytes of both
 * levels.
 */
#include "tests/moved_lara.h"

#include <stdexcept>

namespace startset::testing {

LevelPlan withLaraAt(LevelPlan plan, int room, int row, int col) {
  auto lara = plan.entities.rbegin();
  while (lara != plan.entities.rend() && lara->typeId != 0) ++lara;
  if (lara == plan.entities.rend()) throw std::invalid_argument("a level without Lara");
  const RoomPlan& where = plan.rooms.at(static_cast<std::size_t>(room - 1));
  lara->room = static_cast<std::uint16_t>(room - 1);
  // A room at x 3072 and column 5 give 3072 + 4 × 1024 = 7168.
  lara->x = where.x + (col - 1) * 1024;
  lara->z = where.z + (row - 1) * 1024;
  lara->y = 32000;
  lara->angle &= 0x00FF;  // the facing keeps only its low byte
  lara->intensity = 0xFFFF;
  return plan;
}

}  // namespace startset::testing
