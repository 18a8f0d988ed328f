/*
 * Compares the built texts with their exact wording, character for character, so a changed space
 * or period fails here. The cases cover I/O codes, exceeded limits, the kinds of failure and room
 * numbers that do not exist. Nothing is printed or read from disk: each function is called
 * directly with made-up values.
 */
#include "cli/messages.h"

#include <gtest/gtest.h>

namespace startset::messages {
namespace {

// The numeric codes are written out rather than taken from the named constants, so changing a
// constant's value fails the test. Codes 103, 105 and 32 have no words and must show their number.
TEST(Messages, IoMessageNamesTheCommonCodesAndNumbersTheRest) {
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {2, "File not found"},     {3, "Invalid filename"},          {4, "Too many open files"},
      {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
      {103, "I/O error 103"},    {105, "I/O error 105"},           {106, "Invalid numeric input"},
      {32, "I/O error 32"}};
  for (const auto& c : cases) EXPECT_EQ(ioMessage(c.code), c.message) << c.code;
}

TEST(Messages, DescribeExcessNamesTheChunkTheRoomTheCountAndTheLimit) {
  EXPECT_EQ(describeExcess({"vertices", 3, 2001, 2000}),
            "Too many vertices in room 3: 2001, the limit is 2000.");
  // Room 0 selects the form without a room.
  EXPECT_EQ(describeExcess({"boxes", 0, 2501, 2500}), "Too many boxes: 2501, the limit is 2500.");
}

TEST(Messages, FailureMessageSaysWhatFailedForEachKind) {
  // The second argument is the failure's location, which has no part in the text, so zero will do.
  EXPECT_EQ(failureMessage(EInOutError(100, 0)), "Read beyond end of file");
  EXPECT_EQ(failureMessage(EConvertError("1x", 0)), "'1x' is not a valid integer value");
  EXPECT_EQ(failureMessage(EOutOfMemory(0)), "Out of memory");
}

TEST(Messages, RoomsThatDoNotExistAreNamed) {
  EXPECT_EQ(noSuchRoom(7, 3), "Room 7 does not exist: the rooms of this level are 1 to 3.");
  EXPECT_EQ(noSuchRoom(-1, 0), "Room -1 does not exist: this level has no rooms.");
  // A space is an ordinary character in a name and must be shown without quotes or escapes.
  EXPECT_EQ(notFound("a b.phd"), "File a b.phd Not Found!.");
}

// Only a level without rooms says so; any other names its range, whichever
// wrong number was asked for.
TEST(Messages, AMissingRoomNamesTheRangeOfEveryLevelWithRooms) {
  const struct {
    unsigned count;
    const char* rooms;
  } levels[] = {{0, "this level has no rooms."},
                {1, "the rooms of this level are 1 to 1."},
                {2, "the rooms of this level are 1 to 2."},
                {150, "the rooms of this level are 1 to 150."}};
  for (const auto& level : levels) {
    // Asks for zero, a negative number and the first number past the end; for 150 rooms that is
    // 151.
    for (const std::int32_t room : {0, -1, static_cast<std::int32_t>(level.count) + 1}) {
      EXPECT_EQ(noSuchRoom(room, level.count),
                "Room " + std::to_string(room) + " does not exist: " + level.rooms)
          << level.count << " rooms, room " << room;
    }
  }
}

}  // namespace
}  // namespace startset::messages
