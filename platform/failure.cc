#include "platform/failure.h"

#include <cstdlib>

namespace startset {

thread_local int ioResult = 0;

EConvertError::EConvertError(const std::string& text, std::uintptr_t location)
    : Failure("EConvertError", "'" + text + "' is not a valid integer value",
              location) {}

EInOutError::EInOutError(int code, std::uintptr_t location)
    : Failure("EInOutError", ioMessage(code), location), code_(code) {}

std::string ioMessage(int code) {
  switch (code) {
    case kIoFileNotFound: return "File not found";
    case kIoPathNotFound: return "Invalid filename";
    case kIoTooManyOpenFiles: return "Too many open files";
    case kIoAccessDenied: return "File access denied";
    case kIoReadBeyondEnd: return "Read beyond end of file";
    case kIoDiskFull: return "Disk full";
    case kIoInvalidNumber: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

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
    case kIoInvalidNumber: return kMovedSystemError + number;
    default: return number;
  }
}

void checkIo() {
  if (ioResult == 0) return;
  const int code = ioResult;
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
