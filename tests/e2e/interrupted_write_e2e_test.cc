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
  void SetUp() override { SKIP_WHEN_PREFIXED(kNotTraceable); }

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

TEST_F(InterruptedWrite, AnInterruptWhileTheLevelIsWrittenRemovesTheTemporaryFile) {
  const std::string level = buildLevel(manyRoomsLevel()).bytes;
  // A first run, released before its rename, tells how many writes the level takes.
  int writes = 0;
  {
    TracedRun traced({freshLevel("level.phd", level), "2", "3", "5"});
    ASSERT_TRUE(traced.stopBefore([&](const SystemCall& call, const SystemCallTracer& t) {
      writes += writesTheTemporaryFile(call, t) ? 1 : 0;
      return renamesAFile(call, t);
    }));
    traced.release();
    ASSERT_EQ(traced.wait().status, 0);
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
      TracedRun traced({path, "2", "3", "5"});
      ASSERT_TRUE(traced.stopBefore(point.stop()));
      EXPECT_EQ(hasTemporaryFile("level.phd"), point.temporaryFileExists);
      traced.release(signal);
      const ToolRun result = traced.wait();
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
    TracedRun traced({path, "2", "3", "5"});
    ASSERT_TRUE(traced.stopBefore(renamesAFile));
    traced.release(signal);
    const ToolRun result = traced.wait();
    EXPECT_EQ(result.signal, signal);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
}

// AddressSanitizer handles faults itself: a tool built with it ends a fault
// with a report and an exit status rather than by the signal.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerTakesFaults = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerTakesFaults = true;
#else
constexpr bool kSanitizerTakesFaults = false;
#endif
#else
constexpr bool kSanitizerTakesFaults = false;
#endif

// Every signal whose default action ends the process removes the temporary
// file first, whatever sends it: a CPU-time limit, a timer, a user, a fault.
TEST_F(InterruptedWrite, EverySignalThatEndsTheRunRemovesTheTemporaryFile) {
  std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGTERM,
                              SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS,   SIGTRAP,
                              SIGABRT, SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,  SIGRTMIN, SIGRTMAX};
#if defined(SIGSTKFLT)
  signals.push_back(SIGSTKFLT);
#endif
  for (const int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    const std::string path = freshLevel("level.phd", demoBytes());
    TracedRun traced({path, "2", "3", "5"});
    ASSERT_TRUE(traced.stopBefore(writesTheTemporaryFile));
    EXPECT_TRUE(hasTemporaryFile("level.phd"));
    traced.release(signal);
    const ToolRun result = traced.wait();
    if (kSanitizerTakesFaults && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE)) {
      // The tool's handler removes the file, then hands the fault on to the
      // sanitizer's, which reports it and exits instead of dying of it.
      EXPECT_TRUE(result.signal == signal || result.status > 0) << result.status;
    } else {
      EXPECT_EQ(result.signal, signal);
    }
    EXPECT_TRUE(folder.read("level.phd") == demoBytes());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
}

// Two runs on one level at once: the first stands stopped at a point of its
// work while the second runs from start to end; then the first goes on. The
// first renames last, so the level is its whole result.
TEST_F(InterruptedWrite, ARunThatRenamesLastLeavesItsWholeResult) {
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
    TracedRun first(Args{path, "2", "3", "5"});
    ASSERT_TRUE(first.stopBefore(point.stop()));

    const ToolRun second = run(Args{path, "3", "1", "1"});
    EXPECT_EQ(second.out, kBanner + kOpening + kDone);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(3, 1, 1));

    first.release();
    const ToolRun result = first.wait();
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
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
      TracedRun traced({path, "2", "3", "5"});
      ASSERT_TRUE(traced.stopBefore(renamesAFile));
      ASSERT_TRUE(traced.stopBefore(writesStandardOutput));
      lastCall = traced.callsSeen();
      traced.release();
      ASSERT_EQ(traced.wait().status, 0);
    }

    int old = 0, replaced = 0, staleTemporaryFiles = 0;
    for (long killAt = 1; killAt <= lastCall; ++killAt) {
      SCOPED_TRACE(name + ", killed before call " + std::to_string(killAt));
      const std::string path = freshLevel(name, before);
      TracedRun traced({path, "2", "3", "5"});
      ASSERT_TRUE(traced.stopBefore([killAt](const SystemCall&, const SystemCallTracer& t) {
        return t.callsSeen() == killAt;
      }));
      traced.release(SIGKILL);
      EXPECT_EQ(traced.wait().signal, SIGKILL);

      const std::string level = folder.read(name);
      ASSERT_TRUE(level == before || level == after)
          << "a torn level of " << level.size() << " bytes";
      (level == before ? old : replaced) += 1;
      staleTemporaryFiles += hasTemporaryFile(name) ? 1 : 0;
      EXPECT_EQ(strangers(name), std::vector<std::string>{});
    }
    // The kills spanned the whole run: some came before the rename, some after.
    EXPECT_GT(old, 0);
    EXPECT_GT(replaced, 0);
    std::printf(
        "[          ] %s: %ld runs killed, %d left the old level, %d the new one, %d a stale "
        "temporary file\n",
        name.c_str(), lastCall, old, replaced, staleTemporaryFiles);
  }
}

}  // namespace
}  // namespace startset::testing
