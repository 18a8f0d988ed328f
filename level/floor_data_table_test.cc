#include "level/floor_data_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "rooms/words.h"  // damage in the words users read

namespace startset {
namespace {

// What a test can tell apart in two readings of one chain.
std::string summary(const FloorData& data) {
  std::string s = damageText(data.damage) + "|";
  s += data.doorTo ? std::to_string(*data.doorTo) : "-";
  s += data.kill ? "|kill" : "|";
  if (data.floorSlope)
    s += "|slope " + std::to_string(data.floorSlope->x) + " " + std::to_string(data.floorSlope->z);
  for (const FloorTrigger& trigger : data.triggers)
    s += "|trigger of " + std::to_string(trigger.actions.size());
  if (data.afterKill) s += "|after the kill " + std::to_string(data.afterKill->actions.size());
  for (const FloorEntry& entry : data.entries) {
    // Appended piece by piece: " " + a temporary string trips a false
    // overlap warning in one cross compiler's string code.
    s += ' ';
    s += std::to_string(static_cast<int>(entry.function));
    s += '@';
    s += std::to_string(entry.at);
  }
  return s;
}

// The same of a brief.
std::string summary(const FloorBrief& brief) {
  std::string s = damageText(brief.damage) + "|";
  s += brief.doorTo ? std::to_string(*brief.doorTo) : "-";
  s += brief.kill ? "|kill" : "|";
  if (brief.floorSlope)
    s +=
        "|slope " + std::to_string(brief.floorSlope->x) + " " + std::to_string(brief.floorSlope->z);
  if (brief.firstTrigger) {
    s += "|trigger ";
    s += std::to_string(brief.firstTrigger->type);
    s += brief.firstTrigger->endsLevel ? " ends" : "";
    s += brief.firstTrigger->current ? " current" : "";
  }
  return s;
}

void setWords(Level& level, const std::vector<std::uint16_t>& words) {
  level.floorDataCount = static_cast<std::uint32_t>(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    level.floorData[i].bytes[0] = static_cast<std::uint8_t>(words[i] & 0xFF);
    level.floorData[i].bytes[1] = static_cast<std::uint8_t>(words[i] >> 8);
  }
}

// Every index up to a few past the words, and the last, asked twice in turn
// (up, then down), says what a walk from it says: whatever was read or kept
// before, each answer is that chain's own.
void expectEveryIndexAsAWalk(const Level& level, const FloorDataTable& table) {
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t i = 0; i <= 0xFFFF; ++i) {
      const auto index = static_cast<std::uint16_t>(pass == 0 ? i : 0xFFFF - i);
      if (index > level.floorDataCount + 3 && index != 0xFFFF) continue;
      ASSERT_EQ(summary(*table.at(index)), summary(readFloorData(level, index))) << index;
      ASSERT_EQ(summary(table.brief(index)), summary(briefOf(readFloorData(level, index))))
          << index;
    }
  }
}

TEST(FloorDataTable, EachIndexSaysWhatAWalkFromItSays) {
  LevelPtr level = newLevel();
  // A doorway, a slope with a kill, a trigger, then 300 kill entries without
  // a last flag: every index into them is a chain that runs on past the cap.
  std::vector<std::uint16_t> words{0, 0x8001, 3, 0x0002, 0x0102, 0x8005, 0x8004, 0x3E00, 0x8001};
  words.resize(words.size() + 300, 0x0005);
  setWords(*level, words);
  const FloorDataTable table(*level);
  expectEveryIndexAsAWalk(*level, table);
  EXPECT_EQ(summary(*table.at(1)), "|3| 1@1");
  EXPECT_EQ(summary(*table.at(3)), "|-|kill|slope 2 1 2@3 5@5");
  EXPECT_EQ(summary(*table.at(6)), "|-||trigger of 1 4@6");
  EXPECT_EQ(summary(table.brief(1)), "|3|");
  EXPECT_EQ(summary(table.brief(3)), "|-|kill|slope 2 1");
  EXPECT_EQ(summary(table.brief(6)), "|-||trigger 0");
  EXPECT_EQ(table.brief(0xFFFF).damage.code, DamageCode::kIndexPastEnd);
  EXPECT_EQ(table.at(20)->damage.code, DamageCode::kChainTooLong);
  EXPECT_EQ(table.at(0xFFFF)->damage.code, DamageCode::kIndexPastEnd);
}

// After a kill that is not the last entry the original reads the next words
// as a trigger, whatever entry they are; where they run out first the game
// reads past its floor data, and the chain cannot be read.
TEST(FloorDataTable, AfterAKillTheNextWordsAreReadAsATrigger) {
  const struct {
    std::vector<std::uint16_t> words;  // from index 1
    const char* summary;
  } cases[] = {
      {{0x0005, 0x8002, 0x0003, 0x8001}, "|-|kill|slope 3 0|after the kill 1 5@1 2@2"},
      {{0x0005, 0x8002, 0x0003, 0x0001, 0x8001}, "|-|kill|slope 3 0|after the kill 2 5@1 2@2"},
      {{0x0005, 0x8002, 0x0003},
       "floor data ends at word 4 where word 4 is needed|-|kill|slope 3 0 5@1 2@2"},
      {{0x0005}, "floor data has no last entry before its end (2 words)|-|kill 5@1"},
      {{0x8005}, "|-|kill 5@1"},
  };
  for (const auto& c : cases) {
    LevelPtr level = newLevel();
    std::vector<std::uint16_t> words{0};
    words.insert(words.end(), c.words.begin(), c.words.end());
    setWords(*level, words);
    EXPECT_EQ(summary(readFloorData(*level, 1)), c.summary) << c.words.size();
  }
}

// Every word a trigger and its action, the last flag on every 250th: from
// each index a chain of some 250 actions, overlapping all the others. What is
// kept stops at a bound (millions of actions otherwise); the answers past it
// stay right.
TEST(FloorDataTable, OverlappingTriggerChainsPastWhatIsKeptAreStillRead) {
  LevelPtr level = newLevel();
  std::vector<std::uint16_t> words(std::size(level->floorData), 0x0004);
  for (std::size_t i = 250; i < words.size(); i += 250) words[i] |= 0x8000;
  setWords(*level, words);
  const FloorDataTable table(*level);
  expectEveryIndexAsAWalk(*level, table);
  EXPECT_EQ(summary(*table.at(1)),
            "the floor data at word 1 runs on past 256 words|-||trigger of 248 4@1 4@251");
}

// Past the bound the table keeps only its last few readings: one handed out
// stays whole while many others are read after it, and each of those, asked
// again at once or after the others, is its own chain's.
TEST(FloorDataTable, AReadingPastWhatIsKeptStaysWhileOthersAreRead) {
  LevelPtr level = newLevel();
  std::vector<std::uint16_t> words(std::size(level->floorData), 0x0004);
  for (std::size_t i = 250; i < words.size(); i += 250) words[i] |= 0x8000;
  setWords(*level, words);
  const FloorDataTable table(*level);
  for (std::uint16_t i = 1; i < 4000; ++i) (void)table.at(i);  // fill what is kept
  const std::uint16_t held = 17001;
  const FloorDataRead first = table.at(held);
  const std::string expected = summary(readFloorData(*level, held));
  for (std::uint16_t i = 16000; i < 16300; ++i) {
    ASSERT_EQ(summary(*table.at(i)), summary(readFloorData(*level, i))) << i;
    ASSERT_EQ(summary(*table.at(i)), summary(readFloorData(*level, i))) << i;
    ASSERT_EQ(summary(*table.at(static_cast<std::uint16_t>(i - 40))),
              summary(readFloorData(*level, static_cast<std::uint16_t>(i - 40))))
        << i;
  }
  EXPECT_EQ(summary(*first), expected);
  EXPECT_EQ(summary(*table.at(held)), expected);
}

}  // namespace
}  // namespace startset
