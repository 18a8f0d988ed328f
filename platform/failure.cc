/*
 * Turns a pending I/O code or a failed heap request into an exception, and keeps system error
 * numbers apart from the tool's own codes.
 */
#include "platform/failure.h"

#include <cstdlib>

namespace startset {

thread_local int ioResult = 0;

int ioCodeForSystemError(int number) {
  switch (number) {
    case kIoFileNotFound:
    case kIoPathNotFound:
    case kIoTooManyOpenFiles:
    case kIoAccessDenied:
    case kIoReadBeyondEnd:
    case kIoDiskFull:
    case kIoNotOpen:
    case kIoUnknownOutput:
    case kIoInvalidNumber:
      return kMovedSystemError + number;
    default:
      return number;
  }
}

void checkIo() {
  if (ioResult == 0) return;
  const int code = ioResult;
  // Cleared before the throw, or the check after the next successful operation would raise this
  // same failure again.
  ioResult = 0;
  throw EInOutError(code, STARTSET_RETURN_ADDRESS());
}

void* requestBlock(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  void* block = std::malloc(bytes);
  if (block == nullptr) throw EOutOfMemory(STARTSET_RETURN_ADDRESS());
  return block;
}

}  // namespace startset
