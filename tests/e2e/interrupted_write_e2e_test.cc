// Runs stopped at exact points of writing the level, then interrupted or
// killed there: an interrupt removes the temporary file and keeps the old
// level; a kill leaves the whole old level or the whole new one, never a mix.
#include <csignal>
#include <cstring>

#include "tests/e2e/end_to_end.h"
#include "tests/e2e/system_call_tracer.h"

namespace startset::testing {
namespace {

class InterruptedWrite : public EndToEnd {
 protected:
  void SetUp() override { skipWithoutTracing(); }

  // Names in the folder other than the level and the tool's temporary files of it.
  std::vector<std::string> strangers(const std::string& level) {
    std::vector<std::string> found;
    for (const std::string& name : folder.names())
      if (name != level && !isTemporaryFileOf(name, level)) found.push_back(name);
    return found;
  }

  // Empties the folder and writes the level afresh; returns its path.
  std::string freshLevel(const std::string& name, const std::string& bytes) {
    for (const std::string& left : folder.names()) std::remove((folder / left).c_str());
    return folder.write(name, bytes);
  }

  bool hasTemporaryFile(const std::string& level) {
    for (const std::string& name : folder.names())
      if (isTemporaryFileOf(name, level)) return true;
    return false;
  }
};

using StopPoint = std::function<bool(const SystemCall&, const SystemCallTracer&)>;

StopPoint nth(int n, bool (*what)(const SystemCall&)) {
  return [stop = nthCall(n, what)](const SystemCall& call, const SystemCallTracer&) mutable {
    return stop(call);
  };
}

bool createsTheTemporaryFile(const SystemCall& call, const SystemCallTracer& tracer) {
  return opensAFile(call) && tracer.pathOf(call).find(".startset-") != std::string::npos;
}

TEST_F(InterruptedWrite, AnInterruptWhileTheLevelIsWrittenRemovesTheTemporaryFile) {
  const struct {
    const char* point;
    std::function<StopPoint()> stop;
    bool temporaryFileExists;  // when the run stands stopped there
  } points[] = {
      {"as the temporary file is created", [] { return StopPoint(createsTheTemporaryFile); }, false},
      {"before the first block is written", [] { return nth(1, writesAFile); }, true},
      {"between two blocks", [] { return nth(2, writesAFile); }, true},
      {"as the temporary file is flushed", [] { return nth(1, flushesAFile); }, true},
  };
  int runs = 0;
  for (const auto& point : points) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(std::string(point.point) + ", " + strsignal(signal));
      const std::string path = freshLevel("level.phd", demoBytes());
      RunOptions options;
      options.traced = true;
      ToolProcess process({path, "2", "3", "5"}, options);
      SystemCallTracer tracer(process);
      const StopPoint stop = point.stop();
      ASSERT_TRUE(tracer.stopBefore([&](const SystemCall& call) { return stop(call, tracer); }));
      EXPECT_EQ(hasTemporaryFile("level.phd"), point.temporaryFileExists);
      tracer.release(signal);
      const ToolRun result = process.wait();
      ++runs;

      EXPECT_EQ(result.signal, signal);
      EXPECT_EQ(result.err, "");
      EXPECT_TRUE(folder.read("level.phd") == demoBytes());
      EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
    }
  }
  std::printf("[          ] %d interrupted runs\n", runs);
}

TEST_F(InterruptedWrite, AnInterruptAsTheLevelIsRenamedLeavesTheNewLevelWhole) {
  for (const int signal : {SIGINT, SIGTERM}) {
    const std::string path = folder.write("level.phd", demoBytes());
    RunOptions options;
    options.traced = true;
    ToolProcess process({path, "2", "3", "5"}, options);
    SystemCallTracer tracer(process);
    ASSERT_TRUE(tracer.stopBefore(renamesAFile));
    tracer.release(signal);
    const ToolRun result = process.wait();
    EXPECT_EQ(result.signal, signal);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
}

// Kills a run before each of its system calls in turn, from the first to the
// last before it ends.
TEST_F(InterruptedWrite, AKillAtAnyPointLeavesTheWholeOldOrTheWholeNewLevel) {
  for (const bool tub : {false, true}) {
    const std::string name = tub ? "level.tub" : "level.phd";
    const std::string before = demoBytes(tub);
    const std::string after = demoWithLaraAt(2, 3, 5, tub);

    // A first run, released before its rename, tells how many calls a run makes.
    long lastCall = 0;
    {
      const std::string path = folder.write(name, before);
      RunOptions options;
      options.traced = true;
      ToolProcess process({path, "2", "3", "5"}, options);
      SystemCallTracer tracer(process);
      ASSERT_TRUE(tracer.stopBefore(renamesAFile));
      lastCall = tracer.callsSeen();
      while (tracer.stopBefore([](const SystemCall&) { return true; })) lastCall = tracer.callsSeen();
      ASSERT_EQ(process.wait().status, 0);
    }

    int old = 0, replaced = 0, staleTemporaryFiles = 0;
    for (long killAt = 1; killAt <= lastCall; ++killAt) {
      SCOPED_TRACE(name + ", killed before call " + std::to_string(killAt));
      const std::string path = freshLevel(name, before);
      RunOptions options;
      options.traced = true;
      ToolProcess process({path, "2", "3", "5"}, options);
      SystemCallTracer tracer(process);
      ASSERT_TRUE(tracer.stopBefore([&](const SystemCall&) { return tracer.callsSeen() == killAt; }));
      tracer.release(SIGKILL);
      EXPECT_EQ(process.wait().signal, SIGKILL);

      const std::string level = folder.read(name);
      ASSERT_TRUE(level == before || level == after) << "a torn level of " << level.size() << " bytes";
      (level == before ? old : replaced) += 1;
      staleTemporaryFiles += hasTemporaryFile(name) ? 1 : 0;
      EXPECT_EQ(strangers(name), std::vector<std::string>{});
    }
    // The kills spanned the whole run: some came before the rename, some after.
    EXPECT_GT(old, 0);
    EXPECT_GT(replaced, 0);
    std::printf("[          ] %s: %ld runs killed, %d left the old level, %d the new one, %d a stale temporary file\n",
                name.c_str(), lastCall, old, replaced, staleTemporaryFiles);
  }
}

}  // namespace
}  // namespace startset::testing
