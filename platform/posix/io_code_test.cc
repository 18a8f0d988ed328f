#include "platform/posix/io_code.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/failure.h"
#include "tool/messages.h"

namespace startset {
namespace {

TEST(IoCodeForErrno, GivesTheCodesWhoseMessagesUsersKnow) {
  const struct {
    int error;
    int code;
    const char* message;
  } cases[] = {
      {ENOENT, 2, "File not found"},
      {ENOTDIR, 3, "Invalid filename"},
      {ENAMETOOLONG, 3, "Invalid filename"},
      {EMFILE, 4, "Too many open files"},
      {ENFILE, 4, "Too many open files"},
      {EACCES, 5, "File access denied"},
      {EPERM, 5, "File access denied"},
      {EROFS, 5, "File access denied"},
      {ENOSPC, 101, "Disk full"},
      {EDQUOT, 101, "Disk full"},
      {EFBIG, 101, "Disk full"},
      // Every other number is kept as the system gives it.
      {EISDIR, EISDIR, "I/O error 21"},
      {EEXIST, EEXIST, "I/O error 17"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(ioCodeForErrno(entry.error), entry.code) << entry.error;
    EXPECT_EQ(messages::ioMessage(ioCodeForErrno(entry.error)), entry.message) << entry.error;
  }
}

}  // namespace
}  // namespace startset
