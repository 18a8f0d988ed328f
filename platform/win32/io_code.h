#pragma once

namespace startset {

// The I/O code stored for a failed Windows call with this GetLastError() value.
int ioCodeForError(unsigned long error);

}  // namespace startset
