// Two runs on one level at once: the level ends as the whole result of one of
// them, never a mixture, and neither leaves a temporary file.
#include <algorithm>
#include <regex>

#include "tests/e2e/end_to_end.h"

namespace startset::testing {
namespace {

const Args kFirst = {"2", "3", "5"};
const Args kSecond = {"3", "1", "1"};

Args on(const std::string& path, const Args& numbers) {
  Args arguments = {path};
  arguments.insert(arguments.end(), numbers.begin(), numbers.end());
  return arguments;
}

// Started together and left to the scheduler, again and again. Each run says
// "Done." or ends with a report, and the level is the whole result of a run
// that said "Done." (the old level if neither did). Natively both succeed: a
// rename replaces a level that the other run may still be reading. Through a
// prefix, such as the Windows build under Wine, a run may find the level held
// by the other and end with a report.
TEST_F(EndToEnd, TwoRunsStartedTogetherLeaveTheWholeResultOfOne) {
  static const std::regex kReport(reportPattern("EInOutError", "[^\r\n]+"));
  const std::string path = folder / "level.phd";
  const struct {
    Args numbers;
    std::string level;  // when the run succeeds last
  } runs[] = {{kFirst, demoWithLaraAt(2, 3, 5)}, {kSecond, demoWithLaraAt(3, 1, 1)}};
  int done = 0, reported = 0;
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE("pair " + std::to_string(i));
    folder.write("level.phd", demoBytes());
    ToolProcess a(on(path, runs[0].numbers)), b(on(path, runs[1].numbers));
    const ToolRun ran[2] = {a.wait(), b.wait()};
    std::vector<std::string> possible;
    for (int r = 0; r < 2; ++r) {
      EXPECT_EQ(ran[r].err, "");
      EXPECT_EQ(ran[r].signal, 0);
      if (ran[r].status == 0) {
        ++done;
        EXPECT_EQ(ran[r].out, kBanner + kOpening + kDone);
        possible.push_back(runs[r].level);
        continue;
      }
      ++reported;
      EXPECT_TRUE(runsThroughPrefix()) << "a native run failed: " << ran[r].out;
      EXPECT_EQ(ran[r].status, 1);
      EXPECT_EQ(ran[r].out.substr(0, (kBanner + kOpening).size()), kBanner + kOpening);
      EXPECT_TRUE(std::regex_match(ran[r].out.substr((kBanner + kOpening).size()), kReport))
          << ran[r].out;
    }
    if (possible.empty()) possible.push_back(demoBytes());
    const std::string level = folder.read("level.phd");
    ASSERT_TRUE(std::find(possible.begin(), possible.end(), level) != possible.end())
        << "the level is not the whole result of a run that said Done.";
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
  std::printf("[          ] %d runs said Done., %d ended with a report\n", done, reported);
}

}  // namespace
}  // namespace startset::testing
