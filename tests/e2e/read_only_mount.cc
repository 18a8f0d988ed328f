/*
 * Makes a folder read-only inside a private mount namespace, and tries the same steps on a
 * throwaway folder to learn whether they are permitted.
 */
#include "tests/e2e/read_only_mount.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace startset::testing {

bool mountReadOnly(const std::string& folder) {
  // The order matters: a remount needs the mount point that the bind creates, and a plain bind
  // ignores MS_RDONLY.
  const char* path = folder.c_str();
  // Private propagation keeps the mounts from reaching the namespace we left.
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool readOnlyMountsPermitted() {
  char pattern[] = "/tmp/startset-mount-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  const pid_t child = fork();
  // The child leaves by _exit, so it neither runs the parent's exit handlers nor flushes its
  // copied buffers.
  if (child == 0) _exit(mountReadOnly(pattern) ? 0 : 1);
  int status = 0;
  // If fork fails, child is -1, which waitpid would take as any child.
  const bool permitted = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                         WEXITSTATUS(status) == 0;
  rmdir(pattern);
  return permitted;
}

}  // namespace startset::testing
