/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions: valid names must survive the
 * trip, and broken input must turn into U+FFFD without losing the characters around it.
 */
#include "platform/win32/utf16.h"

#include <gtest/gtest.h>

namespace startset {
namespace {

TEST(Utf16, NamesInAnyScriptGoThereAndBackUnchanged) {
  const struct {
    const char* utf8;
    const wchar_t* utf16;
  } cases[] = {
      {"", L""},
      {"level.phd", L"level.phd"},
      {"Niveaux \xC3\xA9t\xC3\xA9\\level.phd", L"Niveaux \u00E9t\u00E9\\level.phd"},
      {"\xE3\x83\xAC\xE3\x83\x99\xE3\x83\xAB", L"\u30EC\u30D9\u30EB"},
      // Outside the basic plane: a surrogate pair in UTF-16.
      {"\xF0\x9F\x8E\xAE.tub", L"\xD83C\xDFAE.tub"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(toUtf16(entry.utf8), entry.utf16) << entry.utf8;
    EXPECT_EQ(toUtf8(entry.utf16), entry.utf8) << entry.utf8;
  }
}

TEST(Utf16, BrokenTextBecomesReplacementCharacters) {
  // The literals are split because a hex escape takes in every hex digit after it, and b is one.
  EXPECT_EQ(toUtf16("a\xFF"
                    "b"),
            L"a\uFFFDb");
  EXPECT_EQ(toUtf8(std::wstring(L"a\xD800"
                                L"b")),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace startset
