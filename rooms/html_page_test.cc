#include "rooms/html_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "rooms/escape.h"
#include "rooms/notations.h"
#include "rooms/page_data.h"
#include "rooms/words.h"
#include "tests/level_builder.h"
#include "tests/loaded_level.h"
#include "tests/moved_lara.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using testing::loadedLevel;

std::string pageOf(const testing::LevelPlan& plan, const std::string& name) {
  const LevelPtr level = loadedLevel(plan);
  const LevelSurvey survey = surveyLevel(*level, Layout::kStandard);
  std::vector<RoomSurvey> rooms;
  for (const RoomSummary& room : survey.rooms) rooms.push_back(surveyRoom(*level, room.index));
  return renderHtmlPage(survey, rooms, name, Shell::kPosixSh, level.get());
}

// Steps on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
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
  // The data and the 3-D data, the part both pages share and the two scripts.
  EXPECT_EQ(count(page, "<script"), 5u);
  EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);
}

TEST(HtmlPage, EscapesAHostileLevelNameInTheMarkupAndTheData) {
  const std::string name = "</script><script>alert(1)</script><!--&\"'.phd";
  const std::string page = pageOf(testing::demoLevel(), name);
  // Only the page's own five script elements end; the name ends none.
  EXPECT_EQ(count(page, "</script>"), 5u);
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

TEST(HtmlPage, CarriesTheThreeDDataAndItsScript) {
  const std::string page = pageOf(testing::demoLevel(), "demo.phd");
  EXPECT_NE(page.find("<script type=\"application/json\" id=\"view3d-data\">{\"maxFaces\":"),
            std::string::npos);
  EXPECT_NE(page.find("window.startsetView"), std::string::npos);
  EXPECT_EQ(page.find("@VIEW"), std::string::npos);
}

TEST(FillMarkup, FillsEachMarkerOnceAndNeverWhatWentIn) {
  const struct {
    std::string markup, page;
  } cases[] = {
      {"<p>@A@</p>", "<p>@B@</p>"},  // the text in, never searched again
      {"@B@@A@", "made@B@"},         // markers side by side, one made as it goes
      {"a@b @ @A", "a@b @ @A"},      // an '@' that starts no marker, and one cut short
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string page;
    fillMarkup(page, c.markup, {{"@A@", "@B@"}, {"@B@", {}, [&page] { page += "made"; }}});
    EXPECT_EQ(page, c.page) << c.markup;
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
  // The "&amp;" row shows that text which looks escaped already is escaped again, so the reader
  // sees the name exactly as given.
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
  // The comma ends the number, so a longer one such as 1500 would not match.
  EXPECT_NE(page.find("\"n\":150,"), std::string::npos);  // every room is in it
}

// What the page's data holds for `field` of room `n` (from 1): a number as
// written, a string without its quotes.
std::string roomField(const std::string& page, int n, const std::string& field) {
  const std::size_t room = page.find("{\"n\":" + std::to_string(n) + ",\"x\":");
  const std::size_t at = room == std::string::npos ? room : page.find("\"" + field + "\":", room);
  if (at == std::string::npos) return "(none)";
  const std::size_t from = at + field.size() + 3;
  if (page[from] == '"') return page.substr(from + 1, page.find('"', from + 1) - from - 1);
  return page.substr(from, page.find_first_of(",}", from) - from);
}

// The room's entries of a field that lists its tiles, split at ';'.
std::vector<std::string> tileEntries(const std::string& page, int n, const std::string& field) {
  std::vector<std::string> entries;
  const std::string all = roomField(page, n, field) + ";";
  for (std::size_t at = 0, end = 0; (end = all.find(';', at)) != std::string::npos; at = end + 1)
    entries.push_back(all.substr(at, end - at));
  return entries;
}

// The room heading says "flips to room N" from the data, and the page marks
// Lara's tile by its place in the room's rows: both counted as the text does.
TEST(PageData, NamesTheRoomARoomFlipsToAndPlacesLarasTileByRowsOfColumns) {
  // Room 2 of the demo is 5 rows x 8 columns: row 3, col 7 is its tile 2 * 8 + 6.
  const std::string page = pageOf(testing::withLaraAt(testing::demoLevel(), 2, 3, 7), "demo.phd");
  EXPECT_EQ(roomField(page, 2, "cols"), "8");
  EXPECT_EQ(roomField(page, 2, "lara"), "22");
  EXPECT_EQ(roomField(page, 1, "lara"), "-1");
  EXPECT_EQ(roomField(page, 2, "flipsTo"), "6");
  EXPECT_EQ(roomField(page, 6, "baseOf"), "2");
  EXPECT_EQ(roomField(page, 1, "flipsTo"), "0");
}

// Floors of 10 clicks and more tell base 36 from decimal: the script reads
// base 36.
TEST(PageData, WritesATilesFloorInClicksInBase36) {
  testing::LevelPlan plan = testing::demoLevel();
  testing::tile(plan.rooms[1], 3, 3).floor = -12;
  testing::tile(plan.rooms[1], 3, 4).floor = 35;
  const std::string page = pageOf(plan, "demo.phd");
  const std::vector<std::string> heights = tileEntries(page, 2, "h");
  ASSERT_EQ(heights.size(), 40u);
  EXPECT_EQ(heights[2 * 8 + 2], "-c");
  EXPECT_EQ(heights[2 * 8 + 3], "z");
  EXPECT_EQ(heights[0], "");  // a wall has none
}

// A start that ends in another room says which, also when that room's tile
// has the same row and column, as in rooms stacked over each other.
TEST(PageData, ALandingInAnotherRoomAtTheSameRowAndColumnNamesThatRoom) {
  // Two rooms east of the demo's, one over the other at the same place: the
  // upper one's middle tile is open to the lower one.
  testing::LevelPlan plan = testing::demoLevel();
  const auto upper = static_cast<std::uint8_t>(plan.rooms.size());
  plan.rooms.push_back(testing::walledRoom(30, 0, 3, 3, 0, -16));
  plan.rooms.push_back(testing::walledRoom(30, 0, 3, 3, 16, 0));
  testing::tile(plan.rooms[upper], 2, 2).roomBelow = upper + 1;
  testing::tile(plan.rooms[upper + 1], 2, 2).roomAbove = upper;
  const std::string page = pageOf(plan, "pits.phd");
  const LevelPtr level = loadedLevel(plan);
  int checked = 0;
  for (const RoomSummary& summary : surveyLevel(*level, Layout::kStandard).rooms) {
    const RoomSurvey room = surveyRoom(*level, summary.index);
    const std::vector<std::string> landings = tileEntries(page, summary.index + 1, "l");
    for (const TileSurvey& tile : room.tiles) {
      if (!tile.landing || tile.landing->tile.room == summary.index) continue;
      const TileAddress& to = tile.landing->tile;
      if (to.zi != tile.zi || to.xi != tile.xi) continue;
      EXPECT_EQ(landings.at(static_cast<std::size_t>(tile.zi * summary.cols + tile.xi)),
                base36(to.room) + "," + base36(to.zi) + "," + base36(to.xi) + "," +
                    base36(tile.landing->y))
          << "room " << summary.index + 1 << " zi " << tile.zi << " xi " << tile.xi;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);  // the stack has such tiles
}

// The elements of the JSON array that starts at `from`, each as written.
std::vector<std::string> arrayElements(const std::string& json, std::size_t from) {
  std::vector<std::string> elements;
  int depth = 0;
  bool inString = false;
  std::size_t start = from + 1;
  for (std::size_t at = from; at < json.size(); ++at) {
    const char c = json[at];
    if (inString) {
      if (c == '\\') ++at;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '[') ++depth;
    if (c == ']' && --depth == 0) {
      if (at > start) elements.push_back(json.substr(start, at - start));
      break;
    }
    if (c == ',' && depth == 1) {
      elements.push_back(json.substr(start, at - start));
      start = at + 1;
    }
  }
  return elements;
}

std::int64_t fromBase36(const std::string& digits) {
  std::int64_t value = 0;
  for (const char c : digits) value = value * 36 + (c <= '9' ? c - '0' : c - 'a' + 10);
  return value;
}

// Each tile's reasons in the page are a shared list with as many texts as the
// survey gives it reasons: tiles without one, before and after tiles with
// some, all take the empty list.
TEST(PageData, EachTileTakesAListOfAsManyTextsAsItHasReasons) {
  const testing::LevelPlan plan = testing::demoLevel();
  const std::string page = pageOf(plan, "demo.phd");
  const std::vector<std::string> lists = arrayElements(page, page.find("\"lists\":") + 8);
  ASSERT_FALSE(lists.empty());
  const LevelPtr level = loadedLevel(plan);
  int without = 0, with = 0;
  for (const RoomSummary& summary : surveyLevel(*level, Layout::kStandard).rooms) {
    const RoomSurvey room = surveyRoom(*level, summary.index);
    const std::vector<std::string> entries = tileEntries(page, summary.index + 1, "r");
    ASSERT_EQ(entries.size(), room.tiles.size()) << "room " << summary.index + 1;
    for (std::size_t i = 0; i < room.tiles.size(); ++i) {
      const std::string list = entries[i].substr(0, entries[i].find(','));
      const auto index = static_cast<std::size_t>(fromBase36(list));
      ASSERT_LT(index, lists.size());
      const std::size_t texts = arrayElements(lists[index], 0).size();
      EXPECT_EQ(texts, room.tiles[i].reasons.size())
          << "room " << summary.index + 1 << " tile " << i << ": " << lists[index];
      ++(room.tiles[i].reasons.empty() ? without : with);
    }
  }
  EXPECT_GT(without, 0);
  EXPECT_GT(with, 0);
}

// A tile's texts as the page's script makes them: its list's texts, each
// \u0001 filled in turn with the tile's numbers (base 36) in decimal.
std::vector<std::string> textsOf(const std::string& list, const std::string& entry) {
  std::vector<std::string> numbers;
  for (std::size_t at = entry.find(','); at != std::string::npos;) {
    const std::size_t end = entry.find(',', at + 1);
    const std::string digits = entry.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    numbers.push_back(digits[0] == '-' ? "-" + std::to_string(fromBase36(digits.substr(1)))
                                       : std::to_string(fromBase36(digits)));
    at = end;
  }
  std::vector<std::string> texts;
  std::size_t next = 0;
  for (std::string text : arrayElements(list, 0)) {
    text = text.substr(1, text.size() - 2);  // the quotes
    for (std::size_t at; (at = text.find("\\u0001")) != std::string::npos;)
      text.replace(at, 6, next < numbers.size() ? numbers[next++] : "?");
    texts.push_back(text);
  }
  return texts;
}

// Tiles side by side with the same reasons but their own numbers (floor data
// past the end at other indexes) each read their own numbers back.
TEST(PageData, TilesWithTheSameReasonsKeepTheirOwnNumbers) {
  testing::LevelPlan plan = testing::demoLevel();
  testing::RoomPlan row = testing::walledRoom(30, 0, 3, 6, 0, -16);
  for (int col = 2; col <= 5; ++col)
    testing::tile(row, 2, col).floorDataIndex = static_cast<std::uint16_t>(30000 + col * 7);
  plan.rooms.push_back(row);
  const std::string page = pageOf(plan, "demo.phd");
  const std::vector<std::string> lists = arrayElements(page, page.find("\"lists\":") + 8);
  const LevelPtr level = loadedLevel(plan);
  const int n = static_cast<int>(plan.rooms.size());
  const RoomSurvey room = surveyRoom(*level, n - 1);
  const std::vector<std::string> entries = tileEntries(page, n, "r");
  ASSERT_EQ(entries.size(), room.tiles.size());
  for (std::size_t i = 0; i < room.tiles.size(); ++i) {
    const auto index =
        static_cast<std::size_t>(fromBase36(entries[i].substr(0, entries[i].find(','))));
    ASSERT_LT(index, lists.size());
    EXPECT_EQ(textsOf(lists[index], entries[i]), reasonTexts(room.tiles[i])) << "tile " << i;
  }
  EXPECT_NE(reasonTexts(room.tiles[7]), reasonTexts(room.tiles[8]));  // row 2, cols 2 and 3
}

// Each tile's console text and point along x and z, as the console names its
// low edge: rooms that share edges, and one at an edge the console cannot
// name, written as each room's own.
TEST(PageData, EachRoomsConsoleAxesNameItsOwnTilesEdges) {
  testing::LevelPlan plan = testing::demoLevel();
  plan.rooms.push_back(testing::walledRoom(30, 0, 3, 5, 0, -16));
  plan.rooms.push_back(testing::walledRoom(30, 0, 6, 2, 0, -16));  // the same origin, other sizes
  plan.rooms.push_back(testing::walledRoom(32, 1, 4, 4, 0, -16));  // edges of both
  testing::RoomPlan far = testing::walledRoom(0, 0, 2, 3, 0, -16);
  far.x = 2147483647 - 2 * 1024;  // the console's float cannot name every edge up here
  plan.rooms.push_back(far);
  const std::string page = pageOf(plan, "demo.phd");
  const LevelPtr level = loadedLevel(plan);
  int named = 0, unnamed = 0;
  for (const RoomSummary& summary : surveyLevel(*level, Layout::kStandard).rooms) {
    for (const auto& [field, origin, count] : {std::tuple{"cx", summary.originX, summary.cols},
                                               std::tuple{"cz", summary.originZ, summary.rows}}) {
      const std::vector<std::string> entries = tileEntries(page, summary.index + 1, field);
      ASSERT_EQ(entries.size(), static_cast<std::size_t>(count)) << summary.index + 1 << field;
      for (int i = 0; i < count; ++i) {
        const std::optional<ConsolePoint> point =
            consolePoint(std::int64_t{origin} + std::int64_t{i} * 1024);
        EXPECT_EQ(entries[static_cast<std::size_t>(i)],
                  point ? point->text + "," + base36(point->at) : "")
            << "room " << summary.index + 1 << " " << field << " " << i;
        ++(point ? named : unnamed);
      }
    }
  }
  EXPECT_GT(named, 0);
  EXPECT_GT(unnamed, 0);
}

TEST(Base36, WritesTheDigitsTheScriptReads) {
  const struct {
    std::int64_t value;
    std::string expected;
  } cases[] = {{0, "0"},
               {35, "z"},
               {36, "10"},
               {-41728, "-w74"},
               {65535, "1ekf"},
               {std::numeric_limits<std::int64_t>::max(), "1y2p0ij32e8e7"},
               {std::numeric_limits<std::int64_t>::min(), "-1y2p0ij32e8e8"}};
  for (const auto& c : cases) EXPECT_EQ(base36(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace startset
