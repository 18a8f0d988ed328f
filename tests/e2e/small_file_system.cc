#include "tests/e2e/small_file_system.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace startset::testing {
namespace {

// Moves the test process, once, into a mount namespace of its own; private
// propagation keeps its mounts from reaching the namespace it left.
bool inPrivateMounts() {
  static const bool entered =
      unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return entered;
}

}  // namespace

SmallFileSystem::SmallFileSystem(const std::string& folder, std::size_t bytes) : folder_(folder) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  mounted_ = inPrivateMounts() &&
             mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

std::size_t SmallFileSystem::freeBytes() const {
  struct statvfs info {};
  if (statvfs(folder_.c_str(), &info) != 0) return 0;
  return static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace startset::testing
