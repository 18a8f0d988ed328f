#include "platform/win32/io_code.h"

#include <windows.h>

#include "platform/failure.h"

namespace startset {

int ioCodeForError(unsigned long error) {
  // Windows' own numbers for file not found (2), path not found (3), too many
  // open files (4) and access denied (5) are already the codes that carry
  // those messages; every other number is kept as it is, except these.
  switch (error) {
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return kIoDiskFull;
    // A failed call must never store 0, which means that nothing failed.
    case ERROR_SUCCESS: return ERROR_GEN_FAILURE;
    default: return static_cast<int>(error);
  }
}

}  // namespace startset
