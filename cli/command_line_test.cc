/*
 * Pins down which number texts convert and to what, and how a command line falls into words. The
 * number tests run tables of accepted and refused texts through convertNumber, and check a refusal
 * by its kind, its text, its message and the location it carries. The splitting tests run similar
 * tables through splitCommandLine, one for each way of treating empty arguments, so a change to
 * the quoting loop has to satisfy both. Failed table rows print their input, which tells the cases
 * apart.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "cli/messages.h"
#include "platform/failure.h"

namespace startset {
namespace {

// The edges matter most here: both ends of the 32-bit range, leading zeros beyond the usual digit
// count, and hexadecimal patterns with the top bit set, which come out negative, as 0x80000000
// does.
TEST(ConvertNumber, AcceptsDecimalAndHexadecimalForms) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"4", 4},
      {"+7", 7},
      {"007", 7},
      {"-5", -5},
      {"0", 0},
      {"-0", 0},
      {"   12", 12},
      {" 5", 5},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"00000000000000000000042", 42},
      {"$1F", 31},
      {"x1F", 31},
      {"X1f", 31},
      {"0x1f", 31},
      {"0X1F", 31},
      {"$FFFFFFFF", -1},
      {"0x80000000", INT32_MIN},
      {"$000000000001", 1},
      {"  $a", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(convertNumber(c.text), c.value) << c.text;
}

// The refused texts include values one past either end of the range, a sign before or after a
// hexadecimal prefix, prefixes and signs with no digits, and a tab or a trailing space, since only
// leading spaces are skipped. The text with percent signs must come back unchanged in the message.
TEST(ConvertNumber, RefusesEverythingElseWithTheWholeTextInTheMessage) {
  const char* cases[] = {
      "",       "   ",         "abc", "2147483648", "-2147483649", "99999999999999999999",
      "-$1F",   "+0x1F",       "- 5", "5 ",         "$",           "x",
      "0x",     "+",           "-",   "$100000000", "0x1G",        "1.5",
      "\t5",    "5\t",         "1e3", "0b101",      "$-1",         "12a",
      "%s%n%x", "room number",
  };
  for (const char* text : cases) {
    try {
      convertNumber(text);
      // Reached only when convertNumber returns; without it an accepted text would pass unnoticed.
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& failure) {
      EXPECT_STREQ(failure.kind(), "EConvertError");
      EXPECT_EQ(failure.text(), text);
      EXPECT_EQ(messages::failureMessage(failure),
                "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(ConvertNumber, RaisesFromOnePlaceForEveryArgument) {
  // Zero means that no location has been recorded yet, so the last check also shows that a failure
  // was caught.
  std::uintptr_t first = 0;
  for (const char* text : {"a", "bb", "-"}) {
    try {
      convertNumber(text);
    } catch (const EConvertError& failure) {
      if (first == 0) first = failure.location();
      EXPECT_EQ(failure.location(), first) << text;
    }
  }
  EXPECT_NE(first, 0u);
}

// The line with three quotes gives one empty word even with kDrop: the first two are skipped as a
// pair, and the third opens a stretch that runs to the end. The literal with \x01 and \x1f is
// written in pieces because a and b are hexadecimal digits and would otherwise be read as part of
// the escapes.
TEST(SplitCommandLine, FollowsTheQuotingRules) {
  using Words = std::vector<std::string>;
  const struct {
    const char* line;
    Words words;
  } cases[] = {
      {"startset", {}},
      {"startset a.phd 4 3 5", {"a.phd", "4", "3", "5"}},
      {"startset   a.phd\t4\r\n3  5  ", {"a.phd", "4", "3", "5"}},
      {"\"C:\\Program Files\\startset.exe\" a.phd", {"a.phd"}},
      {"startset \"my levels\\level 2.phd\" 4", {"my levels\\level 2.phd", "4"}},
      {"startset a\"b c\"d", {"ab cd"}},
      {"startset a.phd \"\" 4 3 5", {"a.phd", "4", "3", "5"}},
      {"startset \"\"   \"\" a", {"a"}},
      {"startset \"\"x", {"x"}},
      {"startset x\"\"y", {"xy"}},
      {"startset \" 5\"", {" 5"}},
      {"startset \"unterminated stretch", {"unterminated stretch"}},
      {"startset \"\"\"", {""}},
      {"startset \x01"
       "a\x1f"
       "b",
       {"a", "b"}},
      {"startset caf\xc3\xa9 \xe3\x83\xac", {"caf\xc3\xa9", "\xe3\x83\xac"}},
      {"startset a\"\"", {"a"}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(splitCommandLine(c.line, EmptyArguments::kDrop), c.words) << c.line;
}

// startset-rooms keeps an empty argument, so that `--svg ""` is refused, not
// taken to mean the next word: only words of nothing but quotes differ.
TEST(SplitCommandLine, KeepsWordsOfNothingButQuotesWhenAsked) {
  using Words = std::vector<std::string>;
  // Four quotes in a row form a single empty word here, as touching stretches join; with kDrop
  // they would be skipped as two pairs and leave nothing.
  const struct {
    const char* line;
    Words kept;
  } cases[] = {
      {"startset a.phd \"\" 4", {"a.phd", "", "4"}},
      {"startset \"\"   \"\" a", {"", "", "a"}},
      {"startset a.phd --svg \"\"", {"a.phd", "--svg", ""}},
      {"startset \"\"\"\"", {""}},
      {"startset \"\"x", {"x"}},
      {"startset x\"\"y", {"xy"}},
      {"startset a\"\"", {"a"}},
      {"startset \"my level.phd\" 4", {"my level.phd", "4"}},
      {"\"\" a", {"a"}},  // the program's own name, however empty, is not an argument
  };
  for (const auto& c : cases)
    EXPECT_EQ(splitCommandLine(c.line, EmptyArguments::kKeep), c.kept) << c.line;
}

// The count is that of the array, since the program's name is not among these arguments.
TEST(DropEmptyArguments, DropsEmptyArgumentsSoTheRestMoveUp) {
  const char* arguments[] = {"a.phd", "", "4", "3", "", "5"};
  EXPECT_EQ(dropEmptyArguments(6, arguments), (std::vector<std::string>{"a.phd", "4", "3", "5"}));
}

}  // namespace
}  // namespace startset
