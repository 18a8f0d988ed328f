// What a replaced level keeps of the old one on Linux: the file a chain of
// links leads to is replaced, never a link; its owning group, its access
// control list and its extended attributes stay with it.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "tests/e2e/end_to_end.h"
#include "tests/e2e/system_call_tracer.h"

namespace startset::testing {
namespace {

// Folders and files below a scratch folder, reached one name at a time from
// an open folder, so that their paths may be longer than a path can be.
class DeepFolder {
 public:
  // Makes `depth` folders, each named by 240 copies of `letter`, one inside
  // the other, below `base`.
  DeepFolder(const std::string& base, char letter, int depth) : name_(240, letter) {
    fd_ = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth; ++i) {
      mkdirat(fd_, name_.c_str(), 0777);
      const int inner = openat(fd_, name_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      close(fd_);
      fd_ = inner;
      relative_ += (i == 0 ? "" : "/") + name_;
    }
  }
  ~DeepFolder() { close(fd_); }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  // The folder's path from `base`.
  const std::string& relative() const { return relative_; }

  void write(const std::string& file, const std::string& bytes) const {
    const int out = openat(fd_, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ASSERT_GE(out, 0);
    ASSERT_EQ(::write(out, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(out);
  }

  std::string read(const std::string& file) const {
    const int in = openat(fd_, file.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; in >= 0 && (got = ::read(in, buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, static_cast<std::size_t>(got));
    if (in >= 0) close(in);
    return bytes;
  }

  void link(const std::string& file, const std::string& target) const {
    ASSERT_EQ(symlinkat(target.c_str(), fd_, file.c_str()), 0);
  }

  bool isLink(const std::string& file) const {
    struct stat info {};
    return fstatat(fd_, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
  }

  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    const int copy = dup(fd_);
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(fdopendir(copy), closedir);
    rewinddir(folder.get());
    while (const dirent* entry = readdir(folder.get())) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::string name_;
  std::string relative_;
  int fd_ = -1;
};

// Removes a folder of any depth, one name at a time.
void removeTree(int parent, const std::string& name) {
  const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(fdopendir(fd), closedir);
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent* entry = readdir(folder.get())) {
      const std::string inner = entry->d_name;
      if (inner != "." && inner != "..") entries.emplace_back(inner, entry->d_type == DT_DIR);
    }
    for (const auto& [inner, isFolder] : entries) {
      if (isFolder)
        removeTree(fd, inner);
      else
        unlinkat(fd, inner.c_str(), 0);
    }
  }
  unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

class ReplacedLevel : public EndToEnd {
 protected:
  void SetUp() override { SKIP_WHEN_PREFIXED(kLimitsDoNotReach); }

  // Folders deeper than PATH_MAX are beyond what the scratch folder itself
  // can remove.
  void TearDown() override {
    const int base = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const char letter : {'a', 'b', 'd'}) removeTree(base, std::string(240, letter));
    close(base);
  }

  static std::string attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
  }
};

TEST_F(ReplacedLevel, TheLevelAtTheEndOfTheLinksIsReplacedHoweverLongTheirPaths) {
  // A working folder deeper than PATH_MAX, with the level named through a
  // link beside it.
  {
    const DeepFolder deep(folder.path(), 'd', 18);
    deep.write("level.phd", demoBytes());
    deep.link("link.phd", "level.phd");
    RunOptions options;
    options.folder = folder / deep.relative();
    const ToolRun result = run({"link.phd", "2", "3", "5"}, options);
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(deep.read("level.phd") == demoWithLaraAt(2, 3, 5));
    EXPECT_TRUE(deep.isLink("link.phd"));
    EXPECT_EQ(deep.names(), (std::vector<std::string>{"level.phd", "link.phd"}));
  }
  // A chain of two links, each target short, whose level's full path is
  // longer than PATH_MAX.
  {
    const DeepFolder first(folder.path(), 'a', 9);
    const DeepFolder second(folder / first.relative(), 'b', 9);
    second.write("level.phd", demoBytes());
    first.link("link.phd", second.relative() + "/level.phd");
    ASSERT_EQ(symlink((first.relative() + "/link.phd").c_str(), (folder / "link.phd").c_str()), 0);
    const ToolRun result = run({folder / "link.phd", "2", "3", "5"});
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(second.read("level.phd") == demoWithLaraAt(2, 3, 5));
    EXPECT_TRUE(first.isLink("link.phd"));
    EXPECT_TRUE(isLinkTo(folder / "link.phd", first.relative() + "/link.phd"));
    EXPECT_EQ(second.names(), std::vector<std::string>{"level.phd"});
    EXPECT_EQ(first.names(), (std::vector<std::string>{std::string(240, 'b'), "link.phd"}));
  }
}

// As the owner of the level, or as a user whom its access control list lets
// write it, the new level grants exactly the access the old one did.
TEST_F(ReplacedLevel, TheAccessControlListAndTheAttributesAreKept) {
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || geteuid() != 0) GTEST_SKIP() << "needs root and the user nobody";
  for (const bool asNobody : {false, true}) {
    SCOPED_TRACE(asNobody ? "run by a user named in the list" : "run by root");
    const std::string path = folder.write("level.phd", demoBytes(), 0640);
    ASSERT_TRUE(addToAccessControlList(path, "u:nobody:rw-,g:users:r--"));
    ASSERT_EQ(setxattr(path.c_str(), "user.note", "kept", 4, 0), 0);
    ASSERT_EQ(setxattr(path.c_str(), "trusted.note", "root's", 6, 0), 0);
    const std::string list = accessControlList(path);
    ASSERT_NE(list.find("user:nobody:rw-"), std::string::npos) << list;

    const ToolRun result = asNobody ? runUnprivileged(path) : run({path, "2", "3", "5"});
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
    EXPECT_EQ(attribute(path, "user.note"), "kept");
    if (asNobody) {
      // The new file is nobody's, and not in the level's group: the owning
      // group's entry loses its access rather than give it to nobody's group.
      EXPECT_EQ(
          accessControlList(path),
          "user::rw-\nuser:nobody:rw-\ngroup::---\ngroup:users:r--\nmask::rw-\nother::---\n\n");
      // Attributes that only a privileged user may write are left out.
      EXPECT_EQ(attribute(path, "trusted.note"), "(none)");
    } else {
      EXPECT_EQ(accessControlList(path), list);
      EXPECT_EQ(attribute(path, "trusted.note"), "root's");
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
    std::remove(path.c_str());
  }
}

// When the level's extended attributes cannot be listed, nobody can tell
// whether it has an access control list: the run ends with a report and the
// level as it was, rather than replace it by one without the list. Either
// listing call fails: the one that asks for the size, and the one that reads.
TEST_F(ReplacedLevel, AnAttributeListThatCannotBeReadEndsTheRun) {
  if (!SystemCallTracer::canFailCalls()) GTEST_SKIP() << "the tracer fails calls on x86-64 only";
  for (const int listing : {1, 2}) {
    SCOPED_TRACE(listing);
    const std::string path = folder.write("level.phd", demoBytes(), 0640);
    ASSERT_TRUE(addToAccessControlList(path, "u:nobody:r--"));
    const std::string list = accessControlList(path);

    TracedRun traced({path, "2", "3", "5"});
    ASSERT_TRUE(traced.stopBefore(nthCall(listing, listsAttributes)));
    traced.failCall(EIO);  // 5, a code of the tool's own: shown plus 100000
    traced.release();
    const ToolRun result = traced.wait();
    EXPECT_EQ(maskLocation(result.out),
              kBanner + kOpening + report("EInOutError", "I/O error 100005."));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(folder.read("level.phd") == demoBytes());
    EXPECT_EQ(accessControlList(path), list);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
    std::remove(path.c_str());
  }
}

// A user who may write a level owned by someone else keeps its group when a
// member of it; otherwise the group's permission bits go, rather than pass
// to the user's own group.
TEST_F(ReplacedLevel, TheGroupIsKeptOrItsAccessTakenAway) {
  const passwd* nobody = getpwnam("nobody");
  const group* users = getgrnam("users");
  if (nobody == nullptr || users == nullptr || geteuid() != 0)
    GTEST_SKIP() << "needs root, the user nobody and the group users";
  const struct {
    std::string name;
    std::vector<unsigned> groups;  // nobody's groups besides its own
    unsigned mode;
    gid_t group, groupAfter;
    unsigned modeAfter;
  } cases[] = {
      {"a member of the level's group", {users->gr_gid}, 0664, users->gr_gid, users->gr_gid, 0664},
      {"not a member", {}, 0666, users->gr_gid, nobody->pw_gid, 0606},
      // The set-id bits go with an owner or a group that is not kept.
      {"a member, set-id bits", {users->gr_gid}, 06664, users->gr_gid, users->gr_gid, 02664},
      {"not a member, set-id bits", {}, 06666, users->gr_gid, nobody->pw_gid, 0606},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write("level.phd", demoBytes(), c.mode);
    ASSERT_EQ(chown(path.c_str(), 0, c.group), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    RunOptions options;
    options.unprivileged = true;
    options.groups = c.groups;
    const ToolRun result = run({path, "2", "3", "5"}, options);
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, nobody->pw_uid);  // only a privileged user may give a file away
    EXPECT_EQ(info.st_gid, c.groupAfter);
    EXPECT_EQ(info.st_mode & 07777, c.modeAfter);
    EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
  }
}

// Every user may read and list `security.*` attributes, but only a
// privileged one may set them: a user who replaces a level leaves them out,
// and the run goes on.
TEST_F(ReplacedLevel, AnAttributeTheUserMayReadButNotSetIsLeftOut) {
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || geteuid() != 0) GTEST_SKIP() << "needs root and the user nobody";
  const std::string path = folder.write("level.phd", demoBytes(), 0666);
  if (setxattr(path.c_str(), "security.note", "root's", 6, 0) != 0)
    GTEST_SKIP() << "this file system keeps no security attributes";
  ASSERT_EQ(setxattr(path.c_str(), "user.note", "kept", 4, 0), 0);

  const ToolRun result = runUnprivileged(path);
  EXPECT_EQ(result.out, kBanner + kOpening + kDone);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
  EXPECT_EQ(attribute(path, "security.note"), "(none)");
  EXPECT_EQ(attribute(path, "user.note"), "kept");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"level.phd"});
}

// The set-user-id, set-group-id and sticky bits stay, for root and for the
// level's owner, who may set each of them on a file of their own group.
TEST_F(ReplacedLevel, TheSpecialPermissionBitsAreKept) {
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || geteuid() != 0) GTEST_SKIP() << "needs root and the user nobody";
  for (const bool asOwner : {false, true}) {
    for (const unsigned mode : {04644u, 02664u, 02774u, 01664u, 03664u, 07775u}) {
      SCOPED_TRACE((asOwner ? "run by its owner, mode " : "run by root, mode ") +
                   std::to_string(mode));
      const std::string path = folder.write("level.phd", demoBytes());
      if (asOwner) {
        ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      }
      ASSERT_EQ(chmod(path.c_str(), mode), 0);
      RunOptions options;
      options.unprivileged = asOwner;
      const ToolRun result = run({path, "2", "3", "5"}, options);
      EXPECT_EQ(result.out, kBanner + kOpening + kDone);
      struct stat info {};
      ASSERT_EQ(stat(path.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, mode);
      EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
      std::remove(path.c_str());
    }
  }
}

}  // namespace
}  // namespace startset::testing
