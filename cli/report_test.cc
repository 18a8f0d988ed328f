/*
 * Compares whole report texts with expected strings, for several failure kinds, load addresses and
 * message endings, and checks the cut of an overlong report.
 */
#include "cli/report.h"

#include <gtest/gtest.h>

#include <string>

namespace startset {
namespace {

// The string is built from the returned length, so a wrong length fails the comparison even when
// the buffer is right.
std::string report(const Failure& failure, std::uintptr_t base) {
  char text[1024];
  const std::size_t length = formatReport(failure, "startset", base, text);
  return std::string(text, length);
}

TEST(FormatReport, GivesKindModuleOffsetAndMessageWithAPeriod) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {report(EInOutError(100, 0x401A2B), 0x400000),
       "Exception EInOutError in module startset at 00001A2B.\nRead beyond end of file."},
      {report(EInOutError(32, 0x10), 0x0),
       "Exception EInOutError in module startset at 00000010.\nI/O error 32."},
      {report(EOutOfMemory(0x55500000ABCDEFull), 0x55500000000000ull),
       "Exception EOutOfMemory in module startset at 00ABCDEF.\nOut of memory."},
      {report(EConvertError("%s 100% %n", 0x2000), 0x1000),
       "Exception EConvertError in module startset at 00001000.\n'%s 100% %n' is not a valid "
       "integer value."},
      {report(EConvertError("ends.", 0x2000), 0x1000),
       "Exception EConvertError in module startset at 00001000.\n'ends.' is not a valid integer "
       "value."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(FormatReport, CutsALongReportAfter1023Characters) {
  const std::string text = report(EConvertError(std::string(2000, 'z'), 0), 0);
  // The first line with its newline takes 56 characters and the opening quote one, which leaves
  // 966 of the 2,000 z's; the closing quote and the rest of the message are cut.
  ASSERT_EQ(text.size(), 1023u);
  EXPECT_EQ(text.substr(0, 58), "Exception EConvertError in module startset at 00000000.\n'z");
  EXPECT_EQ(text.back(), 'z');
}

}  // namespace
}  // namespace startset
