/*
 * Sends console text to standard output through a small buffer. Text passes through put(), which
 * fills the buffer, and writeOut(), which hands it on and empties it; on a terminal writeOut()
 * also follows each line or text. The first output finds out what kind of output it is. Failures
 * are tested by checkIo() after the writing, so the last held lines are tested only if
 * sendHeldLines() is called.
 */
#include "cli/console.h"

#include <cstring>

#include "platform/failure.h"
#include "platform/process.h"

namespace startset {

// An unknown kind of output does not stop the run here: the code is left in ioResult for the check
// that follows the write.
void StandardOutputConsole::open() {
  opened_ = true;
  switch (standardOutputKind()) {
    case OutputKind::kTerminal:
      terminal_ = true;
      break;
    case OutputKind::kOther:
      break;
    case OutputKind::kUnknown:
      ioResult = kIoUnknownOutput;
      break;
  }
}

void StandardOutputConsole::put(std::string_view text) {
  while (!text.empty()) {
    const std::size_t room = sizeof buffer_ - used_;
    const std::size_t part = text.size() < room ? text.size() : room;
    std::memcpy(buffer_ + used_, text.data(), part);
    used_ += part;
    text.remove_prefix(part);
    // Emptying a full buffer at once means there is room on each pass, so the loop always
    // advances. From an empty buffer, 300 bytes go out as 128 and 128, and 44 stay held.
    if (used_ == sizeof buffer_) writeOut();
  }
}

void StandardOutputConsole::writeOut() {
  if (used_ > 0) writeStandardOutput(buffer_, used_);
  used_ = 0;
}

void StandardOutputConsole::line(std::string_view text) {
  lineIgnoringFailure(text);
  checkIo();
}

void StandardOutputConsole::text(std::string_view text) {
  if (!opened_) open();
  put(text);
  if (terminal_) writeOut();
  checkIo();
}

void StandardOutputConsole::lineIgnoringFailure(std::string_view text) {
  if (!opened_) open();
  put(text);
  put("\r\n");
  // No check is made here, which lets line() reuse this method and add its own.
  if (terminal_) writeOut();
}

void StandardOutputConsole::sendHeldLines() {
  writeOut();
  checkIo();
}

void StandardOutputConsole::sendHeldLinesIgnoringFailure() {
  writeOut();
  // Clears the code so that a failure of this write is not raised by a later check.
  ioResult = 0;
}

}  // namespace startset
