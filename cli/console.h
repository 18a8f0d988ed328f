// Console lines for the user, each ended by CR LF on every system. Runs write
// through the Console interface; StandardOutputConsole is the real one, and
// tests use one that keeps the bytes in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace startset {

class Console {
 public:
  virtual ~Console() = default;

  // Writes `text` and CR LF, then tests the write: a failure raises
  // EInOutError. A console may hold lines back until sendHeldLines().
  virtual void line(std::string_view text) = 0;

  // Writes `text` as it is, with no line end added, and tests the write as
  // for a line: for output whose line ends are fixed otherwise, such as JSON.
  virtual void text(std::string_view text) = 0;

  // Writes `text` and CR LF and never raises: for the run-ending report,
  // which is not reported again when it cannot be written.
  virtual void lineIgnoringFailure(std::string_view text) = 0;

  // Sends every line held back and tests the write, as for a line: at the
  // end of a run, the last lines go out only here.
  virtual void sendHeldLines() = 0;

  // Sends every line held back; a failure here is not reported.
  virtual void sendHeldLinesIgnoringFailure() = 0;
};

// Lines kept in memory instead of being sent: for output that must be
// rewritten before it reaches the user, such as a refusal given as JSON.
class LineCollector : public Console {
 public:
  std::string collected;  // every line and text, lines ended by LF

  void line(std::string_view text) override { lineIgnoringFailure(text); }
  void text(std::string_view text) override { collected.append(text); }
  void lineIgnoringFailure(std::string_view text) override {
    collected.append(text);
    collected.push_back('\n');
  }
  void sendHeldLines() override {}
  void sendHeldLinesIgnoringFailure() override {}
};

// Standard output. On a terminal each line goes out at once; otherwise lines
// are gathered in a buffer of kBufferSize bytes that goes out whenever it
// fills.
class StandardOutputConsole : public Console {
 public:
  static constexpr std::size_t kBufferSize = 128;

  void line(std::string_view text) override;
  void text(std::string_view text) override;
  void lineIgnoringFailure(std::string_view text) override;
  void sendHeldLines() override;
  void sendHeldLinesIgnoringFailure() override;

 private:
  void put(std::string_view text);
  void open();
  void writeOut();

  bool opened_ = false;
  bool terminal_ = false;
  std::size_t used_ = 0;
  char buffer_[kBufferSize];
};

}  // namespace startset
