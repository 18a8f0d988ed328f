/*
 * Checks how Windows error numbers turn into the I/O codes that the program stores, and which
 * message each code shows. One test compares a short table of errors with codes and messages
 * written out in full. Another sweeps every 16-bit number against a model built from the named
 * constants, and the last looks at error 0 alone. The tests share no state, so they can run in any
 * order.
 */
#include "platform/win32/io_code.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "cli/messages.h"
#include "platform/failure.h"

namespace startset {
namespace {

TEST(IoCodeForError, KeepsWindowsNumbersExceptForAFullDisk) {
  // The codes are plain numbers here, not the named constants, so a changed constant fails this
  // test; the sweep below would simply follow the change.
  const struct {
    unsigned long error;
    int code;
    const char* message;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, 2, "File not found"},
      {ERROR_PATH_NOT_FOUND, 3, "Invalid filename"},
      {ERROR_TOO_MANY_OPEN_FILES, 4, "Too many open files"},
      {ERROR_ACCESS_DENIED, 5, "File access denied"},
      {ERROR_SHARING_VIOLATION, 32, "I/O error 32"},
      {ERROR_LOCK_VIOLATION, 33, "I/O error 33"},
      {ERROR_HANDLE_DISK_FULL, 101, "Disk full"},
      {ERROR_DISK_FULL, 101, "Disk full"},
      {ERROR_INVALID_NAME, 123, "I/O error 123"},
      {ERROR_NO_DATA, 232, "I/O error 232"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(ioCodeForError(entry.error), entry.code) << entry.error;
    EXPECT_EQ(messages::ioMessage(ioCodeForError(entry.error)), entry.message) << entry.error;
  }
}

// Every number Windows may give (system error codes are 16-bit): one that is
// not listed shows its own number, or that number moved above every error
// number when it is one of the tool's own codes, never another failure's
// message.
TEST(IoCodeForError, NoUnlistedErrorTakesAnotherFailuresMessage) {
  const std::set<int> ownCodes = {kIoFileNotFound, kIoPathNotFound,  kIoTooManyOpenFiles,
                                  kIoAccessDenied, kIoReadBeyondEnd, kIoDiskFull,
                                  kIoNotOpen,      kIoUnknownOutput, kIoInvalidNumber};
  const std::map<unsigned long, int> listed = {
      {ERROR_SUCCESS, ERROR_GEN_FAILURE},      {ERROR_FILE_NOT_FOUND, kIoFileNotFound},
      {ERROR_PATH_NOT_FOUND, kIoPathNotFound}, {ERROR_TOO_MANY_OPEN_FILES, kIoTooManyOpenFiles},
      {ERROR_ACCESS_DENIED, kIoAccessDenied},  {ERROR_HANDLE_DISK_FULL, kIoDiskFull},
      {ERROR_DISK_FULL, kIoDiskFull}};
  std::set<int> codes;
  for (unsigned long error = 0; error <= 0xFFFF; ++error) {
    const int code = ioCodeForError(error);
    // Listed errors stay out of `codes`, since they may share a code: both disk-full errors give
    // kIoDiskFull, and ERROR_SUCCESS gives the same code as ERROR_GEN_FAILURE.
    if (const auto entry = listed.find(error); entry != listed.end()) {
      EXPECT_EQ(code, entry->second) << error;
      continue;
    }
    const int number = static_cast<int>(error);
    EXPECT_EQ(ownCodes.count(code), 0u) << error;
    // Error 32 is no own code and stays 32. Error 100 is one, so it moves to 100100, beyond the
    // largest number swept, 65535.
    EXPECT_EQ(code, ownCodes.count(number) ? kMovedSystemError + number : number) << error;
    EXPECT_EQ(messages::ioMessage(code), "I/O error " + std::to_string(code)) << error;
    // insert() reports false for a code already present, which would mean that two unlisted errors
    // look alike.
    EXPECT_TRUE(codes.insert(code).second) << error;
  }
  EXPECT_EQ(messages::ioMessage(ioCodeForError(ERROR_TOO_MANY_SEMAPHORES)), "I/O error 100100");
}

TEST(IoCodeForError, AFailureWithoutANumberStillStoresOne) {
  EXPECT_NE(ioCodeForError(ERROR_SUCCESS), 0);
}

}  // namespace
}  // namespace startset
