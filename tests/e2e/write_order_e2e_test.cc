// The order of a run's steps, seen from outside: the temporary file is on
// disk before it takes the level's name, and a user at a terminal reads each
// line as soon as the tool gets to it, not once the work is over.
#include "tests/e2e/end_to_end.h"
#include "tests/e2e/system_call_tracer.h"
#include "tests/moved_lara.h"

namespace startset::testing {
namespace {

class WriteOrder : public EndToEnd {
 protected:
  void SetUp() override { SKIP_WHEN_PREFIXED(kNotTraceable); }
};

// Renamed unflushed, a power cut could leave the level's name on an empty
// or torn file.
TEST_F(WriteOrder, TheTemporaryFileIsFlushedBeforeItIsRenamed) {
  const std::string path = folder.write("level.phd", demoBytes());
  TracedRun traced({path, "2", "3", "5"});
  bool flushedFirst = false;
  ASSERT_TRUE(traced.stopBefore([&](const SystemCall& call, const SystemCallTracer& tracer) {
    flushedFirst = flushesTheTemporaryFile(call, tracer);
    return flushedFirst || renamesAFile(call, tracer);
  }));
  EXPECT_TRUE(flushedFirst) << "the temporary file is renamed before it is flushed";
  EXPECT_TRUE(traced.stopBefore(renamesAFile));
  traced.release();
  const ToolRun result = traced.wait();
  EXPECT_EQ(result.out, kBanner + kOpening + kDone);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
}

TEST_F(WriteOrder, ATerminalShowsEachLineBeforeTheLevelIsReplaced) {
  const std::string path = folder.write("level.phd", demoBytes());
  RunOptions options;
  options.output = Output::kTerminal;
  TracedRun traced({path, "2", "3", "5"}, options);
  ASSERT_TRUE(traced.stopBefore(renamesAFile));
  const std::string before = kBanner + kOpening;
  EXPECT_EQ(traced.outputSoFar(before.size()), before);
  traced.release();
  const ToolRun result = traced.wait();
  EXPECT_EQ(result.out, kBanner + kOpening + kDone);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
}

}  // namespace
}  // namespace startset::testing
