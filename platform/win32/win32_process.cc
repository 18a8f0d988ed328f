// The process on Windows.
#include <windows.h>

#include <cstdlib>

#include "platform/failure.h"
#include "platform/process.h"
#include "platform/standard_output.h"
#include "platform/win32/io_code.h"
#include "platform/win32/utf16.h"

namespace startset {
namespace {

// Filled once at start-up, so that the run-ending report needs no heap.
char programName[256] = "startset.exe";

void findExecutableName() {
  wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
  if (length == 0 || length >= sizeof path / sizeof path[0]) return;
  DWORD start = length;
  while (start > 0 && path[start - 1] != L'\\' && path[start - 1] != L'/') --start;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, path + start, static_cast<int>(length - start),
                                        programName, sizeof programName - 1, nullptr, nullptr);
  if (bytes > 0) programName[bytes] = '\0';
}

// Console lines are UTF-8, as names are inside the program. A console shows
// them as such only in code page 65001, so the console's own page is set for
// the run and given back at its end, even when Ctrl+C ends it.
UINT savedOutputPage = 0;

void restoreConsolePage() {
  if (savedOutputPage != 0) SetConsoleOutputCP(savedOutputPage);
}

void restoreConsolePageAtExit() { restoreConsolePage(); }

BOOL WINAPI restoreConsolePageOnInterrupt(DWORD) {
  restoreConsolePage();
  return FALSE;  // the next handler, finally the default one, goes on
}

void useUtf8Console() {
  if (standardOutputKind() != OutputKind::kTerminal) return;
  const UINT page = GetConsoleOutputCP();
  if (page == 0 || page == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  savedOutputPage = page;
  std::atexit(restoreConsolePageAtExit);
  SetConsoleCtrlHandler(restoreConsolePageOnInterrupt, TRUE);
}

}  // namespace

void prepareProcess() {
  // A missing disk or a crash must end in the run's own report or status,
  // never in a dialog box that waits for someone to click it.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  findExecutableName();
  useUtf8Console();
}

std::optional<std::string> rawCommandLine() {
  const wchar_t* line = GetCommandLineW();
  if (line == nullptr) return std::string();
  return toUtf8(line);
}

const char* executableName() { return programName; }

std::uintptr_t imageBase() { return reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)); }

OutputKind standardOutputKind() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == INVALID_HANDLE_VALUE || output == nullptr) return OutputKind::kUnknown;
  SetLastError(NO_ERROR);
  const DWORD type = GetFileType(output);
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return OutputKind::kUnknown;
  // The NUL device is a character device too, but not a console.
  DWORD mode = 0;
  if (type == FILE_TYPE_CHAR && GetConsoleMode(output, &mode)) return OutputKind::kTerminal;
  return OutputKind::kOther;
}

bool standardErrorIsTerminal() {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  return error != INVALID_HANDLE_VALUE && error != nullptr &&
         GetFileType(error) == FILE_TYPE_CHAR && GetConsoleMode(error, &mode);
}

void writeStandardErrorIgnoringFailure(std::string_view text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == INVALID_HANDLE_VALUE || error == nullptr) return;
  while (!text.empty()) {
    const DWORD part = static_cast<DWORD>(text.size() < 16384 ? text.size() : 16384);
    DWORD wrote = 0;
    if (!WriteFile(error, text.data(), part, &wrote, nullptr) || wrote == 0) return;
    text.remove_prefix(wrote);
  }
}

bool writeSomeStandardOutput(const char* data, std::size_t size, std::size_t& put) {
  // Old consoles refuse very large writes; lines are far smaller than this.
  const DWORD part = static_cast<DWORD>(size < 16384 ? size : 16384);
  DWORD wrote = 0;
  if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), data, part, &wrote, nullptr)) {
    ioResult = ioCodeForError(GetLastError());
    return false;
  }
  put = wrote;
  return true;
}

Shell nativeShell() { return Shell::kCmd; }

}  // namespace startset
