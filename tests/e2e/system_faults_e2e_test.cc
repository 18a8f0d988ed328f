// Faults that only the system brings, put in for real: a file system that
// fills up, memory that runs out, a file planted where the temporary file is
// to go; and the folder's flush that makes the rename durable. Linux only:
// they mount, trace and limit the process.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>

#include "cli/console.h"
#include "tests/e2e/end_to_end.h"
#include "tests/e2e/read_only_mount.h"
#include "tests/e2e/small_file_system.h"
#include "tests/e2e/system_call_tracer.h"
#include "tests/moved_lara.h"

namespace startset::testing {
namespace {

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class SystemFaults : public EndToEnd {
 protected:
  void SetUp() override { SKIP_WHEN_PREFIXED(kLimitsDoNotReach); }
};

// Free space on a tmpfs is cut to every page the level would need, from none
// to one page short; with one page more the run succeeds.
TEST_F(SystemFaults, AFileSystemThatFillsUpIsReportedAsAFullDisk) {
  constexpr std::size_t kPage = 4096;
  const std::string small = folder.makeFolder("small");
  const SmallFileSystem tmpfs(small, 256 * 1024);
  if (!tmpfs.mounted()) GTEST_SKIP() << "this system does not let the tests mount a tmpfs";
  const std::string level = demoBytes();
  const std::size_t levelPages = (level.size() + kPage - 1) / kPage;
  const std::string path = folder.write("small/level.phd", level);
  int points = 0;
  for (std::size_t pages = 0; pages <= levelPages; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " pages free");
    folder.write("small/level.phd", level);
    std::filesystem::remove(folder / "small/filler");
    ASSERT_GE(tmpfs.freeBytes(), pages * kPage);
    folder.write("small/filler", std::string(tmpfs.freeBytes() - pages * kPage, 'f'));
    ASSERT_EQ(tmpfs.freeBytes(), pages * kPage);

    const ToolRun result = run({path, "2", "3", "5"});
    if (pages == levelPages) {
      EXPECT_EQ(result.out, kBanner + kOpening + kDone);
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(folder.read("small/level.phd") == demoWithLaraAt(2, 3, 5));
    } else {
      EXPECT_EQ(maskLocation(result.out), kBanner + kOpening + report("EInOutError", "Disk full."));
      EXPECT_EQ(result.status, 1);
      EXPECT_TRUE(folder.read("small/level.phd") == level);
      ++points;
    }
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"small/filler", "small/level.phd"}));
  }
  std::printf("[          ] %d runs on a full file system\n", points);
}

// Without it, a power cut after "Done." may bring the old level back.
TEST_F(SystemFaults, TheFolderIsFlushedAfterTheRename) {
  const std::string canonicalFolder = std::filesystem::canonical(folder.path()).string();
  folder.makeFolder("real");
  folder.write("real/level.phd", demoBytes());
  ASSERT_EQ(symlink("real/level.phd", (folder / "link.phd").c_str()), 0);
  const struct {
    std::string name;
    std::string levelFolder;  // where the level itself is
  } cases[] = {{"real/level.phd", canonicalFolder + "/real"},
               {"link.phd", canonicalFolder + "/real"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("real/level.phd", demoBytes());
    TracedRun traced({folder / c.name, "2", "3", "5"});
    ASSERT_TRUE(traced.stopBefore(renamesAFile));
    EXPECT_TRUE(traced.stopBefore(syncs(c.levelFolder)))
        << "no flush of the folder after the rename";
    traced.release();
    const ToolRun result = traced.wait();
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(folder.read("real/level.phd") == demoWithLaraAt(2, 3, 5));
  }
}

// Someone else's file, or a link to it, that stands at the very name the
// temporary file is to take is neither truncated nor written through.
TEST_F(SystemFaults, AFileOrALinkAtTheTemporaryNameIsLeftAlone) {
  const std::string theirs = "someone else's bytes";
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link" : "a file");
    for (const std::string& name : folder.names()) std::filesystem::remove(folder / name);
    const std::string path = folder.write("level.phd", demoBytes());
    const std::string target = folder.write("theirs.dat", theirs);
    TracedRun traced({path, "2", "3", "5"});
    std::string planted;
    ASSERT_TRUE(traced.stopBefore([&](const SystemCall& call, const SystemCallTracer& tracer) {
      if (!opensTheTemporaryFile(call, tracer)) return false;
      planted = tracer.pathOf(call);
      return true;
    }));
    const std::string plantedName = std::filesystem::path(planted).filename().string();
    ASSERT_TRUE(isTemporaryFileOf(plantedName, "level.phd")) << planted;
    if (link) {
      // The call may name the file within an open folder: plant it by name.
      planted = folder / plantedName;
      ASSERT_EQ(symlink(target.c_str(), planted.c_str()), 0);
    } else {
      folder.write(plantedName, theirs);
    }
    traced.release();
    const ToolRun result = traced.wait();

    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
    EXPECT_TRUE(folder.read("theirs.dat") == theirs) << "their file was written";
    EXPECT_TRUE(folder.read(plantedName) == theirs) << "the planted file was written";
    if (link) {
      EXPECT_TRUE(isLinkTo(planted, target));
    }
    EXPECT_EQ(folder.names(), sorted({"level.phd", plantedName, "theirs.dat"}));
  }
}

// The lowest limit, in steps of `step` below `high`, for which `holds` is true
// of a run under it; `holds` is false at `low` and true at `high`.
unsigned long lowestLimit(unsigned long low, unsigned long high, unsigned long step,
                          const std::function<bool(unsigned long)>& holds) {
  while (high - low > step) {
    const unsigned long middle = low + (high - low) / 2 / step * step;
    (holds(middle) ? high : low) = middle;
  }
  return high;
}

// The banner goes out in one block as soon as it fills the console's buffer;
// the rest goes out when the run ends. An output that breaks in between ends
// the run with status 1, and the level stays as the run had left it.
TEST_F(SystemFaults, AnOutputThatBreaksAfterTheBannerEndsTheRunWithTheLevelAsItWasLeft) {
  const struct {
    Args numbers;
    std::string level;  // afterwards
  } cases[] = {
      {{"2", "3", "5"}, demoWithLaraAt(2, 3, 5)},  // broken once the level is written
      {{"9", "1", "1"}, demoBytes()},              // broken as a refusal is printed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numbers[0]);
    const std::string path = folder.write("level.phd", demoBytes());
    Args arguments = {path};
    arguments.insert(arguments.end(), c.numbers.begin(), c.numbers.end());
    TracedRun traced(arguments);
    ASSERT_TRUE(traced.stopBefore(nthCall(2, writesStandardOutput)));
    EXPECT_EQ(traced.closeOutput(),
              (kBanner + kOpening).substr(0, StandardOutputConsole::kBufferSize));
    traced.release();
    const ToolRun result = traced.wait();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(folder.read("level.phd") == c.level);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
  }
}

TEST_F(SystemFaults, ALevelOnAReadOnlyMountIsKept) {
  if (!readOnlyMountsPermitted())
    GTEST_SKIP() << "this system does not let the tests mount a folder";
  const std::string path = folder.write("level.phd", demoBytes());
  RunOptions options;
  options.readOnlyMount = folder.path();
  const ToolRun result = run({path, "2", "3", "5"}, options);
  EXPECT_EQ(maskLocation(result.out),
            kBanner + kOpening + report("EInOutError", "File access denied."));
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(folder.read("level.phd") == demoBytes());
  EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
}

// A level whose textures fill 2 GB, as a sparse file: the heap under the
// limit cannot hold them. The same count in a file that ends soon after is
// refused as the read past its end it would be, before any memory is asked
// for, so that the limit is never reached.
TEST_F(SystemFaults, AHeapThatCannotHoldTheTexturesEndsTheRun) {
  if (std::getenv("STARTSET_SKIP_MEMORY_LIMIT")) GTEST_SKIP() << "memory limits are off";
  constexpr std::uint32_t kHuge = 0x7FFFFFF0u;
  // A 16-bit version, then the textures' 32-bit byte length and the textures.
  constexpr std::size_t kLength = 2, kTextures = 6;
  const std::string demo = demoBytes();
  std::uint32_t textileBytes = 0;
  for (std::size_t b = 0; b < 4; ++b)
    textileBytes |= std::uint32_t{static_cast<std::uint8_t>(demo[kLength + b])} << (8 * b);
  ASSERT_LT(kTextures + textileBytes, demo.size());
  std::string head = demo.substr(0, kTextures);
  for (std::size_t b = 0; b < 4; ++b)
    head[kLength + b] = static_cast<char>((kHuge >> (8 * b)) & 0xFF);
  const std::string rest = demo.substr(kTextures + textileBytes);
  {
    std::ofstream sparse(folder / "huge.phd", std::ios::binary);
    sparse.write(head.data(), static_cast<std::streamsize>(head.size()));
    sparse.seekp(static_cast<std::streamoff>(kTextures + std::uint64_t{kHuge}));
    sparse.write(rest.data(), static_cast<std::streamsize>(rest.size()));
    ASSERT_TRUE(sparse.flush());
  }
  const std::string shortOne = head + demo.substr(kTextures);
  folder.write("short.phd", shortOne);
  const struct {
    const char* name;
    std::string report;
  } cases[] = {
      {"huge.phd", report("EOutOfMemory", "Out of memory.")},
      {"short.phd", report("EInOutError", "Read beyond end of file.")},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.memoryLimit = 512ul << 20;
    const ToolRun result = run({folder / c.name, "1", "1", "1"}, options);
    EXPECT_EQ(maskLocation(result.out), kBanner + kOpening + c.report) << c.name;
    EXPECT_EQ(result.status, 1);
  }
  EXPECT_TRUE(folder.read("short.phd") == shortOne);
  EXPECT_EQ(std::filesystem::file_size(folder / "huge.phd"),
            kTextures + std::uintmax_t{kHuge} + rest.size());
}

// An address-space limit swept across a whole run, as the full-disk test
// sweeps the file size: every page from the first at which the tool gets to
// print anything up to the run's success, more coarsely below the point
// where its level record fits. Below the first, the system's loader cannot
// map the program's libraries and the tool never starts.
TEST_F(SystemFaults, MemoryRunningOutAnywhereEndsTheRunWithAReport) {
  if (std::getenv("STARTSET_SKIP_MEMORY_LIMIT")) GTEST_SKIP() << "memory limits are off";
  constexpr unsigned long kPage = 4096;
  const std::string level = buildLevel(manyRoomsLevel()).bytes;
  const std::string moved = buildLevel(withLaraAt(manyRoomsLevel(), 2, 3, 5)).bytes;
  const std::string path = folder / "level.phd";
  const auto runUnder = [&](unsigned long limit) {
    folder.write("level.phd", level);
    RunOptions options;
    options.memoryLimit = limit;
    return runTool({path, "2", "3", "5"}, options);
  };
  const unsigned long enough = 1ul << 30;
  ASSERT_EQ(runUnder(enough).status, 0);
  const unsigned long starts = lowestLimit(
      0, enough, kPage, [&](unsigned long limit) { return !runUnder(limit).out.empty(); });
  const unsigned long recordFits = lowestLimit(starts, enough, kPage, [&](unsigned long limit) {
    return runUnder(limit).out.starts_with(kBanner);
  });
  const unsigned long succeeds = lowestLimit(
      recordFits, enough, kPage, [&](unsigned long limit) { return runUnder(limit).status == 0; });

  static const std::regex kOutOfMemory("(|" + kBanner + "|" + kBanner + kOpening + ")" +
                                       reportPattern("EOutOfMemory", "Out of memory\\."));
  int reported = 0, done = 0;
  for (unsigned long limit = starts; limit <= succeeds + 8 * kPage;
       limit += limit < recordFits ? 16 * kPage : kPage) {
    SCOPED_TRACE("address space limited to " + std::to_string(limit) + " bytes");
    const ToolRun result = runUnder(limit);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
    if (result.status == 0) {
      EXPECT_EQ(result.out, kBanner + kOpening + kDone);
      EXPECT_TRUE(folder.read("level.phd") == moved);
      ++done;
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_TRUE(std::regex_match(result.out, kOutOfMemory)) << result.out;
      EXPECT_TRUE(folder.read("level.phd") == level);
      ++reported;
    }
  }
  EXPECT_GT(reported, 0);
  EXPECT_GT(done, 0);
  std::printf("[          ] limits from %lu to %lu bytes: %d runs reported, %d said Done.\n",
              starts, succeeds + 8 * kPage, reported, done);
}

// startset-rooms under address-space limits: every other page of the last 32
// below the one at which it prints all, where the level is held and what it
// prints is being made, and a few from the first at which it prints anything.
// Each of its commands prints what it had got to and a report, or its whole
// output, and never dies of a signal. The largest level makes the outputs
// big enough to need memory of their own.
TEST_F(SystemFaults, MemoryRunningOutInTheRoomsProgramEndsItWithAReport) {
  if (std::getenv("STARTSET_SKIP_MEMORY_LIMIT")) GTEST_SKIP() << "memory limits are off";
  constexpr unsigned long kPage = 4096;
  folder.write("level.phd", buildLevel(largestLevel()).bytes);
  static const std::regex kReportAtTheEnd(reportPattern("EOutOfMemory", "Out of memory\\.") + "$");
  const Args commands[] = {{"level.phd"}, {"level.phd", "2"}, {"level.phd", "2", "3", "5"}};
  for (const Args& arguments : commands) {
    SCOPED_TRACE("startset-rooms with " + std::to_string(arguments.size()) + " arguments");
    const auto runUnder = [&](std::optional<unsigned long> limit) {
      RunOptions options;
      options.folder = folder.path();
      options.memoryLimit = limit;
      Args command{roomsBinary()};
      command.insert(command.end(), arguments.begin(), arguments.end());
      return runWithRunner(command, options);
    };
    const ToolRun whole = runUnder(std::nullopt);
    ASSERT_FALSE(whole.out.empty());
    const unsigned long enough = 256ul << 20;
    ASSERT_EQ(runUnder(enough).out, whole.out);
    const unsigned long starts = lowestLimit(
        0, enough, kPage, [&](unsigned long limit) { return !runUnder(limit).out.empty(); });
    const unsigned long succeeds = lowestLimit(starts, enough, kPage, [&](unsigned long limit) {
      return runUnder(limit).out == whole.out;
    });
    const unsigned long fine = std::min(succeeds - starts, 32 * kPage);
    std::vector<unsigned long> limits;
    for (unsigned long limit = succeeds - fine; limit < succeeds; limit += 2 * kPage)
      limits.push_back(limit);
    const unsigned long stride = std::max(kPage, (succeeds - fine - starts) / 4 / kPage * kPage);
    for (unsigned long limit = starts; limit < succeeds - fine; limit += stride)
      limits.push_back(limit);
    int reported = 0;
    for (const unsigned long limit : limits) {
      SCOPED_TRACE("address space limited to " + std::to_string(limit) + " bytes");
      const ToolRun result = runUnder(limit);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.signal, 0);
      if (result.out == whole.out) {
        EXPECT_EQ(result.status, whole.status);
        continue;
      }
      ++reported;
      std::smatch found;
      ASSERT_TRUE(std::regex_search(result.out, found, kReportAtTheEnd)) << result.out;
      EXPECT_TRUE(
          whole.out.starts_with(result.out.substr(0, static_cast<std::size_t>(found.position(0)))))
          << result.out;
      EXPECT_EQ(result.status, 1);
    }
    EXPECT_GT(reported, 0);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
    std::printf("[          ] %zu limits from %lu to %lu bytes: %d runs reported\n", limits.size(),
                starts, succeeds, reported);
  }
}

}  // namespace
}  // namespace startset::testing
