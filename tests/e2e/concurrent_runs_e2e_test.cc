// Two runs on one level at once: the level ends as the whole result of one of
// them, never a mixture, and neither leaves a temporary file.
#include "tests/e2e/end_to_end.h"
#include "tests/e2e/system_call_tracer.h"

namespace startset::testing {
namespace {

const Args kFirst = {"2", "3", "5"};
const Args kSecond = {"3", "1", "1"};

Args on(const std::string& path, const Args& numbers) {
  Args arguments = {path};
  arguments.insert(arguments.end(), numbers.begin(), numbers.end());
  return arguments;
}

// The first run stands stopped at a point of its work while the second runs
// from start to end; then the first goes on. The first renames last, so the
// level is its result: moving Lara twice leaves her where the last move put her.
TEST_F(EndToEnd, ARunThatRenamesLastLeavesItsWholeResult) {
  skipWithoutTracing();
  if (IsSkipped()) return;
  const std::string path = folder / "level.phd";
  const struct {
    const char* point;
    std::function<CallTest()> stop;  // a fresh test for each run
  } points[] = {
      {"before it opens the level", [&] { return opens(path); }},
      {"before it creates its temporary file", [] { return CallTest(opensTheTemporaryFile); }},
      {"before it writes its level", [] { return nthCall(1, writesTheTemporaryFile); }},
      {"before its rename", [] { return CallTest(renamesAFile); }},
  };
  for (const auto& point : points) {
    SCOPED_TRACE(point.point);
    folder.write("level.phd", demoBytes());
    RunOptions traced;
    traced.traced = true;
    ToolProcess first(on(path, kFirst), traced);
    SystemCallTracer tracer(first);
    ASSERT_TRUE(tracer.stopBefore(point.stop()));

    const ToolRun second = run(on(path, kSecond));
    EXPECT_EQ(second.out, kBanner + kOpening + kDone);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(3, 1, 1));

    tracer.release();
    const ToolRun result = first.wait();
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
}

// Started together and left to the scheduler, again and again.
TEST_F(EndToEnd, TwoRunsStartedTogetherLeaveTheWholeResultOfOne) {
  const std::string path = folder / "level.phd";
  const std::string first = demoWithLaraAt(2, 3, 5), second = demoWithLaraAt(3, 1, 1);
  int firstLast = 0, secondLast = 0;
  for (int i = 0; i < 30; ++i) {
    folder.write("level.phd", demoBytes());
    ToolProcess a(on(path, kFirst)), b(on(path, kSecond));
    const ToolRun ranA = a.wait(), ranB = b.wait();
    EXPECT_EQ(ranA.status, 0);
    EXPECT_EQ(ranB.status, 0);
    const std::string level = folder.read("level.phd");
    ASSERT_TRUE(level == first || level == second) << "run " << i << " left a mixture";
    (level == first ? firstLast : secondLast) += 1;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
  std::printf("[          ] the first run's level %d times, the second's %d times\n", firstLast, secondLast);
}

}  // namespace
}  // namespace startset::testing
