// The harness refuses a run whose output would land outside the test's
// scratch folder, through links too, before the run starts.
#include "tests/e2e/output_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/e2e/tool_process.h"
#include "tests/scratch_folder.h"

namespace startset::testing {
namespace {

TEST(OutputGuard, OnlyOutputsInsideTheScratchFolderPass) {
  const ScratchFolder folder;
  folder.write("demo.phd", "a level");
  folder.makeFolder("sub");
  ASSERT_EQ(symlink("/dev/null", (folder / "null.svg").c_str()), 0);
  ASSERT_EQ(symlink("null.svg", (folder / "null-again.svg").c_str()), 0);
  ASSERT_EQ(symlink("demo.phd", (folder / "link.phd").c_str()), 0);
  ASSERT_EQ(symlink("/proc/self/fd/0", (folder / "input.phd").c_str()), 0);
  ASSERT_EQ(symlink("/tmp", (folder / "outside").c_str()), 0);
  const std::string here = folder.path();
  const std::string rooms = "/build/startset-rooms";
  const std::string tool = "/build/startset";
  const struct {
    std::vector<std::string> words;
    std::string input;  // the run's standard input
    bool passes;
  } cases[] = {
      {{rooms, "demo.phd", "2", "--svg", "room.svg"}, "", true},
      {{rooms, "demo.phd", "--html", "sub/../page.html"}, "", true},
      {{rooms, "demo.phd", "2", "--svg", "-"}, "", true},  // standard output
      {{rooms, "/dev/null", "2"}, "", true},               // read only
      {{rooms, "demo.phd", "2", "--svg", "/dev/null"}, "", false},
      {{rooms, "demo.phd", "--html", "/dev/full"}, "", false},
      {{rooms, "demo.phd", "--html", "../page.html"}, "", false},
      {{rooms, "demo.phd", "2", "--svg", "null.svg"}, "", false},
      {{rooms, "demo.phd", "2", "--svg", "null-again.svg"}, "", false},
      {{rooms, "demo.phd", "2", "--svg", "outside/x.svg"}, "", false},
      {{rooms, "demo.phd", "2", "--svg", here}, "", false},  // the folder itself
      {{tool, "demo.phd", "2", "3", "5"}, "", true},
      {{tool, "link.phd", "2", "3", "5"}, "", true},
      {{tool, here + "/sub/../demo.phd", "2", "3", "5"}, "", true},
      {{tool, "/dev/null", "2", "3", "5"}, "", false},
      {{tool, "null.svg", "2", "3", "5"}, "", false},
      {{tool, "input.phd", "2", "3", "5"}, "", false},
      {{tool, "input.phd", "2", "3", "5"}, folder / "demo.phd", true},
      {{tool, "/dev/null"}, "", true},                // the usage block: nothing is written
      {{tool, "/dev/null", "", "3", "5"}, "", true},  // empty arguments are dropped: usage
      {{tool, "", "/dev/null", "2", "3", "5"}, "", false},
      {{tool, "/dev/full", "2", "3", "5", "junk"}, "", false},  // more arguments are ignored
      {{tool, "/proc/self/mem", "2", "3", "5"}, "", true},      // no file can be made there
  };
  for (const auto& c : cases) {
    std::string command;
    for (const std::string& word : c.words) command += word + " ";
    const std::string input = c.input.empty() ? "/dev/null" : c.input;
    if (c.passes)
      EXPECT_NO_THROW(refuseOutputsOutsideScratch(c.words, here, input)) << command;
    else
      EXPECT_THROW(refuseOutputsOutsideScratch(c.words, here, input), std::logic_error) << command;
  }
  // The harness itself refuses before anything runs.
  RunOptions options;
  options.folder = here;
  EXPECT_THROW(runWithRunner({roomsBinary(), "demo.phd", "--html", "/dev/null"}, options),
               std::logic_error);
  EXPECT_THROW(runTool({"/dev/null", "2", "3", "5"}, options), std::logic_error);
}

}  // namespace
}  // namespace startset::testing
