// The desktop on POSIX systems: a program shares its caller's terminal, and
// the desktop's own opener (xdg-open, or open on macOS) starts the browser.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/desktop.h"

extern char** environ;

namespace startset {

bool ownsItsConsole() { return false; }

void waitForKeyPress() {}

std::optional<std::string> makePrivateFolder() {
  // The user's own choice of temporary folder, if it names one from the root.
  const char* chosen = std::getenv("TMPDIR");
  std::string base = chosen != nullptr && chosen[0] == '/' ? chosen : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string pattern = (base == "/" ? "" : base) + "/startset-rooms-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes a new folder, never one that exists, for the user alone.
  if (mkdtemp(name.data()) == nullptr) return std::nullopt;
  return std::string(name.data());
}

char folderSeparator() { return '/'; }

bool openWithUsersProgram(const std::string& path) {
#if defined(__APPLE__)
  const char* opener = "open";
#else
  const char* opener = "xdg-open";
#endif
  // The opener reads nothing and prints nothing into the tool's output, which
  // may be a JSON document; what goes wrong it tells on standard error.
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 2, 1);
  std::string file = path;
  char* const arguments[] = {const_cast<char*>(opener), file.data(), nullptr};
  pid_t child = -1;
  const int error = posix_spawnp(&child, opener, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  // The opener returns once the browser has the page.
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace startset
