#include "rooms/html_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rooms/escape.h"
#include "rooms/page_data.h"
#include "tests/level_builder.h"
#include "tests/loaded_level.h"

namespace startset {
namespace {

using testing::loadedLevel;

std::string pageOf(const testing::LevelPlan& plan, const std::string& name) {
  const LevelPtr level = loadedLevel(plan);
  const LevelSurvey survey = surveyLevel(*level, Layout::kStandard);
  std::vector<RoomSurvey> rooms;
  for (const RoomSummary& room : survey.rooms) rooms.push_back(surveyRoom(*level, room.index));
  return renderHtmlPage(survey, rooms, name, Shell::kPosixSh);
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
}

TEST(HtmlPage, NeedsNothingFromOutside) {
  const std::string page = pageOf(testing::demoLevel(), "demo.phd");
  for (const char* outside : {"src=", "<link", "url(", "@import", "href=", "//www"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  // "http" only where the page forbids every fetch.
  EXPECT_EQ(count(page, "http"), 1u);
  EXPECT_EQ(count(page, "<script"), 2u);
  EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);
}

TEST(HtmlPage, EscapesAHostileLevelNameInTheMarkupAndTheData) {
  const std::string name = "</script><script>alert(1)</script><!--&\"'.phd";
  const std::string page = pageOf(testing::demoLevel(), name);
  // Only the page's own two scripts end; the name ends none.
  EXPECT_EQ(count(page, "</script>"), 2u);
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_EQ(page.find("<!--"), std::string::npos);
  EXPECT_NE(
      page.find("&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;!--&amp;&quot;&#39;"),
      std::string::npos);
  EXPECT_NE(page.find("\"level\":\"\\u003c/script>\\u003cscript>alert(1)\\u003c/script>\\u003c!--&"
                      "\\\"'.phd\""),
            std::string::npos);
}

TEST(HtmlPage, ShowsANameOutsideUtf8AsHexAndKeepsItsBytesInTheCommands) {
  const struct {
    std::string name, shown, shCommand;
  } cases[] = {
      {"bad\xff.phd", "bad\\xff.phd", "startset \\\"$(printf 'bad\\\\377.phd')\\\" "},
      {"caf\xe9 1.phd", "caf\\xe9 1.phd", "startset \\\"$(printf 'caf\\\\351 1.phd')\\\" "},
      {"cut\xe3\x83.phd", "cut\\xe3\\x83.phd",
       "startset \\\"$(printf 'cut\\\\343\\\\203.phd')\\\" "},
  };
  for (const auto& c : cases) {
    const std::string page = pageOf(testing::demoLevel(), c.name);
    EXPECT_EQ(page.find(c.name), std::string::npos) << c.shown;
    for (const char byte : c.name) {
      if (static_cast<unsigned char>(byte) >= 0x80) {
        EXPECT_EQ(page.find(byte), std::string::npos) << c.shown;
      }
    }
    EXPECT_NE(page.find("<title>" + c.shown + " &ndash;"), std::string::npos) << c.shown;
    EXPECT_NE(page.find("<span id=\"level-name\">" + c.shown + "</span>"), std::string::npos)
        << c.shown;
    EXPECT_NE(page.find("\"level\":" + jsonString(c.shown)), std::string::npos) << c.shown;
    EXPECT_NE(page.find("\"sh\":[\"" + c.shCommand + "\""), std::string::npos) << c.shown;
  }
}

TEST(HtmlEscape, EscapesMarkupCharacters) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"plain name.phd", "plain name.phd"},
      {"a<b>&c", "a&lt;b&gt;&amp;c"},
      {"\"it's\"", "&quot;it&#39;s&quot;"},
      {"&amp;", "&amp;amp;"},
  };
  for (const auto& c : cases) EXPECT_EQ(htmlEscape(c.text), c.expected) << c.text;
}

// Every JSON document takes its strings from here: each byte outside valid
// UTF-8 becomes \xHH, so that a parser takes the document whatever a name holds.
TEST(JsonString, EscapesControlsAndBytesOutsideUtf8) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"plain name.phd", "\"plain name.phd\""},
      {"quote\" back\\", "\"quote\\\" back\\\\\""},
      {"line\nunit\x1f", "\"line\\nunit\\u001f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"\xff.phd", "\"\\\\xff.phd\""},
      {"cut\xe3\x83.phd", "\"cut\\\\xe3\\\\x83.phd\""},
      {"raw c1 \x9b", "\"raw c1 \\\\x9b\""},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonString(c.text), c.expected) << c.expected;
}

TEST(ScriptSafeJson, NoLessThanSignSurvives) {
  std::string out = "[";
  appendScriptSafeJson(out, "{\"a\":\"</script><!--\"}");
  EXPECT_EQ(out, "[{\"a\":\"\\u003c/script>\\u003c!--\"}");
}

TEST(HtmlPage, StaysUnderFiveMegabytesForTheLargestLevel) {
  const std::string page = pageOf(testing::largestLevel(), "largest.phd");
  EXPECT_LT(page.size(), 5'000'000u);
  EXPECT_NE(page.find("\"n\":150,"), std::string::npos);  // every room is in it
}

TEST(Base36, WritesTheDigitsTheScriptReads) {
  const struct {
    std::int64_t value;
    std::string expected;
  } cases[] = {{0, "0"}, {35, "z"}, {36, "10"}, {-41728, "-w74"}, {65535, "1ekf"}};
  for (const auto& c : cases) EXPECT_EQ(base36(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace startset
