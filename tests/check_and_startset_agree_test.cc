// startset-rooms' check and startset's own run must agree on what is written:
// the two programs share the placement arithmetic, and this test holds them to
// it on every tile of several levels, the ring outside each room and huge
// tile numbers.
#include <gtest/gtest.h>

#include <cstdio>

#include "level/start_item.h"
#include "rooms/room_survey.h"
#include "tests/level_builder.h"
#include "tests/loaded_level.h"
#include "tests/memory_console.h"
#include "tests/memory_file_system.h"
#include "tests/room_geometry.h"
#include "tool/run.h"

namespace startset {
namespace {

using namespace testing;

TEST(CheckAndStartset, TheCheckWritesWhatStartsetWritesOnEveryTileAndAround) {
  LevelPlan tub = demoLevel();
  tub.tub = true;
  LevelPlan withLara = asymmetricLevel();
  const LevelPlan levels[] = {demoLevel(), tub, smallLevel(), withLara};
  int runs = 0;
  for (const LevelPlan& plan : levels) {
    const std::string name = plan.tub ? "level.tub" : "level.phd";
    const std::string bytes = buildLevel(plan).bytes;
    const LevelPtr level = loadedLevel(plan);
    for (int room = 1; room <= level->roomCount; ++room) {
      const Room& r = level->rooms[room - 1];
      std::vector<std::pair<std::int32_t, std::int32_t>> tiles;
      for (int row = 0; row <= r.zSectors + 1; ++row)
        for (int col = 0; col <= r.xSectors + 1; ++col) tiles.push_back({row, col});
      for (const std::int32_t huge : {INT32_MIN, INT32_MAX, (1 << 22) + 1, -(1 << 21)})
        tiles.insert(tiles.end(), {{huge, 1}, {1, huge}, {huge, huge}});
      for (const auto& [row, col] : tiles) {
        MemoryFileSystem files;
        files.files[name] = bytes;
        MemoryConsole console;
        const std::vector<std::string> arguments{name, std::to_string(room), std::to_string(row),
                                                 std::to_string(col)};
        ASSERT_EQ(runTool(arguments, console, files), ExitStatus::kDone) << console.held;
        ++runs;
        const LevelPtr written = newLevel();
        ASSERT_EQ(
            loadLevel(*written, name, plan.tub ? Layout::kTub : Layout::kStandard, files).result,
            LevelResult::kDone);
        // Copied out field by field: the packed entity's fields are not aligned.
        const Entity& lara = *findStartEntity(*written);
        const int laraRoom = lara.room + 1;
        const std::int32_t x = lara.x, y = lara.y, z = lara.z;
        const TileCheck check = checkTile(*level, room - 1, row, col);
        const std::string where =
            name + " " + arguments[1] + " " + arguments[2] + " " + arguments[3];
        EXPECT_EQ(laraRoom, check.writes.room + 1) << where;
        EXPECT_EQ(x, check.writes.x) << where;
        EXPECT_EQ(y, check.writes.y) << where;
        EXPECT_EQ(z, check.writes.z) << where;
      }
    }
  }
  std::printf("[          ] %d runs of startset in memory\n", runs);
}

}  // namespace
}  // namespace startset
