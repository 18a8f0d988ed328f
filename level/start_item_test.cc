/*
 * Checks placeStart, findStartEntity and hasRoom on a level whose contents the fixture fills in by
 * hand. It sets up five rooms and ten entities, none of them of type 0, so a test that needs a
 * start item first sets some typeId to 0. The tests then place the item and compare its fields, or
 * compare the bytes of entities that must stay as they were.
 */
#include "level/start_item.h"

#include <gtest/gtest.h>

#include <cstring>

namespace startset {
namespace {

class PlaceStart : public ::testing::Test {
 protected:
  void SetUp() override {
    level->roomCount = 5;
    // Origins differ by room and by axis (room 4 starts at x 4000, z -8000), so taking the wrong
    // room or swapping x and z shows up in the expected corners.
    for (int i = 0; i < 5; ++i) level->rooms[i].info = {1000 * (i + 1), -2000 * (i + 1), 0, -1024};
    level->entityCount = 10;
    for (int i = 0; i < 10; ++i)
      level->entities[i] = {
          static_cast<std::uint16_t>(i + 1), 2, 11, 22, 33, 0x4010, 0x1234, 0x0E01};
  }

  LevelPtr level = newLevel();
};

TEST_F(PlaceStart, MovesTheHighestNumberedEntityOfTypeZeroToTheTileCorner) {
  level->entities[4].typeId = 0;  // entity 5
  level->entities[8].typeId = 0;  // entity 9
  const Entity entity5 = level->entities[4];
  const Entity entity10 = level->entities[9];

  // Row 3 moves z by two tiles of 1024 and column 5 moves x by four, which gives the 2048 and 4096
  // expected below.
  placeStart(*level, 4, 3, 5);

  const Entity& lara = level->entities[8];
  EXPECT_EQ(lara.typeId, 0);
  EXPECT_EQ(lara.room, 3);
  EXPECT_EQ(lara.x, 4000 + 4096);
  EXPECT_EQ(lara.z, -8000 + 2048);
  EXPECT_EQ(lara.y, 32000);
  EXPECT_EQ(lara.angle, 0x0010);  // high byte cleared, low byte kept
  EXPECT_EQ(lara.intensity, 0xFFFF);
  EXPECT_EQ(lara.flags, 0x0E01);
  EXPECT_EQ(std::memcmp(&level->entities[4], &entity5, sizeof(Entity)), 0);
  EXPECT_EQ(std::memcmp(&level->entities[9], &entity10, sizeof(Entity)), 0);
  EXPECT_EQ(level->entityCount, 10);
}

TEST_F(PlaceStart, TileNumbersFollowTheFormulaInsideAndOutsideTheRoom) {
  level->entities[0].typeId = 0;  // the only one: entity 1
  const struct {
    std::int32_t room, row, col, x, z;
  } cases[] = {
      {1, 1, 1, 1000, -2000},
      {1, 2, 1, 1000, -2000 + 1024},
      {1, 1, 2, 1000 + 1024, -2000},
      {1, 1, 0, 1000 - 1024, -2000},
      {5, -3, 100, 5000 + 99 * 1024, -10000 - 4 * 1024},
  };
  // The same entity is moved again for each case, which works because a placement overwrites room,
  // x and z instead of adding to them.
  for (const auto& c : cases) {
    placeStart(*level, c.room, c.row, c.col);
    const Entity& lara = level->entities[0];
    EXPECT_EQ(lara.room, c.room - 1);
    EXPECT_EQ(lara.x, c.x) << c.room << " " << c.row << " " << c.col;
    EXPECT_EQ(lara.z, c.z) << c.room << " " << c.row << " " << c.col;
  }
}

TEST_F(PlaceStart, ArithmeticWrapsAt32Bits) {
  level->entities[0].typeId = 0;
  level->rooms[0].info.x = 2147483647;
  level->rooms[0].info.z = INT32_MIN;
  // Column 2 adds 1024 to INT32_MAX and lands on INT32_MIN + 1023; row 0 subtracts 1024 from
  // INT32_MIN and lands on INT32_MAX - 1023.
  placeStart(*level, 1, 0, 2);
  EXPECT_EQ(level->entities[0].x, INT32_MIN + 1023);
  EXPECT_EQ(level->entities[0].z, 2147483647 - 1023);
  placeStart(*level, 1, INT32_MIN, INT32_MAX);
  EXPECT_EQ(level->entities[0].x, static_cast<std::int32_t>(2147483647u + 2147483646u * 1024u));
}

TEST_F(PlaceStart, AnAngleWithAZeroHighByteIsKept) {
  level->entities[2].typeId = 0;
  level->entities[2].angle = 0x00C3;
  placeStart(*level, 2, 1, 1);
  EXPECT_EQ(level->entities[2].angle, 0x00C3);
}

TEST_F(PlaceStart, FindsNoStartItemInALevelWithoutOne) {
  EXPECT_EQ(findStartEntity(*level), nullptr);
  level->entities[3].typeId = 0;
  level->entityCount = 3;  // the type-0 entity lies past the count
  EXPECT_EQ(findStartEntity(*level), nullptr);
  // A negative count is clamped to 0, so the search loop never runs.
  level->entityCount = -1;
  EXPECT_EQ(findStartEntity(*level), nullptr);
  level->entityCount = 4;
  EXPECT_EQ(findStartEntity(*level), &level->entities[3]);
}

TEST_F(PlaceStart, KnowsWhichRoomNumbersExist) {
  const struct {
    std::int32_t room;
    bool exists;
  } cases[] = {{0, false}, {1, true}, {5, true}, {6, false}, {-1, false}, {INT32_MIN, false}};
  for (const auto& c : cases) EXPECT_EQ(hasRoom(*level, c.room), c.exists) << c.room;
}

TEST_F(PlaceStart, ChangesNothingForARoomThatDoesNotExist) {
  level->entities[0].typeId = 0;
  const Entity before = level->entities[0];
  placeStart(*level, 6, 1, 1);
  EXPECT_EQ(std::memcmp(&level->entities[0], &before, sizeof(Entity)), 0);
}

}  // namespace
}  // namespace startset
