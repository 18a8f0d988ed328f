/*
 * Checks the SVG pictures of rooms and levels, and the escaping of their texts, against small
 * surveys built by hand. Helpers fill the survey structs; a test then changes the fields it is
 * about, renders, and searches the string for exact fragments, so attribute order and spacing
 * count too. Tiles are found through their title, which names row and column. Expected positions
 * follow from world coordinates: x grows to the right and z upward in the picture, while SVG's own
 * y grows downward. The last test goes past the drawing limits.
 */
#include "rooms/svg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rooms/escape.h"

namespace startset {
namespace {

// Escaping does not look for existing entities: an ampersand that already begins one is escaped
// again. Replacement works byte by byte, so a two-byte UTF-8 letter is expected as two question
// marks and a stray high byte as one. Tab and newline are control characters that XML 1.0 allows,
// so they stay.
TEST(XmlEscape, EscapesMarkupAndReplacesWhatXmlCannotHold) {
  const struct {
    // A std::string rather than a char pointer, because one case holds a NUL byte. That case
    // passes its length, 9 (three letters, the NUL, four letters, the bell); without it the text
    // would end before the NUL.
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain 12, -3", "plain 12, -3"},
      {"a<b>&c", "a&lt;b&gt;&amp;c"},
      {"say \"it's\"", "say &quot;it&apos;s&quot;"},
      {"&amp;", "&amp;amp;"},
      {std::string("nul\0bell\x07", 9), "nul?bell?"},
      {"\x1b[0m\x7f", "?[0m?"},
      {"\xc3\xa9t\xe9", "??t?"},
      {"tab\tline\n", "tab\tline\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(xmlEscape(c.text), c.expected) << c.text;
}

// Takes row and column counted from 1, as the titles show them, and stores indexes from 0: row 2
// becomes zi 1. Negative y is up, so the ceiling lies 2048 above the floor: a floor at -256 gives
// a ceiling at -2304.
TileSurvey floorTile(std::int64_t row, std::int64_t col, std::int32_t y) {
  TileSurvey tile;
  tile.zi = row - 1;
  tile.xi = col - 1;
  tile.kind = TileKind::kFloor;
  tile.floor = y;
  tile.ceiling = y - 2048;
  tile.verdict = Verdict::kGood;
  return tile;
}

// A room of 2 rows and 3 columns at tile 4, 7 of the world; Lara at the
// corner of row 2, column 3.
RoomSurvey smallRoom() {
  RoomSurvey room;
  // Index 1 is room number 2. Lara's room below is the same index, which is what lets her dot
  // appear in this room's picture.
  room.summary.index = 1;
  room.summary.originX = 4 * 1024;
  room.summary.originZ = 7 * 1024;
  room.summary.rows = 2;
  room.summary.cols = 3;
  // Row by row from the south, with the column changing fastest, so tiles[0] is row 1, column 1.
  // The damage test relies on that.
  for (std::int64_t row = 1; row <= 2; ++row) {
    for (std::int64_t col = 1; col <= 3; ++col) room.tiles.push_back(floorTile(row, col, -256));
  }
  room.lara = LaraPlace{1, 1, 2, (4 + 2) * 1024, 32000, (7 + 1) * 1024};
  return room;
}

// The attributes of the element that carries `title`, up to the title.
std::string elementWithTitle(const std::string& svg, const std::string& title) {
  // The title must already be in its escaped form, since the search runs over the finished
  // document. A missing title gives an empty string, in which no attribute is found, so the
  // caller's check fails with its own message.
  const std::size_t at = svg.find("<title>" + title + "</title>");
  if (at == std::string::npos) return "";
  // Searching backward from just before the title finds the opening tag it directly follows. This
  // works as long as the title is the first child of its element.
  const std::size_t start = svg.rfind('<', at - 1);
  return svg.substr(start, at - start);
}

// With 2 rows, row 1 starts one tile below the top edge: y = 36 + (2 - 1) * 40 = 76. Column 3
// starts at x = 48 + 2 * 40 = 128. Lara's corner is 2 tiles east and 1 tile north of the origin,
// which gives the same point, 128 and 76.
TEST(RoomSvg, PutsRowOneSouthAndColumnOneWestWithATitleOnEveryTile) {
  const std::string svg = renderRoomSvg(smallRoom());
  // Searching backward from position 0 can match at the very start and nowhere else, so this tests
  // for a prefix.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // Tiles of 40 pixels from x 48, y 36: row 2 is the upper row.
  const struct {
    const char* title;
    const char* place;
  } cases[] = {
      {"Row 1, col 1: floor at y -256, ceiling at y -2304; good", "x=\"48\" y=\"76\""},
      {"Row 1, col 3: floor at y -256, ceiling at y -2304; good", "x=\"128\" y=\"76\""},
      {"Row 2, col 1: floor at y -256, ceiling at y -2304; good", "x=\"48\" y=\"36\""},
      {"Row 2, col 2: floor at y -256, ceiling at y -2304; good", "x=\"88\" y=\"36\""},
  };
  for (const auto& c : cases) {
    const std::string element = elementWithTitle(svg, c.title);
    EXPECT_NE(element.find(c.place), std::string::npos) << c.title << "\n" << svg;
    EXPECT_NE(element.find("width=\"40\" height=\"40\" fill=\"#008080\""), std::string::npos)
        << element;
  }
  // Lara's corner: x 6 tiles = column 3's west edge, z 8 tiles = row 2's south edge.
  EXPECT_NE(svg.find("<circle cx=\"128\" cy=\"76\" r=\"6\" fill=\"#ff6000\""), std::string::npos)
      << svg;
}

TEST(RoomSvg, PaintsEachKindInItsViewerColour) {
  RoomSurvey room = smallRoom();
  room.summary.cols = 6;
  room.summary.rows = 1;
  room.tiles.clear();
  // Six equal floor tiles, each changed below into one kind. They all start as column 1; the loop
  // further down gives each its own column index before adding it to the room.
  std::vector<TileSurvey> tiles(6, floorTile(1, 1, 0));
  tiles[1].kind = TileKind::kWall;
  // A wall has neither floor nor ceiling height, and its expected title accordingly names none.
  tiles[1].floor.reset();
  tiles[1].ceiling.reset();
  tiles[2].kind = TileKind::kDoor;
  // Room links are indexes from 0, while titles and labels count from 1: 6 appears as room 7, and
  // 4 as room 5 above.
  tiles[2].doorTo = 6;
  tiles[2].roomAbove = 4;
  tiles[3].kind = TileKind::kPit;
  tiles[3].roomBelow = 2;
  tiles[4].kill = true;
  tiles[4].trigger = TileTrigger{0, false, false};  // kill shows over trigger
  tiles[5].trigger = TileTrigger{1, true, false};   // a pad
  tiles[5].roomAbove = 8;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    tiles[i].xi = static_cast<std::int64_t>(i);
    room.tiles.push_back(tiles[i]);
  }
  // Without a Lara place no circle may appear, which the last check of this test confirms.
  room.lara.reset();
  const std::string svg = renderRoomSvg(room);
  const struct {
    const char* title;
    const char* fill;
  } cases[] = {
      {"Row 1, col 1: floor at y 0, ceiling at y -2048; good", "#008080"},
      {"Row 1, col 2: wall; good", "#585858"},
      {"Row 1, col 3: door to room 7, floor at y 0, ceiling at y -2048, room 5 above; good",
       "#000000"},
      {"Row 1, col 4: pit at y 0, ceiling at y -2048, room 3 below; good", "#8b0000"},
      {"Row 1, col 5: floor at y 0, ceiling at y -2048, kill, trigger trigger; good", "#e00000"},
      {"Row 1, col 6: floor at y 0, ceiling at y -2048, room 9 above, pad trigger that ends the "
       "level; good",
       "#e070b8"},
  };
  for (const auto& c : cases) {
    const std::string element = elementWithTitle(svg, c.title);
    EXPECT_NE(element.find(std::string("fill=\"") + c.fill + "\""), std::string::npos)
        << c.title << "\n"
        << svg;
  }
  // The doorway's target and the room below in white in the tile's upper part;
  // the opening above as a small square in the north-east corner, black, or
  // white on the doorway's black.
  EXPECT_NE(svg.find("<text x=\"148\" y=\"49\" font-size=\"11\" text-anchor=\"middle\" "
                     "fill=\"#ffffff\">7</text>"),
            std::string::npos);
  // The label is centred on the fourth tile: x = 48 + 3 * 40 + 20 = 188.
  EXPECT_NE(svg.find("<text x=\"188\" y=\"49\" font-size=\"11\" text-anchor=\"middle\" "
                     "fill=\"#ffffff\">3</text>"),
            std::string::npos);
  // The sixth tile spans x 248 to 288. The 8-pixel square starts at 278 and ends at 286, leaving 2
  // pixels to the tile's edge on the right, as y 38 does at the top.
  EXPECT_NE(svg.find("<rect x=\"278\" y=\"38\" width=\"8\" height=\"8\" fill=\"#000000\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"158\" y=\"38\" width=\"8\" height=\"8\" fill=\"#ffffff\"/>"),
            std::string::npos);
  EXPECT_EQ(svg.find("<circle"), std::string::npos);
}

TEST(RoomSvg, ShowsDamageWithAQuestionMarkAndEscapesEveryText) {
  RoomSurvey room = smallRoom();
  room.tiles[0].damage = {DamageCode::kStaticNotInTable, 9999};  // its words hold a '

  room.tiles[0].verdict = Verdict::kBad;
  // The reason is set by hand beside the damage because the expected title words the damage twice:
  // once among the tile's facts and once after the verdict. Both must have the apostrophe escaped.
  room.tiles[0].reasons = {{ReasonCode::kDamaged}};
  const std::string svg = renderRoomSvg(room);
  const std::string element = elementWithTitle(
      svg,
      "Row 1, col 1: floor at y -256, ceiling at y -2304, damaged: static mesh 9999 is not in the "
      "level&apos;s table; bad: damaged floor data: static mesh 9999 is not in the level&apos;s "
      "table");
  // Damage sets the fill although the tile's kind is still floor, whose usual colour is the teal
  // of the other tests.
  EXPECT_NE(element.find("fill=\"#ffd700\""), std::string::npos) << svg;
  EXPECT_NE(svg.find(">?</text>"), std::string::npos);
}

TEST(RoomSvg, LeavesTheDotOutWhenLaraIsElsewhere) {
  RoomSurvey inOtherRoom = smallRoom();
  inOtherRoom.lara->room = 2;
  RoomSurvey offTheGrid = smallRoom();
  // The east edge is at x 7168, so this is 7169, one unit too far.
  offTheGrid.lara->x = (4 + 3) * 1024 + 1;  // just east of the room
  RoomSurvey southOfIt = smallRoom();
  southOfIt.lara->z = 7 * 1024 - 1;
  for (const RoomSurvey& room : {inOtherRoom, offTheGrid, southOfIt}) {
    EXPECT_EQ(renderRoomSvg(room).find("<circle"), std::string::npos);
  }
  // Points exactly on the north and east edges still count as inside. Three tiles east of 48 is cx
  // 168, and two rows up from the south edge is the top of the grid, cy 36.
  RoomSurvey onTheFarCorner = smallRoom();
  onTheFarCorner.lara->x = (4 + 3) * 1024;
  onTheFarCorner.lara->z = (7 + 2) * 1024;
  EXPECT_NE(renderRoomSvg(onTheFarCorner).find("<circle cx=\"168\" cy=\"36\""), std::string::npos);
}

TEST(RoomSvg, DrawsARoomWithoutTiles) {
  RoomSurvey room;
  room.summary.index = 0;
  room.summary.rows = 0;
  room.summary.cols = 5;
  const std::string svg = renderRoomSvg(room);
  EXPECT_NE(svg.find("Room 1 (index 0): 0 rows x 5 cols, no tiles"), std::string::npos);
  EXPECT_EQ(svg.find("<title>Row"), std::string::npos);
}

// Takes the room's number from 1 and its origin in tiles, and turns them into an index and world
// units. Each room is 1024 high, with yTop above yBottom and so smaller.
RoomSummary summary(int number, std::int32_t x, std::int32_t z, int rows, int cols,
                    std::int32_t yBottom, bool water) {
  RoomSummary room;
  room.index = number - 1;
  room.originX = x * 1024;
  room.originZ = z * 1024;
  room.rows = rows;
  room.cols = cols;
  room.yTop = yBottom - 1024;
  room.yBottom = yBottom;
  room.water = water;
  return room;
}

TEST(LevelSvg, DrawsLowerRoomsFirstWaterBlueAndMarksLara) {
  LevelSurvey level;
  // The rooms span x 0 to 7 and z 0 to 4. Room 2 covers z 1 to 3, so its upper edge is drawn one
  // tile below the top: y = 36 + (4 - 3) * 24 = 60, and x = 24 + 5 * 24 = 144.
  level.rooms = {summary(1, 0, 0, 4, 5, 0, false), summary(2, 5, 1, 2, 2, 1024, true),
                 summary(3, 1, 1, 2, 3, -1024, false)};
  level.rooms[0].doorsTo = {1, 2};
  level.lara = LaraPlace{0, 1, 2, 2048, 32000, 1024};
  const std::string svg = renderLevelSvg(level);
  // Extent 7 x 4 tiles, 24 pixels a tile, from x 24, y 36; z 4 at the top.
  const std::string room1 = "<rect x=\"24\" y=\"36\" width=\"120\" height=\"96\" fill=\"#b4d2b4\"";
  const std::string room2 = "<rect x=\"144\" y=\"60\" width=\"48\" height=\"48\" fill=\"#3c78dc\"";
  const std::string room3 = "<rect x=\"48\" y=\"60\" width=\"72\" height=\"48\" fill=\"#b4d2b4\"";
  const std::size_t at1 = svg.find(room1), at2 = svg.find(room2), at3 = svg.find(room3);
  ASSERT_NE(at1, std::string::npos) << svg;
  ASSERT_NE(at2, std::string::npos) << svg;
  ASSERT_NE(at3, std::string::npos) << svg;
  // A larger y is deeper. The bottoms are 1024 for room 2, 0 for room 1 and -1024 for room 3, and
  // SVG paints later elements over earlier ones.
  EXPECT_LT(at2, at1);  // room 2 is the lowest, room 3 the highest
  EXPECT_LT(at1, at3);
  EXPECT_NE(svg.find("<title>Room 1 (index 0): origin x 0, z 0, 4 rows x 5 cols, y -1024 to 0, "
                     "doorways to 2, 3; 0 start tiles</title>"),
            std::string::npos);
  EXPECT_NE(
      svg.find("<title>Room 2 (index 1): origin x 5120, z 1024, 2 rows x 2 cols, y 0 to 1024, "
               "water; 0 start tiles</title>"),
      std::string::npos);
  // Every number and outline over every room, so that a covered room still shows.
  EXPECT_LT(at3, svg.find("<rect x=\"144\" y=\"60\" width=\"48\" height=\"48\" fill=\"none\" "
                          "stroke=\"#000000\""));
  EXPECT_LT(at3, svg.find("<text x=\"147\" y=\"72\" font-size=\"11\" text-anchor=\"start\" "
                          "fill=\"#000000\">2</text>"));
  // x 2048 is 2 tiles, so cx = 24 + 2 * 24 = 72; z 1024 is 1 tile, so cy = 36 + (4 - 1) * 24 =
  // 108.
  EXPECT_NE(svg.find("<circle cx=\"72\" cy=\"108\" r=\"6\" fill=\"#ff6000\""), std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<title>Lara&apos;s start: room 1, row 2, col 3 (x 2048, y 32000, "
                     "z 1024)</title>"),
            std::string::npos);
}

TEST(LevelSvg, SaysWhenThereIsNoStartItemOrNoRoom) {
  const std::string empty = renderLevelSvg(LevelSurvey{});
  EXPECT_NE(empty.find("0 rooms, seen from above; no start item"), std::string::npos);
  EXPECT_EQ(empty.find("<circle"), std::string::npos);
}

}  // namespace
}  // namespace startset

namespace startset {
namespace {

TEST(LevelSvg, JoinsLabelsThatWouldOverprintAndKeepsAWaterBaseRoomBlue) {
  LevelSurvey level;
  level.rooms = {summary(1, 0, 0, 4, 4, 0, true), summary(2, 0, 0, 4, 4, 0, false),
                 summary(3, 0, 0, 4, 4, -1024, false), summary(4, 8, 0, 2, 2, 0, false)};
  // The pair is linked in both directions by index. In the joined label the alternate carries an
  // apostrophe, which appears escaped in the document.
  level.rooms[0].alternate = 1;  // room 2 replaces the water room 1 after a flip
  level.rooms[1].baseRoom = 0;
  level.rooms[3].closed = true;
  const std::string svg = renderLevelSvg(level);
  // Rooms 1, 2 and 3 share their north-west corner: one label; room 4 stands apart.
  EXPECT_NE(svg.find(">1,2&apos;,3</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">4</text>"), std::string::npos) << svg;
  // The base room keeps its blue fill; its alternate is only a dashed outline.
  EXPECT_NE(svg.find("fill=\"#3c78dc\"><title>Room 1 (index 0)"), std::string::npos) << svg;
  // Rooms 1 and 2 have the same place and size, so a filled alternate could hide the base room's
  // water colour.
  EXPECT_EQ(svg.find("fill=\"#b4d2b4\"><title>Room 2 (index 1)"), std::string::npos) << svg;
  EXPECT_NE(svg.find("fill=\"none\" stroke=\"#c00000\" stroke-width=\"3\""), std::string::npos)
      << svg;
}

}  // namespace
}  // namespace startset

namespace startset {
namespace {

// A room of `rows` × `cols` floor tiles, as no level file can hold (a room
// of a level has at most 1,024): what the picture's caps hold against.
RoomSurvey floorRoom(int rows, int cols) {
  RoomSurvey room;
  room.summary.index = 0;
  room.summary.rows = rows;
  room.summary.cols = cols;
  // Both factors are widened before the multiplication, so the product is computed in std::size_t.
  room.tiles.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  for (std::int64_t row = 1; row <= rows; ++row)
    for (std::int64_t col = 1; col <= cols; ++col) room.tiles.push_back(floorTile(row, col, 0));
  return room;
}

// Counts every position where the part begins, moving on by one character after each hit.
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Whole rows are left out until the tile limit holds, after each side is cut to 1200. For 90 x 90,
// 8000 / 90 gives 88 full rows, or 7,920 tiles; for 81 x 100 it gives exactly 80. The 1300 x 2
// room has few tiles and is cut by the side limit alone.
TEST(RoomSvg, DrawsAtMost8000TilesAnd1200ASideWithinItsBounds) {
  const struct {
    int rows, cols;
    int drawnRows, drawnCols;  // as the heading says; 0 when all are drawn
  } cases[] = {
      {80, 100, 0, 0},      // 8,000: all of them
      {81, 100, 80, 100},   // 8,100
      {90, 90, 88, 90},     // 8,100
      {9, 1000, 8, 1000},   // 9,000
      {1, 1300, 1, 1200},   // one row wider than a side may be
      {1300, 2, 1200, 2},   // one side too long, 2,600 tiles
      {100, 100, 80, 100},  // 10,000
  };
  for (const auto& c : cases) {
    const std::string where = std::to_string(c.rows) + " x " + std::to_string(c.cols);
    const std::string svg = renderRoomSvg(floorRoom(c.rows, c.cols));
    const std::string drawn = "; drawn: rows 1-" + std::to_string(c.drawnRows) + ", cols 1-" +
                              std::to_string(c.drawnCols);
    // Each drawn tile has one title beginning with Row, so counting these counts the tiles.
    const std::size_t tiles = countOf(svg, "<title>Row ");
    if (c.drawnRows == 0) {
      EXPECT_EQ(svg.find("; drawn:"), std::string::npos) << where;
      EXPECT_EQ(tiles, static_cast<std::size_t>(c.rows * c.cols)) << where;
    } else {
      EXPECT_NE(svg.find(drawn), std::string::npos) << where;
      EXPECT_EQ(tiles, static_cast<std::size_t>(c.drawnRows * c.drawnCols)) << where;
    }
    EXPECT_LE(tiles, 8000u) << where;
    EXPECT_LE(svg.size(), kMaxPictureBytes) << where;
  }
}

}  // namespace
}  // namespace startset
