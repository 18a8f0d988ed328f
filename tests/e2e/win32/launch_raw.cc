// Starts a program with an exact command line, the one string that Windows
// hands to GetCommandLineW, and ends with the program's exit code. Its own
// arguments are hexadecimal UTF-8, which no splitting can alter:
//
//   launch_raw [--hold SHARING FILE] [--read-only FILE] PROGRAM COMMAND_LINE
//
// --hold keeps FILE open for reading while the program runs, sharing what
// SHARING names: "-" for nothing, or letters of "rwd" for reading, writing
// and deletion. --read-only gives FILE the read-only attribute first. The
// program gets this process's standard handles. Failures of the launcher
// itself end with a line on standard error and exit code 125.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/win32/hex_text.h"

namespace {

using startset::testing::wideFromHexUtf8;

constexpr int kLauncherFailed = 125;

[[noreturn]] void fail(const char* what, DWORD error = GetLastError()) {
  std::fprintf(stderr, "launch_raw: %s (error %lu)\n", what, static_cast<unsigned long>(error));
  std::exit(kLauncherFailed);
}

std::wstring hexArgument(const char* hex) {
  std::optional<std::wstring> text = wideFromHexUtf8(hex);
  if (!text) fail("an argument is not hexadecimal UTF-8", 0);
  return *text;
}

std::optional<DWORD> sharingFrom(std::string_view letters) {
  if (letters == "-") return 0;
  DWORD share = 0;
  for (const char letter : letters) {
    if (letter == 'r')
      share |= FILE_SHARE_READ;
    else if (letter == 'w')
      share |= FILE_SHARE_WRITE;
    else if (letter == 'd')
      share |= FILE_SHARE_DELETE;
    else
      return std::nullopt;
  }
  if (share == 0) return std::nullopt;
  return share;
}

// Opened without inheritance, so only this process holds the file.
HANDLE hold(const std::wstring& file, DWORD share) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) fail("cannot open the file to hold");
  return handle;
}

void makeReadOnly(const std::wstring& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) fail("cannot read the file's attributes");
  if (!SetFileAttributesW(file.c_str(), attributes | FILE_ATTRIBUTE_READONLY))
    fail("cannot make the file read-only");
}

// The program writes where this process writes: its standard handles are
// handed down, and only they are inheritable.
void inheritStandardHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

DWORD runToEnd(const std::wstring& program, std::wstring commandLine) {
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
    inheritStandardHandle(which);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // The program is named apart from the command line, so the line reaches it
  // exactly as given, whatever its first word.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process))
    fail("cannot start the program");
  CloseHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0)
    fail("cannot wait for the program");
  DWORD code = 0;
  if (!GetExitCodeProcess(process.hProcess, &code)) fail("cannot read the program's exit code");
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<HANDLE> held;
  int next = 1;
  for (; next < argc && std::strncmp(argv[next], "--", 2) == 0; ++next) {
    const std::string_view option = argv[next];
    if (option == "--hold" && next + 2 < argc) {
      const std::optional<DWORD> share = sharingFrom(argv[next + 1]);
      if (!share) fail("the sharing of --hold is '-' or letters of \"rwd\"", 0);
      held.push_back(hold(hexArgument(argv[next + 2]), *share));
      next += 2;
    } else if (option == "--read-only" && next + 1 < argc) {
      makeReadOnly(hexArgument(argv[next + 1]));
      next += 1;
    } else {
      fail("unknown option, or one without its operands", 0);
    }
  }
  if (argc - next != 2) {
    std::fprintf(
        stderr,
        "usage: launch_raw [--hold SHARING FILE] [--read-only FILE] PROGRAM COMMAND_LINE\n");
    return kLauncherFailed;
  }
  const DWORD code = runToEnd(hexArgument(argv[next]), hexArgument(argv[next + 1]));
  for (const HANDLE handle : held) CloseHandle(handle);
  return static_cast<int>(code);
}
