#pragma once

namespace startset {

// The I/O code stored for a failed system call with this errno.
int ioCodeForErrno(int error);

}  // namespace startset
