/*
 * Turns a failure into one fixed-size text and writes it, then any note, then the lines the
 * console still holds. Write failures are ignored along the way, so the run still ends with
 * kFailed.
 */
#include "cli/report.h"

#include <cstdio>
#include <string_view>

#include "cli/messages.h"
#include "platform/process.h"

namespace startset {

std::size_t formatReport(const Failure& failure, const char* module, std::uintptr_t base,
                         char (&text)[1024]) {
  const std::string message = messages::failureMessage(failure);
  const char* period = !message.empty() && message.back() != '.' ? "." : "";
  // Only the low 32 bits of the difference are kept, to fill eight digits.
  const auto offset = static_cast<unsigned>(static_cast<std::uint32_t>(failure.location() - base));
  // The message is data: it goes in through %s, never as the format.
  const int length = std::snprintf(text, sizeof text, "Exception %s in module %s at %08X.\n%s%s",
                                   failure.kind(), module, offset, message.c_str(), period);
  if (length < 0) return 0;
  // snprintf returns the uncut length: for 2,100 characters this gives 1,023, what the buffer
  // holds before its terminator.
  return static_cast<std::size_t>(length) < sizeof text ? static_cast<std::size_t>(length)
                                                        : sizeof text - 1;
}

ExitStatus reportFailure(const Failure& failure, Console& console) {
  char text[1024];
  const std::size_t length = formatReport(failure, executableName(), imageBase(), text);
  console.lineIgnoringFailure(std::string_view(text, length));
  if (!failure.note().empty()) console.lineIgnoringFailure(failure.note());
  console.sendHeldLinesIgnoringFailure();
  return ExitStatus::kFailed;
}

}  // namespace startset
