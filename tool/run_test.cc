// Whole runs inside the test process, with the console in memory: every
// outcome of a run on a level in memory, and every file operation of a run on
// real files failing in turn.
#include "tool/run.h"

#include <gtest/gtest.h>

#include <regex>

#include "cli/entry.h"
#include "tests/failing_file_system.h"
#include "tests/level_builder.h"
#include "tests/memory_console.h"
#include "tests/memory_file_system.h"
#include "tests/moved_lara.h"
#include "tests/scratch_folder.h"
#include "tests/transcript.h"

namespace startset::testing {
namespace {

// A report of `kind` ending with `message`, wherever the failure was raised.
std::regex reportRegex(const std::string& kind, const std::string& message) {
  // Both arguments are regex source, so a caller escapes the full stops in a message.
  return std::regex(reportPattern(kind, message));
}

// The plan arrives by value, so the caller's own plan keeps its layout.
LevelPlan inLayout(LevelPlan plan, bool tub) {
  plan.tub = tub;
  return plan;
}

TEST(RunReported, EveryOutcomeOfARunInMemory) {
  LevelPlan noLara = demoLevel();
  // Turning every entity into type 7 leaves none of type 0, the type the run looks for.
  for (EntityPlan& entity : noLara.entities) entity.typeId = 7;
  LevelPlan otherVersion = demoLevel();
  otherVersion.version = 33;
  LevelPlan tooManyLights = demoLevel();
  // Index 1 is the room reported as room 2, and 11 is the first count above the limit of 10.
  tooManyLights.rooms[1].lights = 11;
  const std::string demo = buildLevel(demoLevel()).bytes;
  const struct {
    std::vector<std::string> arguments;
    std::string level;  // the bytes of "demo.phd" before the run; none when empty
    std::string out;    // after the banner
    ExitStatus status;
    std::string after;  // the bytes of "demo.phd" after the run
  } cases[] = {
      {{"demo.phd", "2", "3"},
       demo,
       "Sintax: STARTSET infile.phd/tub  Room  tilerow tilecol \r\n\r\n"
       "Example: STARTSET level2.phd 4 3 5\r\n\r\n"
       "Lara will start the level in the room #4 at tile 3,5 position.\r\n\r\n",
       ExitStatus::kUsage,
       demo},
      {{"demo.phd", "2", "3", "5"},
       demo,
       kOpening + "Done.\r\n",
       ExitStatus::kDone,
       buildLevel(withLaraAt(demoLevel(), 2, 3, 5)).bytes},
      {{"other.phd", "2", "3", "5"},
       demo,
       "File other.phd Not Found!.\r\n",
       ExitStatus::kFailed,
       demo},
      {{"demo.phd", "2", "3", "5"},
       buildLevel(otherVersion).bytes,
       kOpening + "Error Opening the file!.\r\n\r\n",
       ExitStatus::kFailed,
       buildLevel(otherVersion).bytes},
      {{"demo.phd", "2", "3", "5"},
       buildLevel(tooManyLights).bytes,
       kOpening +
           "Error Opening the file!.\r\nToo many lights in room 2: 11, the limit is 10.\r\n\r\n",
       ExitStatus::kFailed,
       buildLevel(tooManyLights).bytes},
      {{"demo.phd", "7", "1", "1"},
       demo,
       kOpening + "Room 7 does not exist: the rooms of this level are 1 to 6.\r\n",
       ExitStatus::kFailed,
       demo},
      {{"demo.phd", "1", "1", "1"},
       buildLevel(noLara).bytes,
       kOpening +
           "This level has no start item for Lara (no entity of type 0): nothing to move.\r\n",
       ExitStatus::kFailed,
       buildLevel(noLara).bytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " with " + c.out.substr(0, 40));
    MemoryFileSystem files;
    // The level is stored as demo.phd in every case, so the case that asks for other.phd finds no
    // such file.
    files.files["demo.phd"] = c.level;
    MemoryConsole console;
    EXPECT_EQ(runReported(c.arguments, console, files, runTool), c.status);
    EXPECT_EQ(console.sent, kBanner + c.out);
    EXPECT_EQ(console.held, "");
    // The count is checked before the lookup below, because operator[] would add an empty entry
    // for a missing file and hide the loss.
    EXPECT_EQ(files.files.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole levels of raw bytes.
    EXPECT_TRUE(files.files["demo.phd"] == c.after);
    EXPECT_EQ(files.openFiles(), 0u);
  }
}

TEST(RunReported, AnUnforeseenFailureEndsTheRunWithItsReportAndStatus1) {
  const std::string demo = buildLevel(demoLevel()).bytes;
  const struct {
    std::vector<std::string> arguments;
    std::regex report;
  } cases[] = {
      {{"demo.phd", "2", "three", "5"},
       reportRegex("EConvertError", "'three' is not a valid integer value\\.")},
      {{"locked.phd", "2", "3", "5"}, reportRegex("EInOutError", "File access denied\\.")},
      {{"short.phd", "2", "3", "5"}, reportRegex("EInOutError", "Read beyond end of file\\.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[2]);
    MemoryFileSystem files;
    // All three files exist in each case and the first argument picks one. The last holds just the
    // first 99 bytes of a good level, so reading it runs past the end.
    files.files = {{"demo.phd", demo}, {"locked.phd", demo}, {"short.phd", demo.substr(0, 99)}};
    files.readOnly.insert("locked.phd");
    MemoryConsole console;
    EXPECT_EQ(runReported(c.arguments, console, files, runTool), ExitStatus::kFailed);
    // This must be an ASSERT: substr throws when its start lies past the end of the string, so the
    // next check may run only once the whole prefix is known to be there.
    ASSERT_EQ(console.sent.substr(0, (kBanner + kOpening).size()), kBanner + kOpening);
    // regex_match has to cover all the remaining text, so a stray line before or after the report
    // fails the case.
    EXPECT_TRUE(std::regex_match(console.sent.substr((kBanner + kOpening).size()), c.report))
        << console.sent;
    EXPECT_EQ(files.files.size(), 3u);
    EXPECT_TRUE(files.files["demo.phd"] == demo && files.files["locked.phd"] == demo);
    EXPECT_EQ(files.openFiles(), 0u);
  }
}

// Runs the tool again and again on real files, failing operation 1, then 2, and so on, until a run
// gets through. Each failed run must print the injected error and leave the original bytes in
// place.
TEST(RunReported, EveryFileOperationFailingInTurnEndsWithItsReportAndLeavesTheLevelWhole) {
  const std::regex injectedReport = reportRegex("EInOutError", "I/O error 1234\\.");
  const struct {
    std::string name;
    LevelPlan plan;
  } levels[] = {
      {"demo.phd", demoLevel()},
      {"demo.TUB", inLayout(demoLevel(), true)},
      {"typical.phd", typicalLevel()},  // many blocks of 64 KB and more
  };
  int failurePoints = 0;
  for (const auto& level : levels) {
    SCOPED_TRACE(level.name);
    const std::string original = buildLevel(level.plan).bytes;
    // The expected bytes come from the plan, not from the tool, with the same room 2 and tile 3,5
    // that the runs below are given.
    const std::string moved = buildLevel(withLaraAt(level.plan, 2, 3, 5)).bytes;
    ScratchFolder folder;
    const std::string path = folder / level.name;
    int failAt = 1;
    for (;; ++failAt) {
      // Without this bound, a run that never returns kDone would keep the loop going forever.
      ASSERT_LT(failAt, 10000) << "the run never succeeded";
      // Every attempt starts from the original bytes, so its outcome does not depend on the
      // attempt before.
      folder.write(level.name, original);
      FailingFileSystem files(systemFileSystem(), failAt);
      MemoryConsole console;
      const ExitStatus status = runReported({path, "2", "3", "5"}, console, files, runTool);
      EXPECT_EQ(console.held, "") << "operation " << failAt;
      // The level must be the only name in the folder, so a replacement left half-made by a failed
      // run is caught.
      EXPECT_EQ(folder.names(), std::vector<std::string>{level.name}) << "operation " << failAt;
      // If a run makes 8 operations, failAt 1 to 8 each end in a report and 9 injects nothing, so
      // the loop stops at 9. Leaving here also skips the failure checks and the count.
      if (status == ExitStatus::kDone) break;  // failAt is past the run's last operation

      ++failurePoints;
      EXPECT_EQ(status, ExitStatus::kFailed) << "operation " << failAt;
      // The opening text is required even when failAt is 1, so it has to be sent before the first
      // file operation.
      ASSERT_EQ(console.sent.substr(0, (kBanner + kOpening).size()), kBanner + kOpening)
          << "operation " << failAt;
      EXPECT_TRUE(
          std::regex_match(console.sent.substr((kBanner + kOpening).size()), injectedReport))
          << "operation " << failAt << " printed " << console.sent;
      EXPECT_TRUE(folder.read(level.name) == original) << "operation " << failAt;
    }
    // The break came before another rewrite, so the folder still holds what the successful run
    // saved.
    EXPECT_TRUE(folder.read(level.name) == moved);
    // Open, read and close the level, then open, write, sync, close and commit its replacement.
    EXPECT_GE(failAt - 1, 8);
  }
  std::printf("[          ] %d failure points tried\n", failurePoints);
}

}  // namespace
}  // namespace startset::testing
