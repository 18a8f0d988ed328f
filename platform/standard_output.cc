// Writing a whole text to standard output, a part at a time.
#include "platform/standard_output.h"

#include "platform/failure.h"
#include "platform/process.h"

namespace startset {

void writeStandardOutput(const char* data, std::size_t size) {
  while (size > 0) {
    std::size_t put = 0;
    if (!writeSomeStandardOutput(data, size, put)) return;
    // An output that takes nothing more is full.
    if (put == 0) {
      ioResult = kIoDiskFull;
      return;
    }
    data += put;
    size -= put;
  }
}

}  // namespace startset
