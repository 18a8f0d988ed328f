// Signals that reach a run as it writes its level, sent at one exact point:
// one that ends the run is also what it dies of, so that a shell or a build
// tool that started it sees why; one that was ignored when the run started,
// as `nohup` and background jobs have them, changes nothing.
#include <csignal>
#include <cstring>

#include "tests/e2e/end_to_end.h"
#include "tests/e2e/system_call_tracer.h"
#include "tests/moved_lara.h"

namespace startset::testing {
namespace {

class RunSignals : public EndToEnd {
 protected:
  void SetUp() override { SKIP_WHEN_PREFIXED(kNotTraceable); }
};

TEST_F(RunSignals, ASignalThatEndsTheRunIsWhatItDiesOf) {
  const std::string path = folder.write("level.phd", demoBytes());
  TracedRun traced({path, "2", "3", "5"});
  ASSERT_TRUE(traced.stopBefore(writesTheTemporaryFile));
  traced.release(SIGTERM);
  const ToolRun result = traced.wait();
  EXPECT_EQ(result.signal, SIGTERM);
  EXPECT_EQ(result.status, -1);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(folder.read("level.phd") == demoBytes());
  EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
}

TEST_F(RunSignals, ASignalIgnoredFromTheStartDoesNotEndTheRun) {
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string path = folder.write("level.phd", demoBytes());
    RunOptions options;
    options.ignoredSignals = {signal};
    TracedRun traced({path, "2", "3", "5"}, options);
    ASSERT_TRUE(traced.stopBefore(writesTheTemporaryFile));
    traced.release(signal);
    const ToolRun result = traced.wait();
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.signal, 0);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
}

}  // namespace
}  // namespace startset::testing
