// Console lines on standard output, each ended by CR LF on every system.
#pragma once

#include <cstddef>
#include <string_view>

namespace startset {

class Console {
 public:
  // The bytes gathered before they go out together when not on a terminal.
  static constexpr std::size_t kBufferBytes = 128;

  // Writes `text` and CR LF, then tests the write: a failure raises
  // EInOutError. On a terminal the line goes out at once; otherwise lines are
  // gathered in a small buffer that goes out whenever it fills.
  void line(std::string_view text);

  // Writes `text` and CR LF without raising: used for the run-ending report,
  // which is never reported again when it cannot be written.
  void lastLine(std::string_view text);

  // Writes out whatever the buffer holds and tests the write, as for a line:
  // at the end of a run, the last lines go out only here.
  void flush();

  // Writes out whatever the buffer holds; a failure here is not reported.
  void finish();

 private:
  void put(std::string_view text);
  void open();
  void writeOut();

  bool opened_ = false;
  bool terminal_ = false;
  std::size_t used_ = 0;
  char buffer_[kBufferBytes];
};

}  // namespace startset
