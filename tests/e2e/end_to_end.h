// What the end-to-end tests of the tool's outcomes share: a fixture with a
// scratch folder and a way to run the tool.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/expected_levels.h"
#include "tests/e2e/level_folder.h"
#include "tests/e2e/tool_process.h"
#include "tests/e2e/transcript.h"
#include "tests/level_builder.h"

namespace startset::testing {

using Args = std::vector<std::string>;

// True when `link` is a symbolic link that names `target`.
bool isLinkTo(const std::string& link, const std::string& target);

// True when `name` is what a temporary file of the tool for `level` is called.
bool isTemporaryFileOf(const std::string& name, const std::string& level);

class EndToEnd : public ::testing::Test {
 protected:
  // Runs the tool; a run never writes to standard error or dies of a signal.
  ToolRun run(const Args& arguments, const RunOptions& options = {});

  std::string report(const std::string& kind, const std::string& message) {
    return testing::report(kind, message, moduleName());
  }

  // Runs the tool on `level` (room 2, tile 3,5) as a user without privileges.
  ToolRun runUnprivileged(const std::string& level) {
    RunOptions options;
    options.unprivileged = true;
    return run({level, "2", "3", "5"}, options);
  }

  // A run that ended with "File access denied" after reading the level.
  void expectAccessDenied(const ToolRun& result) {
    EXPECT_EQ(maskLocation(result.out),
              kBanner + kOpening + report("EInOutError", "File access denied."));
    EXPECT_EQ(result.status, 1);
  }

  // GTEST_SKIP leaves only these functions: callers return when IsSkipped().
  void skipWhenPrefixed() {
    if (runsThroughPrefix()) GTEST_SKIP() << "process limits do not reach a prefixed command";
  }

  void skipWithoutTracing() {
    if (runsThroughPrefix()) GTEST_SKIP() << "a prefixed command is not the tool to trace";
  }

  LevelFolder folder;
};

}  // namespace startset::testing
