// What the end-to-end tests of the tool's outcomes share: a fixture with a
// scratch folder and a way to run the tool.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/expected_levels.h"
#include "tests/e2e/tool_process.h"
#include "tests/level_builder.h"
#include "tests/scratch_folder.h"
#include "tests/transcript.h"

// Skips the rest of the test when the tool runs through a command prefix,
// such as the Windows build under an emulator, which process limits, user
// changes, mounts and tracing do not reach. A macro, so that the skip returns
// from the test body itself.
#define SKIP_WHEN_PREFIXED(why)                    \
  if (!::startset::testing::runsThroughPrefix()) { \
  } else                                           \
    GTEST_SKIP() << (why)

namespace startset::testing {

// Why a test skips through a prefix.
inline constexpr const char* kLimitsDoNotReach =
    "process limits and user changes do not reach a prefixed command";
inline constexpr const char* kNotTraceable = "a prefixed command is not the tool to trace";

using Args = std::vector<std::string>;

// How every JSON document of startset-rooms starts, written out here so that
// a change of the format's version is seen.
inline const std::string kJsonFormatVersion = "{\"formatVersion\": {\"major\": 1, \"minor\": 2}, ";

// True when `link` is a symbolic link that names `target`.
bool isLinkTo(const std::string& link, const std::string& target);

// Binds a Unix socket at `path`, leaving the socket file there; false when the
// system refuses. The socket itself is closed: its file stays, and is what a
// test shows the tools.
bool makeSocket(const std::string& path);

// What `getfacl` shows of a file's access control list, without its header.
std::string accessControlList(const std::string& path);

// Adds `entries` (as `setfacl -m` takes them) to the file's access control
// list; false when the system refuses.
bool addToAccessControlList(const std::string& path, const std::string& entries);

// True when `name` is what a temporary file of the tool for `level` is called.
bool isTemporaryFileOf(const std::string& name, const std::string& level);

class EndToEnd : public ::testing::Test {
 protected:
  // Runs the tool; a run never writes to standard error or dies of a signal.
  ToolRun run(const Args& arguments, const RunOptions& options = {});

  // Runs startset-rooms, in the scratch folder unless `options` names
  // another, so that names stay short; like run(), it never writes to
  // standard error (unless a terminal shows it) or dies of a signal.
  ToolRun runRooms(const Args& arguments, RunOptions options = {});

  // Compares `out` with the reviewed transcript `name` in the golden folder;
  // with STARTSET_UPDATE_GOLDEN set, writes it instead, for review.
  void expectTranscript(const std::string& out, const std::string& name);

  // What `jq -e -r` prints for `filter` on `json` (a JSON string as its text),
  // without the final line ends; "<jq failed>" when jq fails or finds false.
  std::string jqRaw(const std::string& json, const std::string& filter);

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

  ScratchFolder folder;
};

}  // namespace startset::testing
