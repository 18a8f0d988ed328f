// What only Windows does to a level on its way to the Windows build: another
// program holding it open, and the read-only attribute. The level must come out
// of a refused run byte for byte as it was, with no temporary file beside it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/e2e/expected_levels.h"
#include "tests/e2e/raw_command_line.h"
#include "tests/scratch_folder.h"
#include "tests/transcript.h"

namespace startset::testing {
namespace {

using Names = std::vector<std::string>;

class WindowsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto why = whyNoRawCommandLines()) GTEST_SKIP() << *why;
    level = folder.write("level.phd", demoBytes());
    options.folder = folder.path();
  }

  ToolRun run() {
    ToolRun result = runRawCommandLine("startset.exe level.phd 2 3 5", options);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.signal, 0);
    return result;
  }

  std::string failure(const std::string& message) {
    return kBanner + kOpening + report("EInOutError", message, moduleName());
  }

  ScratchFolder folder;
  std::string level;
  RawRunOptions options;
};

TEST_F(WindowsFile, ALevelHeldByAnotherProgramIsLeftAsItWas) {
  const struct {
    std::string sharing;
    std::string message;
  } cases[] = {
      // Not even reading is shared: the level cannot be read.
      {"-", "I/O error 32."},
      // Read, but not to be replaced while it is open without shared deletion.
      {"r", "I/O error 32."},
      {"rw", "I/O error 32."},
      // Deletion is shared, but no file is renamed over an open one.
      {"rwd", "File access denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("holder shares " + c.sharing);
    options.heldFile = level;
    options.heldSharing = c.sharing;
    const ToolRun result = run();
    EXPECT_EQ(maskLocation(result.out), failure(c.message));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(folder.read("level.phd") == demoBytes());
    EXPECT_EQ(folder.files(), Names{"level.phd"});
  }
}

// Run by a user whom the attribute binds; the same run without the attribute
// succeeds, so the attribute alone refuses the level.
TEST_F(WindowsFile, AReadOnlyLevelIsRefusedUntouched) {
  if (const auto why = whyNoUnprivilegedRuns()) GTEST_SKIP() << *why;
  const struct {
    bool readOnly;
    std::string out;
    int status;
    std::string level;
  } cases[] = {
      {false, kBanner + kOpening + kDone, 0, demoWithLaraAt(2, 3, 5)},
      {true, failure("File access denied."), 1, demoBytes()},
  };
  options.unprivileged = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readOnly ? "read-only" : "writable");
    folder.write("level.phd", demoBytes());
    giveToUnprivilegedUser(level);
    options.readOnlyFile = c.readOnly ? level : "";
    const ToolRun result = run();
    EXPECT_EQ(maskLocation(result.out), c.out);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(folder.read("level.phd") == c.level);
    EXPECT_EQ(folder.files(), Names{"level.phd"});
  }
}

}  // namespace
}  // namespace startset::testing
