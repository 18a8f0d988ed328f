// Starts a program as Explorer does when a file is dropped onto it: the
// file's path its one argument, in a console of its own. Once the program
// asks for a key (or after 60 seconds, or when it has ended) presses Enter in
// that console, then prints what the console shows, as UTF-8 lines, and ends
// with the program's exit code.
//
//   drop_onto PROGRAM FILE
//
// Failures of the launcher itself end with a line on standard error and exit
// code 125; a program that does not end within 30 seconds of the key, 124.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kLauncherFailed = 125;
constexpr int kProgramHung = 124;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "drop_onto: %s (error %lu)\n", what,
               static_cast<unsigned long>(GetLastError()));
  std::exit(kLauncherFailed);
}

// Everything the console's screen buffer holds, one line a row, trailing
// blanks and empty rows at the end left out.
std::wstring screenText() {
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (screen == INVALID_HANDLE_VALUE) return {};
  CONSOLE_SCREEN_BUFFER_INFO info{};
  std::wstring text;
  if (GetConsoleScreenBufferInfo(screen, &info)) {
    const SHORT width = info.dwSize.X;
    std::wstring row(static_cast<std::size_t>(width), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
      DWORD read = 0;
      if (!ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(width), COORD{0, y},
                                       &read))
        break;
      std::wstring line = row.substr(0, read);
      while (!line.empty() && line.back() == L' ') line.pop_back();
      text += line + L"\n";
    }
  }
  CloseHandle(screen);
  while (text.size() >= 2 && text.ends_with(L"\n\n")) text.pop_back();
  return text;
}

void pressEnter() {
  const HANDLE keys =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (keys == INVALID_HANDLE_VALUE) fail("opening the console's input");
  INPUT_RECORD press[2]{};
  for (int i = 0; i < 2; ++i) {
    press[i].EventType = KEY_EVENT;
    press[i].Event.KeyEvent.bKeyDown = i == 0;
    press[i].Event.KeyEvent.wRepeatCount = 1;
    press[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    press[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  if (!WriteConsoleInputW(keys, press, 2, &written)) fail("pressing a key");
  CloseHandle(keys);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: drop_onto PROGRAM FILE\n");
    return kLauncherFailed;
  }
  // Kept before this process takes the program's console.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  std::wstring line = L"\"" + std::wstring(argv[1]) + L"\" \"" + argv[2] + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                      nullptr, &startup, &process))
    fail("starting the program");
  FreeConsole();
  bool attached = false;
  bool asked = false;
  for (int waited = 0; waited < 600 && !asked; ++waited) {
    if (!attached) attached = AttachConsole(process.dwProcessId) != 0;
    if (attached) asked = screenText().find(L"Press any key") != std::wstring::npos;
    if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) break;
  }
  if (!attached) attached = AttachConsole(process.dwProcessId) != 0;
  std::wstring shown = attached ? screenText() : L"";
  if (attached) pressEnter();
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, kProgramHung);
    return kProgramHung;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  std::string utf8(shown.size() * 3, '\0');
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, shown.data(), static_cast<int>(shown.size()), utf8.data(),
                          static_cast<int>(utf8.size()), nullptr, nullptr);
  utf8.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
  DWORD put = 0;
  WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &put, nullptr);
  return static_cast<int>(code);
}
