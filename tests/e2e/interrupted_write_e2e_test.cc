// Runs stopped at exact points of writing the level, then interrupted or
// killed there: an interrupt removes the temporary file and keeps the old
// level; a kill leaves the whole old level or the whole new one, never a mix.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "tests/e2e/end_to_end.h"
#include "tests/e2e/system_call_tracer.h"
#include "tests/moved_lara.h"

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

// The demo level with 150 small rooms: more pieces than one gathered write
// takes, so that the level goes out in more than one write.
LevelPlan manyRoomsLevel() {
  LevelPlan plan = demoLevel();
  const RoomPlan shape = plan.rooms[0];
  plan.rooms.clear();
  for (int i = 0; i < 150; ++i) {
    RoomPlan room = shape;
    room.x = (i % 10) * 10240;
    room.z = (i / 10) * 10240;
    plan.rooms.push_back(room);
  }
  return plan;
}

TEST_F(InterruptedWrite, AnInterruptWhileTheLevelIsWrittenRemovesTheTemporaryFile) {
  const std::string level = buildLevel(manyRoomsLevel()).bytes;
  // A first run, released before its rename, tells how many writes the level takes.
  int writes = 0;
  {
    RunOptions options;
    options.traced = true;
    ToolProcess process({freshLevel("level.phd", level), "2", "3", "5"}, options);
    SystemCallTracer tracer(process);
    ASSERT_TRUE(tracer.stopBefore([&](const SystemCall& call, const SystemCallTracer& t) {
      writes += writesTheTemporaryFile(call, t) ? 1 : 0;
      return renamesAFile(call, t);
    }));
    tracer.release();
    ASSERT_EQ(process.wait().status, 0);
  }
  ASSERT_GE(writes, 1);

  struct Point {
    std::string name;
    std::function<CallTest()> stop;  // a fresh test for each run
    bool temporaryFileExists;        // when the run stands stopped there
  };
  std::vector<Point> points = {
      {"as the temporary file is created", [] { return CallTest(opensTheTemporaryFile); }, false},
      {"as the temporary file is flushed", [] { return CallTest(flushesTheTemporaryFile); }, true}};
  for (int n = 1; n <= writes; ++n)
    points.push_back({"before write " + std::to_string(n) + " of " + std::to_string(writes),
                      [n] { return nthCall(n, writesTheTemporaryFile); }, true});

  int runs = 0;
  for (const Point& point : points) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(point.name + ", " + strsignal(signal));
      const std::string path = freshLevel("level.phd", level);
      RunOptions options;
      options.traced = true;
      ToolProcess process({path, "2", "3", "5"}, options);
      SystemCallTracer tracer(process);
      ASSERT_TRUE(tracer.stopBefore(point.stop()));
      EXPECT_EQ(hasTemporaryFile("level.phd"), point.temporaryFileExists);
      tracer.release(signal);
      const ToolRun result = process.wait();
      ++runs;

      EXPECT_EQ(result.signal, signal);
      EXPECT_EQ(result.err, "");
      EXPECT_TRUE(folder.read("level.phd") == level);
      EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
    }
  }
  std::printf("[          ] %d interrupted runs; the level took %d writes\n", runs, writes);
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

// Every signal whose default action ends the process removes the temporary
// file first, whatever sends it: a CPU-time limit, a timer, a user, a fault.
TEST_F(InterruptedWrite, EverySignalThatEndsTheRunRemovesTheTemporaryFile) {
  std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM,
                              SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS,  SIGTRAP,
                              SIGABRT, SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,  SIGRTMIN, SIGRTMAX};
#if defined(SIGSTKFLT)
  signals.push_back(SIGSTKFLT);
#endif
  for (const int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    const std::string path = freshLevel("level.phd", demoBytes());
    RunOptions options;
    options.traced = true;
    ToolProcess process({path, "2", "3", "5"}, options);
    SystemCallTracer tracer(process);
    ASSERT_TRUE(tracer.stopBefore(writesTheTemporaryFile));
    EXPECT_TRUE(hasTemporaryFile("level.phd"));
    tracer.release(signal);
    const ToolRun result = process.wait();
    EXPECT_EQ(result.signal, signal);
    EXPECT_TRUE(folder.read("level.phd") == demoBytes());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
}

// Kills a run before each of its system calls in turn, from the first to the
// last that can touch a file.
TEST_F(InterruptedWrite, AKillAtAnyPointLeavesTheWholeOldOrTheWholeNewLevel) {
  LevelPlan tub = demoLevel();
  tub.tub = true;
  const struct {
    std::string name;
    LevelPlan plan;
  } levels[] = {{"level.phd", demoLevel()}, {"level.tub", tub}, {"rooms.phd", manyRoomsLevel()}};
  for (const auto& [name, plan] : levels) {
    const std::string before = buildLevel(plan).bytes;
    const std::string after = buildLevel(withLaraAt(plan, 2, 3, 5)).bytes;

    // A first run tells how many calls come before the last console lines,
    // after which nothing touches a file. It is released there: a sanitizer's
    // leak check at the end does not work under a tracer.
    long lastCall = 0;
    {
      const std::string path = freshLevel(name, before);
      RunOptions options;
      options.traced = true;
      ToolProcess process({path, "2", "3", "5"}, options);
      SystemCallTracer tracer(process);
      ASSERT_TRUE(tracer.stopBefore(renamesAFile));
      ASSERT_TRUE(tracer.stopBefore(writesStandardOutput));
      lastCall = tracer.callsSeen();
      tracer.release();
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
      ASSERT_TRUE(tracer.stopBefore(
          [killAt](const SystemCall&, const SystemCallTracer& t) { return t.callsSeen() == killAt; }));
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
