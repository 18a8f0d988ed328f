// A console held in memory, for runs of the tool inside a test.
#pragma once

#include <string>
#include <string_view>

#include "cli/console.h"

namespace startset::testing {

class MemoryConsole : public Console {
 public:
  std::string sent;  // the bytes that reached the user, CR LF included
  std::string held;  // lines written but not yet sent

  void line(std::string_view text) override { lineIgnoringFailure(text); }
  void text(std::string_view text) override { held.append(text); }
  void lineIgnoringFailure(std::string_view text) override {
    held.append(text);
    held.append("\r\n");
  }
  void sendHeldLines() override { sendHeldLinesIgnoringFailure(); }
  void sendHeldLinesIgnoringFailure() override {
    sent += held;
    held.clear();
  }
};

}  // namespace startset::testing
