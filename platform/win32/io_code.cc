#include "platform/win32/io_code.h"

#include <windows.h>

#include "platform/failure.h"

namespace startset {

int ioCodeForError(unsigned long error) {
  switch (error) {
    // Windows' own numbers for these are already the codes with their messages.
    case ERROR_FILE_NOT_FOUND:
      return kIoFileNotFound;
    case ERROR_PATH_NOT_FOUND:
      return kIoPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kIoTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
      return kIoAccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return kIoDiskFull;
    // A failed call must never store 0, which means that nothing failed.
    case ERROR_SUCCESS:
      return ERROR_GEN_FAILURE;
    default:
      return ioCodeForSystemError(static_cast<int>(error));
  }
}

}  // namespace startset
