// Every file operation of a run failing in turn, on real files: whichever one
// fails, the run ends with the report of that failure and status 1, the level
// keeps every byte, and no temporary file is left.
#include "tool/entry.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/process.h"
#include "tests/failing_file_system.h"
#include "tests/forked_run.h"
#include "tests/level_builder.h"
#include "tests/moved_lara.h"
#include "tests/scratch_folder.h"

namespace startset::testing {
namespace {

const std::string kBanner =
    "STARTSET.EXE. Put Lara at a postion in a PHD/TUB level.\r\n"
    "startset: made by the startset developers, free to use and share.\r\n"
    "\r\n"
    "Opening the file...\r\n";

// The report that the injected failure gives, wherever it happens.
const std::regex kInjectedReport(
    "Exception EInOutError in module [^ ]+ at [0-9A-F]{8}\\.\n"
    "I/O error 1234\\.\r\n");

LevelPlan inLayout(LevelPlan plan, bool tub) {
  plan.tub = tub;
  return plan;
}

TEST(EveryFileOperationFailingInTurn, EndsWithItsReportAndLeavesTheLevelWhole) {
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
    const std::string moved = buildLevel(withLaraAt(level.plan, 2, 3, 5)).bytes;
    ScratchFolder folder;
    const std::string path = folder / level.name;
    int failAt = 1;
    for (;; ++failAt) {
      ASSERT_LT(failAt, 10000) << "the run never succeeded";
      folder.write(level.name, original);
      const ForkedRun run = runForked([&] {
        prepareProcess();
        FailingFileSystem files(systemFileSystem(), failAt);
        return runReported({path, "2", "3", "5"}, files);
      });
      ASSERT_EQ(run.signal, 0) << "operation " << failAt;
      EXPECT_EQ(folder.names(), std::vector<std::string>{level.name}) << "operation " << failAt;
      if (run.status == 0) break;  // failAt is past the run's last operation

      ++failurePoints;
      EXPECT_EQ(run.status, 1) << "operation " << failAt;
      ASSERT_EQ(run.out.substr(0, kBanner.size()), kBanner) << "operation " << failAt;
      EXPECT_TRUE(std::regex_match(run.out.substr(kBanner.size()), kInjectedReport))
          << "operation " << failAt << " printed " << run.out.substr(kBanner.size());
      EXPECT_TRUE(folder.read(level.name) == original) << "operation " << failAt;
    }
    EXPECT_TRUE(folder.read(level.name) == moved);
    // Open, read and close the level, then open, write, flush, close and commit its replacement.
    EXPECT_GE(failAt - 1, 8);
  }
  std::printf("[          ] %d failure points tried\n", failurePoints);
}

}  // namespace
}  // namespace startset::testing
