// Who may read a picture or a page that startset-rooms writes: an old one
// replaced keeps exactly the access it gave, as a replaced level does; a new
// one gets what the user's umask leaves of read and write for everybody.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "tests/e2e/end_to_end.h"
#include "tests/e2e/system_call_tracer.h"

namespace startset::testing {
namespace {

class RoomsOutputAccess : public EndToEnd {
 protected:
  void SetUp() override {
    SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
    folder.makeFolder("shared", 0777);  // where a user without privileges may write too
    folder.write("shared/demo.phd", buildLevel(demoLevel()).bytes, 0644);
  }

  // Runs startset-rooms in the folder "shared" with `arguments` after the level.
  ToolRun rooms(const Args& arguments, RunOptions options) {
    options.folder = folder / "shared";
    options.hangLimitSeconds = 60;
    Args command{roomsBinary(), "demo.phd"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ToolRun result = runWithRunner(command, options);
    EXPECT_EQ(result.err, "");
    return result;
  }

  static struct stat statusOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
  }

  // The users a test runs the tool as: the test's own, and "nobody" when the
  // test runs as root.
  static std::vector<bool> users() {
    if (geteuid() == 0 && getpwnam("nobody") != nullptr) return {false, true};
    return {false};
  }
};

// The options that write a file: the room's picture, the plan and the page.
const Args kWrites[] = {{"2", "--svg", "out"}, {"--svg", "out"}, {"--html", "out"}};

TEST_F(RoomsOutputAccess, ANewPictureOrPageGetsWhatTheUmaskLeaves) {
  const struct {
    unsigned umask;
    unsigned mode;
  } cases[] = {{022, 0644}, {077, 0600}, {027, 0640}, {0, 0666}};
  for (const bool unprivileged : users()) {
    for (const auto& c : cases) {
      for (const Args& write : kWrites) {
        const std::string what = ::testing::PrintToString(write) + " umask " +
                                 std::to_string(c.umask) + (unprivileged ? " as nobody" : "");
        RunOptions options;
        options.fileModeMask = c.umask;
        options.unprivileged = unprivileged;
        const ToolRun result = rooms(write, options);
        EXPECT_EQ(result.status, 0) << what << "\n" << result.out;
        const struct stat made = statusOf(folder / "shared/out");
        EXPECT_EQ(made.st_mode & 07777, c.mode) << what;
        EXPECT_EQ(made.st_uid, unprivileged ? getpwnam("nobody")->pw_uid : geteuid()) << what;
        ASSERT_EQ(std::remove((folder / "shared/out").c_str()), 0) << what;
      }
    }
  }
}

// An old file keeps its mode whatever the umask, and its owner when root
// replaces the file of another user.
TEST_F(RoomsOutputAccess, AnOldPictureOrPageKeepsItsModeAndOwner) {
  const unsigned modes[] = {0600, 0640, 0604, 0660, 0644};
  const passwd* nobody = getpwnam("nobody");
  for (const bool unprivileged : users()) {
    for (const unsigned mode : modes) {
      for (const Args& write : kWrites) {
        const std::string what = ::testing::PrintToString(write) + " mode " + std::to_string(mode) +
                                 (unprivileged ? " as nobody" : "");
        const std::string path = folder.write("shared/out", "an old picture", mode);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);  // past the test's own umask
        // As root, the old file is nobody's, and stays so.
        if (nobody != nullptr && geteuid() == 0) {
          ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        const struct stat before = statusOf(path);
        RunOptions options;
        options.fileModeMask = 0;  // what a new file would get: 0666
        options.unprivileged = unprivileged;
        const ToolRun result = rooms(write, options);
        EXPECT_EQ(result.status, 0) << what << "\n" << result.out;
        const struct stat after = statusOf(path);
        EXPECT_NE(folder.read("shared/out"), "an old picture") << what;
        EXPECT_EQ(after.st_mode & 07777, mode) << what;
        EXPECT_EQ(after.st_uid, before.st_uid) << what;
        EXPECT_EQ(after.st_gid, before.st_gid) << what;
      }
    }
  }
  EXPECT_EQ(folder.names("shared"), (std::vector<std::string>{"demo.phd", "out"}));
}

TEST_F(RoomsOutputAccess, AnOldPictureOrPageKeepsItsAccessControlList) {
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "needs the user nobody";
  for (const bool unprivileged : users()) {
    for (const Args& write : kWrites) {
      const std::string what =
          ::testing::PrintToString(write) + (unprivileged ? " as nobody" : " as the test's user");
      const std::string path = folder.write("shared/out", "an old picture", 0600);
      ASSERT_EQ(chmod(path.c_str(), 0600), 0);
      // Run as nobody, the list is what lets nobody replace the file.
      ASSERT_TRUE(addToAccessControlList(path, "u:nobody:rw-,g:users:r--"));
      const std::string list = accessControlList(path);
      ASSERT_NE(list.find("user:nobody:rw-"), std::string::npos) << list;
      RunOptions options;
      options.fileModeMask = 022;
      options.unprivileged = unprivileged;
      const ToolRun result = rooms(write, options);
      EXPECT_EQ(result.status, 0) << what << "\n" << result.out;
      EXPECT_NE(folder.read("shared/out"), "an old picture") << what;
      if (unprivileged) {
        // nobody now owns the file and is not in its group: the owning
        // group's entry loses its access rather than pass it to nobody's group.
        EXPECT_EQ(
            accessControlList(path),
            "user::rw-\nuser:nobody:rw-\ngroup::---\ngroup:users:r--\nmask::rw-\nother::---\n\n")
            << what;
      } else {
        EXPECT_EQ(accessControlList(path), list) << what;
      }
      ASSERT_EQ(std::remove(path.c_str()), 0);
    }
  }
}

// An old picture or page whose extended attributes cannot be listed may have
// an access control list that nobody can copy: it is left as it was.
TEST_F(RoomsOutputAccess, AnOldPictureOrPageWhoseAttributesCannotBeListedIsKept) {
  if (!SystemCallTracer::canFailCalls()) GTEST_SKIP() << "the tracer fails calls on x86-64 only";
  for (const Args& write : kWrites) {
    SCOPED_TRACE(::testing::PrintToString(write));
    const std::string path = folder.write("shared/out", "an old picture", 0640);
    ASSERT_TRUE(addToAccessControlList(path, "u:nobody:r--"));
    const std::string list = accessControlList(path);
    Args command{roomsBinary(), "demo.phd"};
    command.insert(command.end(), write.begin(), write.end());
    RunOptions options;
    options.folder = folder / "shared";
    TracedRun traced(Command{command}, options);
    ASSERT_TRUE(traced.stopBefore(listsAttributes));
    traced.failCall(EIO);
    traced.release();
    const ToolRun result = traced.wait();
    EXPECT_EQ(result.out, "The picture could not be written to out.\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(folder.read("shared/out"), "an old picture");
    EXPECT_EQ(accessControlList(path), list);
    EXPECT_EQ(folder.names("shared"), (std::vector<std::string>{"demo.phd", "out"}));
    ASSERT_EQ(std::remove(path.c_str()), 0);
  }
}

}  // namespace
}  // namespace startset::testing
