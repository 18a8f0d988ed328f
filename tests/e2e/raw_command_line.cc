/*
 * Turns a raw command line into a launcher command and runs it through the harness's runner. The
 * launcher's path and the Wine prefix for unprivileged runs come from environment variables. The
 * two "why" functions tell a test beforehand whether a run is possible; runRawCommandLine asks
 * them again and throws their reason if it is not.
 */
#include "tests/e2e/raw_command_line.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace startset::testing {
namespace {

// An unset variable and an empty one give the same result.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The launcher takes every text in hexadecimal, which no splitting alters.
std::string hex(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string digits;
  for (const char c : text) {
    // Where char is signed, a byte such as 0xE9 would be negative and index before the table; as
    // unsigned it gives "e9".
    const auto byte = static_cast<unsigned char>(c);
    digits += kDigits[byte >> 4];
    digits += kDigits[byte & 15];
  }
  return digits;
}

bool runsAsRoot() { return geteuid() == 0; }

}  // namespace

std::optional<std::string> whyNoRawCommandLines() {
  if (variable("STARTSET_LAUNCHER").empty())
    return "no Windows build to run: STARTSET_LAUNCHER names its launch_raw.exe "
           "(scripts/test-windows.sh sets it)";
  return std::nullopt;
}

std::optional<std::string> whyNoUnprivilegedRuns() {
  // Only root needs a change of user, so any other user passes without the prefix or "nobody".
  if (!runsAsRoot()) return std::nullopt;
  if (variable("STARTSET_UNPRIVILEGED_WINEPREFIX").empty())
    return "Wine run by root writes read-only files regardless, and "
           "STARTSET_UNPRIVILEGED_WINEPREFIX names no Wine prefix owned by \"nobody\" "
           "to run it as that user (scripts/test-windows.sh makes one)";
  if (getpwnam("nobody") == nullptr) return "no user \"nobody\" to run Wine as";
  return std::nullopt;
}

void giveToUnprivilegedUser(const std::string& path) {
  if (!runsAsRoot()) return;
  const struct passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
    throw std::runtime_error("cannot give " + path + " to nobody");
}

std::string windowsPath(const std::string& path) {
  // The path is made absolute and its dots resolved by text alone, without following links:
  // /tmp/a/../b.phd becomes Z:\tmp\b.phd.
  std::string name = "Z:" + std::filesystem::absolute(path).lexically_normal().string();
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

ToolRun runRawCommandLine(const std::string& line, const RawRunOptions& options) {
  if (whyNoRawCommandLines()) throw std::runtime_error(*whyNoRawCommandLines());
  std::vector<std::string> command = {variable("STARTSET_LAUNCHER")};
  // The options go before the two closing arguments, the tool's path and its command line. The
  // sharing letters are passed plain, the texts in hexadecimal.
  if (!options.heldFile.empty())
    command.insert(command.end(),
                   {"--hold", options.heldSharing, hex(windowsPath(options.heldFile))});
  if (!options.readOnlyFile.empty())
    command.insert(command.end(), {"--read-only", hex(windowsPath(options.readOnlyFile))});
  command.push_back(hex(windowsPath(toolBinary())));
  command.push_back(hex(line));

  RunOptions run;
  run.folder = options.folder;
  // For a harness that is not root the flag changes nothing: the run keeps the current user and
  // Wine prefix.
  if (options.unprivileged && runsAsRoot()) {
    if (whyNoUnprivilegedRuns()) throw std::runtime_error(*whyNoUnprivilegedRuns());
    run.unprivileged = true;
    run.environment = {"WINEPREFIX=" + variable("STARTSET_UNPRIVILEGED_WINEPREFIX")};
  }
  return runWithRunner(command, run);
}

}  // namespace startset::testing
