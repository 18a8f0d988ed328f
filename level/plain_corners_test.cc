/*
 * Checks which tile corners count as plain, and with which floor and ceiling bytes, against one
 * prepared level. The level passes through the floor data table and the first-frames model to the
 * walk that PlainCorners reads; a table of cases then asks it corner by corner.
 */
#include "level/plain_corners.h"

#include <gtest/gtest.h>

#include <optional>

#include "level/first_frames.h"
#include "tests/corners_field.h"
#include "tests/loaded_level.h"

namespace startset {
namespace {

using namespace testing;

TEST(PlainCorners, FourFlatEmptyTilesWithNothingNearAndNoAlternate) {
  const LevelPtr level = loadedLevel(cornersField(0));
  const FloorDataTable floors(*level);
  const FirstFramesModel model(floors);
  const StaticMeshTable meshes(*level);
  // PlainCorners keeps pointers to the walk and the meshes, so the model and the mesh table must
  // outlive it. One instance serves the whole table, so later cases reuse a room's sectors once
  // they are worked out.
  const PlainCorners plain(model.walk(), meshes);
  const struct {
    const char* what;
    int room;
    int row, col;  // the tile whose corner it is, from 1
    // Where a case gives just floor and ceiling, outside stays kNone and is compared too.
    std::optional<PlainCorner> expected;
  } cases[] = {
      {"a flat floor, a plant on it", 0, 3, 3, PlainCorner{0, -16}},
      {"a flat floor two clicks up", 0, 10, 3, PlainCorner{-2, -16}},
      {"under a low ceiling throughout", 0, 3, 7, PlainCorner{0, -2}},
      {"the first row, on a wall", 0, 1, 3, std::nullopt},
      {"a ceiling that changes among the four", 0, 3, 6, std::nullopt},
      {"a floor that changes among the four", 0, 8, 3, std::nullopt},
      {"a slope on the tile", 0, 3, 11, std::nullopt},
      {"a slope on a tile beside", 0, 4, 12, std::nullopt},
      {"a trigger beside", 0, 11, 5, std::nullopt},
      {"a block's raised sector", 0, 7, 9, std::nullopt},
      {"a static with collision near", 0, 6, 6, std::nullopt},
      {"a long static's box from two tiles away", 0, 13, 4, std::nullopt},
      {"an opening into the room below", 0, 7, 13, std::nullopt},
      {"a room with an alternate", 2, 4, 4, std::nullopt},
      {"the alternate itself", 3, 4, 4, PlainCorner{-1, -16}},
      {"the last row", 3, 8, 7, PlainCorner{-1, -16}},
      {"the last column", 3, 7, 12, PlainCorner{-1, -16}},
      {"the last row's last column, read as the one before", 3, 8, 12, std::nullopt},
      {"the first row", 3, 1, 3, PlainCorner{-1, -16, Outside::kRowBefore}},
      {"the first row's second column, beside one read as its neighbour", 3, 1, 2, std::nullopt},
      {"the first row's last column but one", 3, 1, 11, PlainCorner{-1, -16, Outside::kRowBefore}},
      {"the first row's last column", 3, 1, 12, std::nullopt},
      {"the first column", 3, 3, 1, PlainCorner{-1, -16, Outside::kColumnBefore}},
      {"the first column's second row", 3, 2, 1, std::nullopt},
      {"the first column's last row but one", 3, 7, 1,
       PlainCorner{-1, -16, Outside::kColumnBefore}},
      {"the first column's last row", 3, 8, 1, std::nullopt},
      {"the first row near a static outside the room", 3, 1, 5, std::nullopt},
      {"the first row near where a static outside stands", 3, 1, 8, std::nullopt},
  };
  // The table counts from 1, the calls from 0: in room 3, with 12 columns, column 11 becomes xi
  // 10, which is cols - 2 and the last a first-row corner may have. The sector is dereferenced
  // unchecked, so a case must name a tile the room has.
  for (const auto& c : cases)
    EXPECT_EQ(plain.at(c.room, c.row - 1, c.col - 1,
                       *sectorAt(level->rooms[c.room], c.row - 1, c.col - 1)),
              c.expected)
        << c.what;
}

}  // namespace
}  // namespace startset
