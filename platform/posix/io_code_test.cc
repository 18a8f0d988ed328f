#include "platform/posix/io_code.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>

#include "cli/messages.h"
#include "platform/failure.h"

namespace startset {
namespace {

// Every number the system may give as an errno: Linux keeps them below 4096.
constexpr int kHighestErrno = 4095;

TEST(IoCodeForErrno, OnlyTheListedErrorsTakeTheToolsOwnCodes) {
  std::map<int, int> listed = {
      {ENOENT, kIoFileNotFound},     {ENOTDIR, kIoPathNotFound},    {ENAMETOOLONG, kIoPathNotFound},
      {EMFILE, kIoTooManyOpenFiles}, {ENFILE, kIoTooManyOpenFiles}, {EACCES, kIoAccessDenied},
      {EPERM, kIoAccessDenied},      {EROFS, kIoAccessDenied},      {ENOSPC, kIoDiskFull},
      {EDQUOT, kIoDiskFull},         {EFBIG, kIoDiskFull}};
  const std::set<int> ownCodes = {kIoFileNotFound, kIoPathNotFound,  kIoTooManyOpenFiles,
                                  kIoAccessDenied, kIoReadBeyondEnd, kIoDiskFull,
                                  kIoNotOpen,      kIoUnknownOutput, kIoInvalidNumber};
  std::map<int, int> errnoOfCode;
  for (int error = 1; error <= kHighestErrno; ++error) {
    const int code = ioCodeForErrno(error);
    if (const auto entry = listed.find(error); entry != listed.end()) {
      EXPECT_EQ(code, entry->second) << error;
      continue;
    }
    // Any other error shows its own number, or that number moved above every
    // error number when it is one of the tool's codes: never another
    // failure's message, and never the code of another error.
    EXPECT_EQ(ownCodes.count(code), 0u) << error;
    EXPECT_EQ(code, ownCodes.count(error) ? kMovedSystemError + error : error) << error;
    EXPECT_EQ(messages::ioMessage(code), "I/O error " + std::to_string(code)) << error;
    EXPECT_TRUE(errnoOfCode.emplace(code, error).second) << error;
  }
  // The errors that once took another failure's message.
  EXPECT_EQ(messages::ioMessage(ioCodeForErrno(EIO)), "I/O error 100005");
  EXPECT_EQ(messages::ioMessage(ioCodeForErrno(EINTR)), "I/O error 100004");
  EXPECT_EQ(messages::ioMessage(ioCodeForErrno(ESRCH)), "I/O error 100003");
  EXPECT_EQ(messages::ioMessage(ioCodeForErrno(ENETDOWN)), "I/O error 100100");
}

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
      // Every other number is kept as the system gives it, unless it is one
      // of the tool's own codes.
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
