/*
 * Groups errno values under the tool's I/O codes; any other goes through ioCodeForSystemError, so
 * EIO, 5 on Linux, becomes 100005 instead of reading as access denied.
 */
#include "platform/posix/io_code.h"

#include <cerrno>

#include "platform/failure.h"

namespace startset {

int ioCodeForErrno(int error) {
  switch (error) {
    case ENOENT:
      return kIoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kIoPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return kIoAccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return kIoDiskFull;
    default:
      return ioCodeForSystemError(error);
  }
}

}  // namespace startset
