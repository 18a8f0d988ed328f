/*
 * Builds level records by hand and checks what readFloorData and sectorAt make of them. The
 * floor-data tests write 16-bit words with setWords, read the chain from a chosen index and
 * compare doorway, slope, kill, trigger and damage. Index 0 stands for a sector without floor
 * data, so chains start at word 1. The sector test fills a room's raw 8-byte records instead, and
 * checks decoding, table order and bounds.
 */
#include "level/sectors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace startset {
namespace {

// Stores each word low byte first, so 0x03FE becomes the bytes FE 03. Words of an earlier, longer
// case stay in the array behind the new count, so the reader has to stop at floorDataCount.
// `words` must fit the level's array.
void setWords(Level& level, const std::vector<std::uint16_t>& words) {
  level.floorDataCount = static_cast<std::uint32_t>(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    level.floorData[i].bytes[0] = static_cast<std::uint8_t>(words[i] & 0xFF);
    level.floorData[i].bytes[1] = static_cast<std::uint8_t>(words[i] >> 8);
  }
}

// An action word, flagged as the last when `last`.
constexpr std::uint16_t act(int kind, int value, bool last = false) {
  // The kind starts at bit 10, so a value must stay below 1024 or it would spill into the kind.
  // act(7, 1, true) is 0x8000 | 0x1C00 | 1 = 0x9C01.
  return static_cast<std::uint16_t>((last ? 0x8000 : 0) | kind << 10 | value);
}

// A setup word holds its function in the low byte, a trigger's type from bit 8 and the last flag
// in bit 15: 0x8204 is a last entry, function 4, type 2. A trigger's actions end at their own
// flagged word, so after 0x0004 a further entry can follow the list. With type 2 the word after
// the trigger word names the switch's item, so act(7, 1, true) there does not end the level.
TEST(FloorData, EntriesAreReadUpToTheLastAndDamageIsNamed) {
  const struct {
    const char* what;
    std::vector<std::uint16_t> words;  // word 0 is the dummy
    std::uint16_t index;
    // Kept even when the chain proves damaged later: {0, 0x0001, 2} gives room 2 and kNoLastEntry.
    std::optional<int> doorTo;
    // Both bytes are signed: 0x00FF gives x -1, z 0. The slope word after a ceiling setup (0x0003)
    // must not show up here.
    std::optional<std::pair<int, int>> slope;
    bool kill;
    // Empty also when the actions run off the end: a trigger read only in part is dropped and the
    // damage reported.
    std::optional<int> triggerType;
    bool endsLevel;
    bool current;
    // For kWordPastEnd the second number is the index of the word that was needed: {0, 0x8001}
    // holds words 0 and 1, so the room would be word 2.
    Damage damage;  // its code, and the numbers given here; none for sound data
  } cases[] = {
      {"no floor data", {0, 0x8005}, 0, {}, {}, false, {}, false, false, {}},
      {"a doorway", {0, 0x8001, 7}, 1, 7, {}, false, {}, false, false, {}},
      {"a signed slope, x low byte, z high byte",
       {0, 0x8002, 0x03FE},
       1,
       {},
       {{-2, 3}},
       false,
       {},
       false,
       false,
       {}},
      {"ceiling slope, floor slope, kill",
       {0, 0x0003, 0x0101, 0x0002, 0x00FF, 0x8005},
       1,
       {},
       {{-1, 0}},
       true,
       {},
       false,
       false,
       {}},
      {"a pad trigger with an object action",
       {0, 0x8104, 0x3E00, act(0, 3, true)},
       1,
       {},
       {},
       false,
       1,
       false,
       false,
       {}},
      {"a switch's item word is not an action, even with the last flag",
       {0, 0x8204, 0x3E00, act(7, 1, true), act(0, 4, true)},
       1,
       {},
       {},
       false,
       2,
       false,
       false,
       {}},
      {"a camera's extra word carries the last flag and is no action",
       {0, 0x8004, 0x3E00, act(1, 0), act(7, 0, true)},
       1,
       {},
       {},
       false,
       0,
       false,
       false,
       {}},
      {"an end-level action among others",
       {0, 0x8004, 0x3E00, act(0, 1), act(7, 0, true)},
       1,
       {},
       {},
       false,
       0,
       true,
       false,
       {}},
      {"a current", {0, 0x8004, 0x3E00, act(2, 0, true)}, 1, {}, {}, false, 0, false, true, {}},
      {"a trigger and a kill after it",
       {0, 0x0004, 0x3E00, act(0, 1, true), 0x8005},
       1,
       {},
       {},
       true,
       0,
       false,
       false,
       {}},
      {"an index past the end",
       {0, 0x8005},
       9,
       {},
       {},
       false,
       {},
       false,
       false,
       {DamageCode::kIndexPastEnd}},
      {"no last entry before the end",
       {0, 0x0001, 2},
       1,
       2,
       {},
       false,
       {},
       false,
       false,
       {DamageCode::kNoLastEntry}},
      {"a doorway without its room word",
       {0, 0x8001},
       1,
       {},
       {},
       false,
       {},
       false,
       false,
       {DamageCode::kWordPastEnd, 0, 2}},
      {"actions running off the end",
       {0, 0x8004, 0x3E00, act(0, 1)},
       1,
       {},
       {},
       false,
       {},
       false,
       false,
       {DamageCode::kWordPastEnd, 0, 4}},
      {"a camera without its extra word",
       {0, 0x8004, 0x3E00, act(1, 0)},
       1,
       {},
       {},
       false,
       {},
       false,
       false,
       {DamageCode::kWordPastEnd, 0, 4}},
      {"an unknown function",
       {0, 0x8009},
       1,
       {},
       {},
       false,
       {},
       false,
       false,
       {DamageCode::kUnknownFunction, 9}},
  };
  LevelPtr level = newLevel();
  for (const auto& c : cases) {
    setWords(*level, c.words);
    const FloorData data = readFloorData(*level, c.index);
    EXPECT_EQ(data.doorTo, c.doorTo) << c.what;
    EXPECT_EQ(data.floorSlope.has_value(), c.slope.has_value()) << c.what;
    if (data.floorSlope && c.slope) {
      EXPECT_EQ(data.floorSlope->x, c.slope->first) << c.what;
      EXPECT_EQ(data.floorSlope->z, c.slope->second) << c.what;
    }
    EXPECT_EQ(data.kill, c.kill) << c.what;
    EXPECT_EQ((data.firstTrigger() != nullptr), c.triggerType.has_value()) << c.what;
    if (data.firstTrigger() && c.triggerType) {
      EXPECT_EQ(data.firstTrigger()->type, *c.triggerType) << c.what;
      EXPECT_EQ(data.firstTrigger()->endsLevel, c.endsLevel) << c.what;
      EXPECT_EQ(data.firstTrigger()->current, c.current) << c.what;
    }
    EXPECT_EQ(data.damage.code, c.damage.code) << c.what;
    // A 0 in the expected damage means "not compared", so {kWordPastEnd, 0, 2} checks only the
    // second number.
    if (c.damage.a != 0) {
      EXPECT_EQ(data.damage.a, c.damage.a) << c.what;
    }
    if (c.damage.b != 0) {
      EXPECT_EQ(data.damage.b, c.damage.b) << c.what;
    }
  }
}

TEST(FloorData, ACountBeyondTheArrayIsWalkedOnlyToTheArraysEnd) {
  LevelPtr level = newLevel();
  // Each word is a kill without the last flag, so only the array's end or the cap can stop the
  // walk.
  setWords(*level, std::vector<std::uint16_t>(std::size(level->floorData), 0x0005));
  level->floorDataCount = 0xFFFFFFFF;  // the record says more than it holds
  // Started near the end, so that the end comes before the cap on a chain.
  const auto nearEnd = static_cast<std::uint16_t>(std::size(level->floorData) - 10);
  const FloorData data = readFloorData(*level, nearEnd);
  EXPECT_TRUE(data.kill);
  EXPECT_EQ(data.damage.code, DamageCode::kNoLastEntry);
  // The index must be compared with what the array holds: measured against the stored count,
  // 0xFFFF would pass.
  EXPECT_EQ(readFloorData(*level, 0xFFFF).damage.code, DamageCode::kIndexPastEnd);
}

// Slopes may precede the doorway only in the order floor, ceiling; after 0x0003 and then 0x0002,
// room 5 lands in ignoredDoorTo. A slope word with bit 8 set, 0x0102, is not skipped either, while
// 0x8101 still counts as a doorway. Once one doorway has counted, a second is not reported as
// ignored.
TEST(FloorData, TheDoorwayCountsOnlyFirstAfterAFloorSlopeAndACeilingSlope) {
  const struct {
    const char* what;
    std::vector<std::uint16_t> words;  // word 0 is the dummy; entries start at word 1
    std::optional<int> doorTo;
    std::optional<int> ignoredDoorTo;
  } cases[] = {
      {"alone", {0, 0x8001, 5}, 5, {}},
      {"after a floor slope", {0, 0x0002, 0x0101, 0x8001, 5}, 5, {}},
      {"after a ceiling slope", {0, 0x0003, 0x0101, 0x8001, 5}, 5, {}},
      {"after both", {0, 0x0002, 0x0101, 0x0003, 0x0101, 0x8001, 5}, 5, {}},
      {"after both in the other order", {0, 0x0003, 0x0101, 0x0002, 0x0101, 0x8001, 5}, {}, 5},
      // The word after the chain ends the trigger the game reads after the kill.
      {"after a kill", {0, 0x0005, 0x8001, 5, 0x8000}, {}, 5},
      {"after a trigger", {0, 0x0004, 0x3E00, act(0, 1, true), 0x8001, 5}, {}, 5},
      {"a slope word with more than its function set is no slope to skip",
       {0, 0x0102, 0x0101, 0x8001, 5},
       {},
       5},
      {"a doorway's own upper bits do not hide it", {0, 0x8101, 5}, 5, {}},
      {"the first of two", {0, 0x0001, 5, 0x8001, 6}, 5, {}},
  };
  LevelPtr level = newLevel();
  for (const auto& c : cases) {
    setWords(*level, c.words);
    const FloorData data = readFloorData(*level, 1);
    EXPECT_EQ(data.doorTo, c.doorTo) << c.what;
    EXPECT_EQ(data.ignoredDoorTo, c.ignoredDoorTo) << c.what;
    EXPECT_TRUE(data.damage.empty()) << c.what;
  }
}

TEST(FloorData, ATriggersTypeItemAndActionsAreReadWithTheGamesMasks) {
  LevelPtr level = newLevel();
  // A switch (type 2, with bit 14 set, outside the type's bits) on item 5: an
  // object action on item 3, a camera with its extra word, an object action
  // with bit 14 set (outside the action's bits) on item 9, and an end.
  setWords(*level, {0, 0xC204, 0x3E05, 0x0005, act(0, 3), act(1, 2), 0x0010, 0x4000 | act(0, 9),
                    act(7, 0, true)});
  const FloorData data = readFloorData(*level, 1);
  ASSERT_TRUE(data.damage.empty());
  ASSERT_TRUE(data.firstTrigger());
  EXPECT_EQ(data.firstTrigger()->type, kTriggerSwitch);
  EXPECT_EQ(data.firstTrigger()->mask, 0x3E05);
  EXPECT_EQ(data.firstTrigger()->item, 5);
  // Of the nine words, the dummy, setup, trigger word, item word and the camera's extra word are
  // no actions, which leaves four.
  ASSERT_EQ(data.firstTrigger()->actions.size(), 4u);
  EXPECT_EQ(data.firstTrigger()->actions[1].kind, kActionCamera);
  EXPECT_EQ(data.firstTrigger()->actions[1].value, 2);
  EXPECT_EQ(data.firstTrigger()->actions[1].cameraWord, 0x0010);
  EXPECT_EQ(data.firstTrigger()->actions[3].kind, kActionEndLevel);
  EXPECT_TRUE(data.firstTrigger()->endsLevel);
  // Only object actions list items, so the switch's 5 and the camera's 2 are absent. With bit 14
  // left in, the action on item 9 would read as kind 16, not 0.
  EXPECT_EQ(listedItems(*data.firstTrigger()), (std::vector<int>{3, 9}));

  // A key trigger whose item word carries the last flag has no actions.
  setWords(*level, {0, 0x8304, 0x3E00, 0x8004, act(7, 0, true)});
  const FloorData key = readFloorData(*level, 1);
  EXPECT_TRUE(key.damage.empty());
  ASSERT_TRUE(key.firstTrigger());
  EXPECT_EQ(key.firstTrigger()->item, 4);
  EXPECT_TRUE(key.firstTrigger()->actions.empty());
  // The flagged item word already closed the list, so the end-level word behind it is not part of
  // this trigger.
  EXPECT_FALSE(key.firstTrigger()->endsLevel);

  // A function with bits 5 to 7 set is one the game does not know.
  setWords(*level, {0, 0x8021});
  const Damage unknown = readFloorData(*level, 1).damage;
  EXPECT_EQ(unknown.code, DamageCode::kUnknownFunction);
  // 0x21 is 33; cut to its low five bits it would be 1 and pass for a doorway.
  EXPECT_EQ(unknown.a, 33);
}

TEST(FloorData, AChainIsCutAtTheCapAndTheRestIsDamage) {
  LevelPtr level = newLevel();
  // A trigger of exactly kMaxChainWords words: setup, trigger word and
  // object actions, the last flagged.
  std::vector<std::uint16_t> words{0, 0x8004, 0x3E00};
  while (words.size() < kMaxChainWords + 1) words.push_back(act(0, 1));
  words.back() |= 0x8000;
  setWords(*level, words);
  const FloorData full = readFloorData(*level, 1);
  EXPECT_TRUE(full.damage.empty());
  ASSERT_TRUE(full.firstTrigger());
  EXPECT_EQ(full.firstTrigger()->actions.size(), kMaxChainWords - 2);
  EXPECT_EQ(full.wordsRead, kMaxChainWords);

  words.back() &= 0x7FFF;  // one word more
  words.push_back(act(0, 1, true));
  setWords(*level, words);
  const FloorData over = readFloorData(*level, 1);
  // The flagged word now lies one past the cap, so the trigger is dropped whole, not returned with
  // the actions read so far.
  EXPECT_FALSE(over.firstTrigger());
  EXPECT_EQ(over.damage.code, DamageCode::kChainTooLong);
  EXPECT_EQ(over.wordsRead, kMaxChainWords);
}

TEST(Sectors, ZIsTheInnerIndexAndEveryFieldHasItsPlace) {
  LevelPtr level = newLevel();
  Room& room = level->rooms[0];
  room.zSectors = 3;
  room.xSectors = 2;
  for (int i = 0; i < 6; ++i) {
    // Bytes 0 and 1 make the floor-data index 0x0100 + i, bytes 2 and 3 the signed box 0xFFFE =
    // -2; bytes 5 and 7 are signed heights, 0x81 being -127.
    const std::uint8_t bytes[8] = {static_cast<std::uint8_t>(i),
                                   0x01,
                                   0xFE,
                                   0xFF,
                                   static_cast<std::uint8_t>(10 + i),
                                   static_cast<std::uint8_t>(-i),
                                   static_cast<std::uint8_t>(20 + i),
                                   0x81};
    std::memcpy(room.sectors[i].bytes, bytes, 8);
  }
  for (int zi = 0; zi < 3; ++zi) {
    for (int xi = 0; xi < 2; ++xi) {
      const auto sector = sectorAt(room, zi, xi);
      ASSERT_TRUE(sector);
      // Sectors that share an x lie next to each other: zi 1, xi 0 is record 1, where swapped axes
      // would give 0 + 1 * 2 = 2.
      const int i = zi + xi * 3;
      EXPECT_EQ(sector->floorDataIndex, 0x0100 + i);
      EXPECT_EQ(sector->box, -2);
      EXPECT_EQ(sector->roomBelow, 10 + i);
      EXPECT_EQ(sector->floor, -i);
      EXPECT_EQ(sector->roomAbove, 20 + i);
      EXPECT_EQ(sector->ceiling, -127);
    }
  }
  // Each axis needs its own check: {3, 0} would otherwise compute record 3, which is sector {0,
  // 1}. The last pair fails only if tested in 64 bits, as 1 << 40 cut to 32 bits is 0.
  for (const auto& [zi, xi] : {std::pair<std::int64_t, std::int64_t>{-1, 0},
                               {0, -1},
                               {3, 0},
                               {0, 2},
                               {std::int64_t{1} << 40, 0}})
    EXPECT_FALSE(sectorAt(room, zi, xi)) << zi << "," << xi;

  room.zSectors = 0;  // a table of 0 × 2
  EXPECT_EQ(sectorCount(room), 0);
  EXPECT_FALSE(sectorAt(room, 0, 0));
  room.zSectors = 2000;  // more than the record holds: only the held part is read
  room.xSectors = 2000;
  EXPECT_EQ(sectorCount(room), 1024);
  // Records 1023 and 1024 lie on either side of the capacity, and {0, 1} would be record 2000.
  EXPECT_TRUE(sectorAt(room, 1023, 0));
  EXPECT_FALSE(sectorAt(room, 1024, 0));
  EXPECT_FALSE(sectorAt(room, 0, 1));
}

}  // namespace
}  // namespace startset
