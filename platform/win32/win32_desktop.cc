// The desktop on Windows: a level dropped onto the program in Explorer starts
// it in a console of its own, and the shell opens a page in the browser the
// user chose.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/desktop.h"
#include "platform/win32/utf16.h"

namespace startset {

bool ownsItsConsole() {
  // Started from a console window, the program shares it with that window's
  // shell; from Explorer, it is the console's only process. A console that
  // gives no keys (input from a file or a pipe) is never waited on.
  DWORD processes[2];
  DWORD mode = 0;
  return GetConsoleProcessList(processes, 2) == 1 &&
         GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void waitForKeyPress() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || GetConsoleMode(input, &mode) == 0) return;
  FlushConsoleInputBuffer(input);  // only a key pressed from now on counts
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

std::optional<std::string> makePrivateFolder() {
  // The user's folder for temporary files lies in the user's own profile: a
  // folder made there inherits access for the user alone.
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) return std::nullopt;
  const std::wstring folder(base, length);
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring name = folder + L"startset-rooms-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(attempt);
    if (CreateDirectoryW(name.c_str(), nullptr)) return toUtf8(name);
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

char folderSeparator() { return '\\'; }

bool openWithUsersProgram(const std::string& path) {
  const std::wstring file = toUtf16(path);
  // A result above 32 means the program was started.
  const HINSTANCE started =
      ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(started) > 32;
}

}  // namespace startset
