#include "platform/win32/io_code.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tool/messages.h"

namespace startset {
namespace {

TEST(IoCodeForError, KeepsWindowsNumbersExceptForAFullDisk) {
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

TEST(IoCodeForError, AFailureWithoutANumberStillStoresOne) {
  EXPECT_NE(ioCodeForError(ERROR_SUCCESS), 0);
}

}  // namespace
}  // namespace startset
