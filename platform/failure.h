// The failures that no caller handles: each is raised where it is detected and
// leaves every operation in progress, up to the run's last-resort report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/compiler.h"

namespace startset {

// A failure carries its kind, where it was raised and the data that tell what
// failed; the texts users see are made from these by the tool.
class Failure {
 public:
  virtual ~Failure() = default;
  const char* kind() const { return kind_; }
  // The code address at which the failure was raised.
  std::uintptr_t location() const { return location_; }
  // A line that the report prints after itself, such as a hint of what to
  // do; empty for none.
  const std::string& note() const { return note_; }
  void setNote(std::string note) { note_ = std::move(note); }

 protected:
  Failure(const char* kind, std::uintptr_t location) : kind_(kind), location_(location) {}

 private:
  const char* kind_;
  std::uintptr_t location_;
  std::string note_;
};

// A command-line number that does not convert; `text` is the whole argument.
class EConvertError : public Failure {
 public:
  EConvertError(std::string text, std::uintptr_t location)
      : Failure("EConvertError", location), text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A file or console operation that failed; `code` is the I/O code.
class EInOutError : public Failure {
 public:
  EInOutError(int code, std::uintptr_t location) : Failure("EInOutError", location), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// A heap request that cannot be met. Raising it needs no heap.
class EOutOfMemory : public Failure {
 public:
  explicit EOutOfMemory(std::uintptr_t location) : Failure("EOutOfMemory", location) {}
};

// I/O codes of our own; every other code is a system's error number.
enum IoCode : int {
  kIoFileNotFound = 2,
  kIoPathNotFound = 3,
  kIoTooManyOpenFiles = 4,
  kIoAccessDenied = 5,
  kIoReadBeyondEnd = 100,
  kIoDiskFull = 101,
  kIoNotOpen = 103,
  kIoUnknownOutput = 105,
  kIoInvalidNumber = 106,  // never stored by this tool
};

// The I/O code stored for a system error number that has no code above: the
// number itself, unless it equals one of the codes above (whose messages it
// must not take); then the number plus kMovedSystemError. Every system's
// error numbers stay below that, so each code names one system error.
constexpr int kMovedSystemError = 100000;
int ioCodeForSystemError(int number);

// The pending I/O code of this thread: 0 while no failure is pending. A failed
// operation stores its code here; a successful one leaves it alone.
extern thread_local int ioResult;

// Raises EInOutError when an I/O code is pending (and clears it). Called right
// after every file operation and every console line; the failure's location is
// the point just after the call.
STARTSET_NOINLINE void checkIo();

// Returns a block of `bytes` bytes from the heap, or null for 0 bytes. Raises
// EOutOfMemory, located just after the call, when the heap cannot supply it.
STARTSET_NOINLINE void* requestBlock(std::size_t bytes);

}  // namespace startset
