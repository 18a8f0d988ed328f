/*
 * Checks saveLevel by comparing the bytes it leaves in an in-memory file system with those
 * buildLevel makes from a plan. Most round trips load a built level into the fixture's record,
 * save it under a chosen name and read the file back. The remaining tests make the save fail,
 * through a bad record, a full disk or a read-only file, and check that the old file survives.
 */
#include <gtest/gtest.h>

#include "level/level.h"
#include "tests/level_builder.h"
#include "tests/level_test_support.h"
#include "tests/memory_file_system.h"

namespace startset {
namespace {

using testing::buildLevel;
using testing::LevelPlan;
using testing::MemoryFileSystem;

class SaveLevel : public ::testing::Test {
 protected:
  // Reads `plan` built under `readName`, then writes it under `writeName`.
  std::string roundTrip(const LevelPlan& plan, const std::string& readName,
                        const std::string& writeName) {
    files.files[readName] = buildLevel(plan).bytes;
    // Gives the target something to replace, so leftovers of the old content would show in the
    // comparison.
    if (writeName != readName) files.files[writeName] = "old content";
    EXPECT_EQ(testing::loadNamed(*level, readName, files).result, LevelResult::kDone);
    EXPECT_EQ(testing::saveNamed(*level, writeName, files).result, LevelResult::kDone);
    return files.files[writeName];
  }

  // Takes the plan by value, so the caller's plan keeps its own layout.
  static LevelPlan inLayout(LevelPlan plan, bool tub) {
    plan.tub = tub;
    return plan;
  }

  MemoryFileSystem files;
  // One record serves a whole test, so a later load has to replace what an earlier one left in it.
  LevelPtr level = newLevel();
};

TEST_F(SaveLevel, AnUnchangedLevelComesBackByteForByte) {
  const LevelPlan shapes[] = {testing::demoLevel(), testing::smallLevel(), LevelPlan{},
                              testing::largestLevel()};
  for (const LevelPlan& shape : shapes) {
    for (const bool tub : {false, true}) {
      const LevelPlan plan = inLayout(shape, tub);
      // The name has to agree with plan.tub, as its ending selects the layout for reading and
      // writing.
      const std::string name = tub ? "level.TUB" : "level.phd";
      EXPECT_EQ(roundTrip(plan, name, name), buildLevel(plan).bytes)
          << name << " with " << plan.rooms.size() << " rooms";
    }
  }
}

TEST_F(SaveLevel, TheNameItIsWrittenUnderChoosesWhereThePaletteGoes) {
  const LevelPlan demo = testing::demoLevel();
  EXPECT_EQ(roundTrip(inLayout(demo, false), "a.phd", "b.tub"),
            buildLevel(inLayout(demo, true)).bytes);
  // The mixed-case ending "Tub" gets the plain layout, unlike "tub" and "TUB".
  EXPECT_EQ(roundTrip(inLayout(demo, true), "c.tub", "d.Tub"),
            buildLevel(inLayout(demo, false)).bytes);
}

// The save works out dataWords for each room before it writes, so the stored 0 and 999999 don't
// reach the file. Trailing bytes are lost because the writer only emits what the record holds.
TEST_F(SaveLevel, RecomputesDataWordsAndDropsTrailingBytes) {
  LevelPlan damaged = testing::demoLevel();
  damaged.rooms[0].storedDataWords = 0;
  damaged.rooms[2].storedDataWords = 999999;
  damaged.trailing = "left over";
  EXPECT_EQ(roundTrip(damaged, "x.phd", "x.phd"), buildLevel(testing::demoLevel()).bytes);
  // The new count is stored in the record too, not just in the file.
  EXPECT_EQ(level->rooms[0].dataWords, testing::dataWordsFor(damaged.rooms[0]));
  EXPECT_EQ(level->rooms[2].dataWords, testing::dataWordsFor(damaged.rooms[2]));
}

TEST_F(SaveLevel, WritesTheSameBytesTwice) {
  const std::string first = roundTrip(testing::demoLevel(), "y.phd", "y.phd");
  // Saves again with no load between, so a first save that spoiled the record would show.
  ASSERT_EQ(testing::saveNamed(*level, "y.phd", files).result, LevelResult::kDone);
  EXPECT_EQ(files.files["y.phd"], first);
}

TEST_F(SaveLevel, RefusesARecordOfAnotherVersionWithoutTouchingAnyFile) {
  // 31 and 33 lie on either side of 32, the version the capacity cases below use.
  for (const int version : {0, 31, 33}) {
    level->version = static_cast<std::uint16_t>(version);
    files.files["kept.phd"] = "kept";
    EXPECT_EQ(testing::saveNamed(*level, "kept.phd", files).result, LevelResult::kWrongVersion);
    EXPECT_EQ(testing::saveNamed(*level, "absent.phd", files).result, LevelResult::kWrongVersion);
    EXPECT_EQ(files.files["kept.phd"], "kept");
    // Uses count, as operator[] would itself add the missing entry.
    EXPECT_EQ(files.files.count("absent.phd"), 0u);
    // The checks run before the replacement file is opened, so no file operation may be recorded.
    EXPECT_TRUE(files.operations.empty());
  }
}

TEST_F(SaveLevel, RefusesARecordThatWouldBeReadPastAnArrayOrBlock) {
  const struct {
    const char* what;
    void (*damage)(Level&);
  } cases[] = {
      {"rooms", [](Level& l) { l.roomCount = 151; }},
      {"vertices", [](Level& l) { l.rooms[0].vertexCount = 2001; }},
      {"sectors",
       [](Level& l) {
         // The sectors form one table of zSectors × xSectors, here 33 × 32 = 1056 entries.
         l.rooms[0].zSectors = 33;
         l.rooms[0].xSectors = 32;
       }},
      {"entities", [](Level& l) { l.entityCount = 201; }},
      {"textiles without a block", [](Level& l) { l.textileBytes = 10; }},
      {"negative textile length", [](Level& l) { l.textileBytes = -1; }},
  };
  for (const auto& c : cases) {
    // Starts each case from a cleared record, so only its own damage counts. Version 32 gets past
    // the version check, and one room gives the room cases a room to be checked in.
    clearLevel(*level);
    level->version = 32;
    level->roomCount = 1;
    c.damage(*level);
    files.files["level.phd"] = "kept";
    EXPECT_EQ(testing::saveNamed(*level, "level.phd", files).result, LevelResult::kBeyondCapacity)
        << c.what;
    EXPECT_EQ(files.files["level.phd"], "kept") << c.what;
  }
}

TEST_F(SaveLevel, AFailedWriteLeavesTheLevelAndNoTemporaryFile) {
  const std::string original = buildLevel(testing::demoLevel()).bytes;
  // The disk fills at the first byte, part way through, and one byte short of the end.
  for (const std::size_t space : {std::size_t{0}, std::size_t{100}, original.size() - 1}) {
    // Undoes the previous round; the space limit is set only after the load.
    files.files = {{"full.phd", original}};
    files.diskSpace.reset();
    ASSERT_EQ(testing::loadNamed(*level, "full.phd", files).result, LevelResult::kDone);
    files.diskSpace = space;
    // An I/O failure leaves saveLevel through checkIo, not as a LevelResult, so its code is caught
    // here.
    EXPECT_EQ(testing::ioFailureCode([&] { testing::saveNamed(*level, "full.phd", files); }),
              kIoDiskFull)
        << space;
    // A single entry means the temporary file is gone as well.
    EXPECT_EQ(files.files.size(), 1u) << space;
    EXPECT_EQ(files.files["full.phd"], original) << space;
  }
}

TEST_F(SaveLevel, AReadOnlyLevelIsRefusedBeforeAnythingIsWritten) {
  const std::string original = buildLevel(testing::demoLevel()).bytes;
  files.files["locked.phd"] = original;
  files.readOnly.insert("locked.phd");
  // Being read-only must not stop the load; only the save is refused.
  ASSERT_EQ(testing::loadNamed(*level, "locked.phd", files).result, LevelResult::kDone);
  EXPECT_EQ(testing::ioFailureCode([&] { testing::saveNamed(*level, "locked.phd", files); }),
            kIoAccessDenied);
  EXPECT_EQ(files.files.size(), 1u);
  EXPECT_EQ(files.files["locked.phd"], original);
}

}  // namespace
}  // namespace startset
