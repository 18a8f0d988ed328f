/*
 * Compares the text built by the words functions with whole expected strings, so a change of
 * wording in the code or in the table of reasons has to be made here as well. Phrases are checked
 * in both forms, as words with marks beside a list of numbers and as filled-in text. Two tests
 * cover the reason codes up to kCount: one checks the table's structure, the other a fixed list of
 * names and verdicts. Each test builds its own input, so they can run in any order.
 */
#include "rooms/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace startset {
namespace {

// The cases cover names that go in bare, names that get the shell's own quotes and names that are
// refused. cmd.exe expands percent signs even inside double quotes, so quoting cannot help
// "100%.phd". A refused name leaves LEVEL in the command, with the reason after the numbers.
TEST(StartsetCommand, QuotesTheLevelForTheShellOrSaysWhyItCannot) {
  const TileAddress place{1, 2, 6};  // room 2, row 3, col 7
  const struct {
    Shell shell;
    std::string level;
    std::string command;
  } cases[] = {
      {Shell::kPosixSh, "level2.phd", "startset level2.phd 2 3 7"},
      {Shell::kPosixSh, "a;touch y.phd", "startset 'a;touch y.phd' 2 3 7"},
      {Shell::kPosixSh, "new\n",
       "startset LEVEL 2 3 7 (the level's name cannot be written "
       "safely for the shell; rename the file to use this tile)"},
      {Shell::kCmd, "C:\\TR\\level2.phd", "startset C:\\TR\\level2.phd 2 3 7"},
      {Shell::kCmd, "my level&x.phd", "startset \"my level&x.phd\" 2 3 7"},
      {Shell::kCmd, "100%.phd",
       "startset LEVEL 2 3 7 (the level's name cannot be written "
       "safely for cmd.exe; rename the file to use this tile)"},
  };
  for (const auto& c : cases) EXPECT_EQ(startsetCommand(c.level, place, c.shell), c.command);
}

// The pieces are made once for a name and shell and then used for four places, which shows that
// they do not depend on the tile. Seven names, two shells and four places make 56 comparisons.
TEST(CommandPieces, JoinedWithNumbersGiveStartsetsCommand) {
  // "1 1 1.phd" holds what looks like a room, row and column, so finding the numbers by searching
  // the finished command could cut it in the wrong place. Others, such as "100%.phd" for cmd.exe,
  // take the LEVEL form, where `after` is not empty.
  const std::string names[] = {"LEVEL1.PHD", "my level.phd", "it's.phd", "100%.phd",
                               "a\"b.phd",   "1 1 1.phd",    "x\n"};
  // Adding 1 lengthens some numbers: {9, 19, 99} becomes "10 20 100".
  const TileAddress places[] = {{0, 0, 0}, {9, 19, 99}, {149, 31, 0}, {1, 1, 1}};
  for (const std::string& name : names) {
    for (const Shell shell : {Shell::kPosixSh, Shell::kCmd}) {
      const CommandPieces pieces = commandPieces(name, shell);
      for (const TileAddress& place : places) {
        const std::string numbers = std::to_string(place.room + 1) + " " +
                                    std::to_string(place.zi + 1) + " " +
                                    std::to_string(place.xi + 1);
        EXPECT_EQ(pieces.before + numbers + pieces.after, startsetCommand(name, place, shell))
            << name << " " << numbers;
      }
    }
  }
}

// Every row of the table of reasons: its phrase has a filler for each of its
// braces, a mark for each number slot, and a name no other row has.
TEST(ReasonPhrase, FillsEverySlotOfEveryReason) {
  TileSurvey tile;
  // The damage slot reads the tile, not the reason, so without this the kDamaged phrase would have
  // nothing to fill in. kChainTooLong brings two marks of its own, for 7 and 9, to the count
  // below.
  tile.damage = {DamageCode::kChainTooLong, 7, 9};
  std::set<std::string> names;
  // Relies on the codes running from 0 without gaps and on kCount coming last.
  for (int code = 0; code < static_cast<int>(ReasonCode::kCount); ++code) {
    const ReasonRow& row = reasonRow(static_cast<ReasonCode>(code));
    // The row found for a code must carry that same code; a mismatch would give one reason the
    // words of another.
    EXPECT_EQ(static_cast<int>(row.code), code);
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    const Phrase phrase = reasonPhrase({row.code, 41, -3}, tile);
    // reasonPhrase copies an unknown brace such as {c} through, so a '{' left over betrays it.
    EXPECT_EQ(phrase.words.find('{'), std::string::npos) << row.name << ": " << phrase.words;
    const auto marks =
        static_cast<std::size_t>(std::count(phrase.words.begin(), phrase.words.end(), kNumberMark));
    EXPECT_EQ(marks, phrase.numbers.size()) << row.name;
    for (const bool first : {true, false}) {
      const Slot slot = first ? row.a : row.b;
      const std::string braces = first ? "{a}" : "{b}";
      // Slot and brace must come together. A slot without its brace would drop the reason's value
      // silently, and a brace with kNone would vanish and leave a hole in the sentence; neither
      // leaves a '{' behind.
      EXPECT_EQ(slot != Slot::kNone, std::string(row.phrase).find(braces) != std::string::npos)
          << row.name << " " << braces;
    }
  }
}

TEST(ReasonPhrase, KeepsNumbersApartFromWords) {
  TileSurvey tile;
  // The last two fields are the walk step and the room index, so 2 is shown as room 3. Among these
  // cases only kDamaged reads them.
  tile.damage = {DamageCode::kIndexPastEnd, 9, 8, WalkStep::kStart, 2};
  // In a string literal \x01 takes in any hex digits after it, so a mark must be followed by some
  // other character, such as the space or colon here. Numbers come in the order of the marks: {3,
  // 9, 8} is the room, the index and the word count. Trigger type 12 and the 1 of "movable block
  // 1" belong to names, so they stay in the words.
  const struct {
    Reason reason;
    std::string words;
    std::vector<std::int64_t> numbers;
    std::string text;
  } cases[] = {
      {{ReasonCode::kDoorway, 4},
       "doorway to room \x01: she would stand in that room",
       {5},
       "doorway to room 5: she would stand in that room"},
      {{ReasonCode::kGentleSlope, 1, -2},
       "gentle slope (x \x01, z \x01 clicks)",
       {1, -2},
       "gentle slope (x 1, z -2 clicks)"},
      {{ReasonCode::kTriggerFires, 12},
       "type 12 trigger: it fires on the first frame",
       {},
       "type 12 trigger: it fires on the first frame"},
      {{ReasonCode::kItemRaisesFloor, 48, 1024},
       "item \x01, movable block 1 on her tile: she starts on top of it, \x01 units up",
       {48, 1024},
       "item 48, movable block 1 on her tile: she starts on top of it, 1024 units up"},
      {{ReasonCode::kFlipChanges, kFlipKind | kFlipWater},
       "a flip of the room changes this tile: its kind, the water",
       {},
       "a flip of the room changes this tile: its kind, the water"},
      {{ReasonCode::kDamaged},
       "damaged floor data: room \x01: floor-data index \x01 is past the end (\x01 words)",
       {3, 9, 8},
       "damaged floor data: room 3: floor-data index 9 is past the end (8 words)"},
  };
  for (const auto& c : cases) {
    const Phrase phrase = reasonPhrase(c.reason, tile);
    EXPECT_EQ(phrase.words, c.words);
    EXPECT_EQ(phrase.numbers, c.numbers) << c.text;
    EXPECT_EQ(reasonText(c.reason, tile), c.text);
  }
}

// Each reason's stable name, for scripts, and its verdict: a reviewed list.
TEST(ReasonRows, KeepTheirNamesAndVerdicts) {
  const struct {
    ReasonCode code;
    const char* name;
    Verdict verdict;
  } cases[] = {
      {ReasonCode::kNoTiles, "noTiles", Verdict::kBad},
      {ReasonCode::kOutside, "outside", Verdict::kBad},
      {ReasonCode::kDamaged, "damaged", Verdict::kBad},
      {ReasonCode::kWall, "wall", Verdict::kBad},
      {ReasonCode::kDoorway, "doorway", Verdict::kBad},
      {ReasonCode::kPit, "pit", Verdict::kBad},
      {ReasonCode::kKill, "kill", Verdict::kBad},
      {ReasonCode::kSteepSlope, "steepSlope", Verdict::kBad},
      {ReasonCode::kGentleSlope, "gentleSlope", Verdict::kCaution},
      {ReasonCode::kLowCeiling, "lowCeiling", Verdict::kBad},
      {ReasonCode::kEndsLevel, "endsLevel", Verdict::kBad},
      {ReasonCode::kCurrent, "current", Verdict::kBad},
      {ReasonCode::kTriggerFires, "triggerFires", Verdict::kCaution},
      {ReasonCode::kWater, "water", Verdict::kCaution},
      {ReasonCode::kWallAtCorner, "wallAtCorner", Verdict::kCaution},
      {ReasonCode::kAlternate, "alternate", Verdict::kBad},
      {ReasonCode::kWallOverRoom, "wallOverRoom", Verdict::kBad},
      {ReasonCode::kClosedRoom, "closedRoom", Verdict::kBad},
      {ReasonCode::kFlipChanges, "flipChanges", Verdict::kCaution},
      {ReasonCode::kTriggerIdle, "triggerIdle", Verdict::kGood},
      {ReasonCode::kTriggerNeedsItem, "triggerNeedsItem", Verdict::kCaution},
      {ReasonCode::kStaticBlocks, "staticBlocks", Verdict::kBad},
      {ReasonCode::kStaticNearby, "staticNearby", Verdict::kCaution},
      {ReasonCode::kItemRaisesFloor, "itemRaisesFloor", Verdict::kCaution},
      {ReasonCode::kItemBlocks, "itemBlocks", Verdict::kBad},
      {ReasonCode::kItemBeside, "itemBeside", Verdict::kCaution},
      {ReasonCode::kVoid, "void", Verdict::kBad},
      {ReasonCode::kHangs, "hangs", Verdict::kBad},
      {ReasonCode::kEdgeColumn, "edgeColumn", Verdict::kBad},
      {ReasonCode::kOtherOutcome, "otherOutcome", Verdict::kCaution},
      {ReasonCode::kOtherTrigger, "otherTrigger", Verdict::kCaution},
      {ReasonCode::kNoCeiling, "noCeiling", Verdict::kBad},
      {ReasonCode::kDivesIn, "divesIn", Verdict::kCaution},
      {ReasonCode::kPushedStuck, "pushedStuck", Verdict::kBad},
      {ReasonCode::kCameraPastTable, "cameraPastTable", Verdict::kBad},
      {ReasonCode::kDoorwayOnward, "doorwayOnward", Verdict::kBad},
      {ReasonCode::kOtherFloor, "otherFloor", Verdict::kCaution},
  };
  // ASSERT stops the test here, so a code added to the enum without a line in this list fails at
  // once.
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(ReasonCode::kCount));
  for (const auto& c : cases) {
    // STREQ compares characters; EXPECT_EQ on two C strings would compare pointers.
    EXPECT_STREQ(reasonCodeName(c.code), c.name);
    EXPECT_EQ(verdictOf(c.code), c.verdict) << c.name;
  }
}

// A room a reason names is shown numbered from 1; a trigger type the game
// does not name is shown by its number, from the first past the table on.
TEST(ReasonPhrase, NamesRoomsFromOneAndUnknownTriggerTypesByNumber) {
  const TileSurvey tile;
  EXPECT_EQ(reasonText({ReasonCode::kWallOverRoom, 3}, tile),
            "wall with room 4 below: the game looks down through it and puts her on that room's "
            "floor, inside this wall");
  EXPECT_EQ(reasonText({ReasonCode::kDivesIn, 0}, tile),
            "her middle lies in water room 1: she dives in on the second frame and swims");
  EXPECT_EQ(
      reasonText({ReasonCode::kOtherOutcome, static_cast<int>(StartOutcome::kEndsLevel)}, tile),
      "the current open engine reads this start otherwise: she ends the level");
  // 8 is the last type in the table and 9 the first past it; -1 checks the lower bound, without
  // which the table would be read before its start.
  EXPECT_EQ(triggerKindName(8), "dummy");
  EXPECT_EQ(triggerKindName(9), "type 9");
  EXPECT_EQ(triggerKindName(-1), "type -1");
  EXPECT_EQ(triggerKindTag(8), "DUM");
  EXPECT_EQ(triggerKindTag(9), "T9");
}

TEST(DamageText, SaysWhatIsDamagedAndWhere) {
  // Damage lists its code, `a`, `b`, the walk step and the room. A default one gives empty text.
  // In the last case the room is index 0, which must still give the "room 1: " prefix, unlike the
  // cases that leave the room out.
  const struct {
    Damage damage;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{DamageCode::kIndexPastEnd, 31447, 18001},
       "floor-data index 31447 is past the end (18001 words)"},
      {{DamageCode::kWordPastEnd, 12, 11}, "floor data ends at word 11 where word 12 is needed"},
      {{DamageCode::kChainTooLong, 20, 256}, "the floor data at word 20 runs on past 256 words"},
      {{DamageCode::kNoLastEntry, 40}, "floor data has no last entry before its end (40 words)"},
      {{DamageCode::kUnknownFunction, 33, 5}, "unknown floor-data function 33 at word 5"},
      {{DamageCode::kRoomMissing, 6, 0, WalkStep::kDoorway},
       "a doorway leads to room 7, which the level does not have"},
      {{DamageCode::kOutsideTiles, 0, 0, WalkStep::kOpening},
       "the floor opens into room 1 outside its tiles"},
      {{DamageCode::kOutsideTiles, 2, 0, WalkStep::kOpeningUp},
       "the ceiling opens into room 3 outside its tiles"},
      {{DamageCode::kRoomMissing, 8, 0, WalkStep::kOpeningUp},
       "the ceiling opens into room 9, which the level does not have"},
      {{DamageCode::kOutsideTiles, 4, 0, WalkStep::kStart},
       "the point lies in room 5 outside its tiles"},
      {{DamageCode::kDoorwaysLoop, 1}, "the doorways loop back to room 2"},
      {{DamageCode::kRoomsBelowLoop, 2}, "the rooms below loop back to room 3"},
      {{DamageCode::kStaticNotInTable, 44}, "static mesh 44 is not in the level's table"},
      {{DamageCode::kUnknownFunction, 21, 9, WalkStep::kStart, 0},
       "room 1: unknown floor-data function 21 at word 9"},
  };
  for (const auto& c : cases) EXPECT_EQ(damageText(c.damage), c.text);
}

}  // namespace
}  // namespace startset
