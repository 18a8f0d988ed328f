/*
 * Pins down the exact strings that quoting a word for sh or cmd, and showing a name to a reader,
 * must give. Most tests walk a table that pairs an input with its expected output and attach one
 * of the two to a failure message. They share no state, except that the last sets the output kind
 * which the one-argument shownName consults, and then sets it to kOther.
 */
#include "cli/shell_quote.h"

#include <gtest/gtest.h>

namespace startset {
namespace {

// Three forms are expected: bare, single-quoted, and a double-quoted printf substitution for
// control bytes and invalid UTF-8. Single quotes cannot hold a single quote, so it's.phd closes
// them, adds an escaped quote and reopens them. In the printf form a leading dash becomes \055, or
// printf could take the word for an option.
TEST(QuoteForSh, LeavesPlainWordsBareAndQuotesTheRestSoShReadsThemBack) {
  const struct {
    std::string word;
    // In the printf row for tab, quote, percent and backslash, the tab becomes \011 and the quote
    // \047, while % and the backslash are doubled because printf reads the word as its format.
    std::string quoted;
  } cases[] = {
      {"level2.phd", "level2.phd"},
      {"../Levels/GYM-2_b.PHD", "../Levels/GYM-2_b.PHD"},
      {"", "''"},
      {"my level.phd", "'my level.phd'"},
      {"$(touch x).phd", "'$(touch x).phd'"},
      {"`touch x`.phd", "'`touch x`.phd'"},
      {"a;touch y.phd", "'a;touch y.phd'"},
      {"a|b&c.phd", "'a|b&c.phd'"},
      {"it's.phd", "'it'\\''s.phd'"},
      {"''", "''\\'''\\'''"},
      {"say \"hi\".phd", "'say \"hi\".phd'"},
      {"~user.phd", "'~user.phd'"},
      {"*.phd", "'*.phd'"},
      {"été.phd", "'été.phd'"},
      {"a\x1b[31mb.phd", "\"$(printf 'a\\033[31mb.phd')\""},
      {"new\nline.phd", "\"$(printf 'new\\012line.phd')\""},
      {"tab\t'%\\.phd", "\"$(printf 'tab\\011\\047%%\\\\.phd')\""},
      {"-n\x7f.phd", "\"$(printf '\\055n\\177.phd')\""},
      {"c1\xc2\x9b.phd", "\"$(printf 'c1\\302\\233.phd')\""},
      {"bad\xff\xc3.phd", "\"$(printf 'bad\\377\\303.phd')\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoteForSh(c.word), c.quoted) << c.word;
}

// Command substitution strips trailing newlines, so the printf form would yield a different name.
// A newline inside the word survives, as the \012 row above shows.
TEST(QuoteForSh, RefusesANameEndingInANewlineThatPrintfCannotCarry) {
  EXPECT_EQ(quoteForSh("a\x1b.phd\n"), std::nullopt);
  EXPECT_EQ(quoteForSh("\n"), std::nullopt);
}

// Inside double quotes cmd still expands percent variables, and exclamation marks when delayed
// expansion is on, so those words give nullopt instead of a quoted form. Control characters are
// refused too, including the C1 pair c2 9b that quoteForSh accepts.
TEST(QuoteForCmd, QuotesWhatCmdTakesLiterallyInQuotesAndRefusesTheRest) {
  const struct {
    std::string word;
    std::optional<std::string> quoted;
  } cases[] = {
      {"level2.phd", "level2.phd"},
      {"C:\\Games\\TR1\\data\\level2.phd", "C:\\Games\\TR1\\data\\level2.phd"},
      {"", "\"\""},
      {"my level.phd", "\"my level.phd\""},
      {"a&calc.phd", "\"a&calc.phd\""},
      {"a|b<c>d^e(f).phd", "\"a|b<c>d^e(f).phd\""},
      {"it's.phd", "\"it's.phd\""},
      {"$(touch x).phd", "\"$(touch x).phd\""},
      {"été.phd", "\"été.phd\""},
      {"say \"hi\".phd", std::nullopt},
      {"100%.phd", std::nullopt},
      {"%PATH%.phd", std::nullopt},
      {"wow!.phd", std::nullopt},
      {"new\nline.phd", std::nullopt},
      {"a\x1b[31m.phd", std::nullopt},
      {"c1\xc2\x9b.phd", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(quoteForCmd(c.word), c.quoted) << c.word;
}

TEST(QuoteForShell, TakesTheRulesOfTheShellItIsGiven) {
  EXPECT_EQ(quoteForShell(Shell::kPosixSh, "a b"), "'a b'");
  EXPECT_EQ(quoteForShell(Shell::kCmd, "a b"), "\"a b\"");
}

TEST(ShowOnTerminal, EscapesWhatATerminalActsOnAndKeepsEverythingElse) {
  const struct {
    // The row holding a NUL passes its length, 8, because a string built from the bare literal
    // would stop at the NUL.
    std::string name;
    std::string shown;
  } cases[] = {
      {"level2.phd", "level2.phd"},
      {"my level's \"best\" $(x) `y`;|&.phd", "my level's \"best\" $(x) `y`;|&.phd"},
      {"C:\\Games\\level2.phd", "C:\\Games\\level2.phd"},
      {"Niveaux été/レベル 1.phd", "Niveaux été/レベル 1.phd"},
      {"emoji \xf0\x9f\x99\x82.phd", "emoji \xf0\x9f\x99\x82.phd"},
      {"nbsp\xc2\xa0.phd", "nbsp\xc2\xa0.phd"},
      {"a\x1b[2Jb", "a\\x1b[2Jb"},
      {std::string("nul\0.phd", 8), "nul\\x00.phd"},
      {"new\nline\r\t", "new\\x0aline\\x0d\\x09"},
      {"del\x7f", "del\\x7f"},
      {"c1\xc2\x80\xc2\x9f", "c1\\xc2\\x80\\xc2\\x9f"},
      {"csi\xc2\x9b[2J", "csi\\xc2\\x9b[2J"},
      {"nbsp is no control\xc2\xa0", "nbsp is no control\xc2\xa0"},
      // Outside valid UTF-8, 0x80 to 0x9F are C1 controls to an 8-bit
      // terminal; other bytes show as they are.
      {"raw csi\x9b[2J", "raw csi\\x9b[2J"},
      {"raw\x80\x9f\xa0", "raw\\x80\\x9f\xa0"},
      {"caf\xc3\xa9 \xff.tub", "caf\xc3\xa9 \xff.tub"},
      {"cut\xe3\x83", "cut\xe3\\x83"},
      {"cut before a control\xe3\x1b", "cut before a control\xe3\\x1b"},
      {"overlong\xc0\xaf", "overlong\xc0\xaf"},
      {"overlong C1\xc1\x9b", "overlong C1\xc1\\x9b"},
      {"surrogate\xed\xa0\x80", "surrogate\xed\xa0\\x80"},
      {"beyond\xf4\x90\x80\x80", "beyond\xf4\\x90\\x80\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(showOnTerminal(c.name), c.shown) << c.shown;
}

// Unlike showOnTerminal, this keeps control characters that are valid UTF-8, even NUL and newline,
// and escapes a stray 0xA0. A backslash is not escaped, so the text \xff and the byte 0xFF come
// out alike.
TEST(ShowAsUtf8, WritesEveryByteOutsideValidUtf8AsHex) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"Niveaux été/レベル 1.phd", "Niveaux été/レベル 1.phd"},
      {"emoji \xf0\x9f\x99\x82.phd", "emoji \xf0\x9f\x99\x82.phd"},
      {"bad\xff.phd", "bad\\xff.phd"},
      {"latin1 caf\xe9.phd", "latin1 caf\\xe9.phd"},
      {"raw\x80\x9f\xa0", "raw\\x80\\x9f\\xa0"},
      {"cut\xe3\x83", "cut\\xe3\\x83"},
      {"overlong\xc0\xaf", "overlong\\xc0\\xaf"},
      {"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80"},
      {"beyond\xf4\x90\x80\x80", "beyond\\xf4\\x90\\x80\\x80"},
      {"c1\xc2\x9b", "c1\xc2\x9b"},
      {std::string("nul\0\n.phd", 9), std::string("nul\0\n.phd", 9)},
      {"back\\xff.phd", "back\\xff.phd"},
  };
  for (const auto& c : cases) EXPECT_EQ(showAsUtf8(c.name), c.shown) << c.shown;
}

TEST(ShownName, IsTheNameItselfUnlessStandardOutputIsATerminal) {
  const std::string names[] = {"level2.phd", "a\x1b[2Jb.phd", "caf\xc3\xa9 \xff.tub",
                               std::string("nul\0\n.phd", 9), "raw csi\x9b[2J"};
  for (const std::string& name : names) {
    EXPECT_EQ(shownName(name, OutputKind::kOther), name);
    // An undetermined output kind counts as no terminal, so the name's bytes pass through
    // unchanged.
    EXPECT_EQ(shownName(name, OutputKind::kUnknown), name);
    EXPECT_EQ(shownName(name, OutputKind::kTerminal), showOnTerminal(name));
  }
  EXPECT_EQ(shownName("a\x1b[2Jb.phd", OutputKind::kTerminal), "a\\x1b[2Jb.phd");
  // As a program set it from its standard output, and back.
  showNamesFor(OutputKind::kTerminal);
  EXPECT_EQ(shownName("a\x1b[2Jb.phd"), "a\\x1b[2Jb.phd");
  // The setting outlives the call, so without this step later callers in the process would still
  // get escaped names.
  showNamesFor(OutputKind::kOther);
  EXPECT_EQ(shownName("a\x1b[2Jb.phd"), "a\x1b[2Jb.phd");
}

}  // namespace
}  // namespace startset
