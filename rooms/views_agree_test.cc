// The views of one survey agree with it and with each other: the map never
// lets a bad tile look harmless, every trigger kind keeps its name, the text,
// the picture and the JSON give one verdict on each side of every limit, and
// no level makes a picture unbounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/picture_check.h"
#include "level/units.h"
#include "rooms/json_report.h"
#include "rooms/room_survey.h"
#include "rooms/svg.h"
#include "rooms/text_report.h"
#include "rooms/words.h"
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

// Room 1 (index 0): a walled room with every kind of tile; it flips to room 3,
// so room 3 is the alternate of index 0. Room 2 lies below, room 4 holds one
// trigger of every type and one of a type the game does not have.
const int kTriggerTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12};

LevelPlan everyKindLevel() {
  LevelPlan plan;
  FloorDataPlan data;
  RoomPlan hall = walledRoom(0, 0, 5, 8, 0, -16);
  tile(hall, 2, 2).floorDataIndex = data.add({doorway(1)});
  tile(hall, 2, 3).roomBelow = 1;
  tile(hall, 2, 4).floorDataIndex = data.add({kill()});
  tile(hall, 2, 5).floorDataIndex = data.add({trigger(0, {action(7, 0)})});  // ends the level
  tile(hall, 2, 6).floorDataIndex = data.add({trigger(0, {action(2, 0)})});  // a current
  tile(hall, 3, 2).floorDataIndex = data.add({floorSlope(0, 3)});
  tile(hall, 3, 3).floorDataIndex = data.add({floorSlope(1, 0)});
  tile(hall, 3, 4).ceiling = -2;            // 512 units of headroom
  tile(hall, 3, 5).floorDataIndex = 60000;  // past the floor data: damaged
  tile(hall, 4, 4).floorDataIndex = data.add({trigger(1, {action(0, 0)})});
  hall.alternateRoom = 2;
  RoomPlan below = walledRoom(0, 0, 5, 8, 8, 0);
  RoomPlan flipped = walledRoom(0, 0, 5, 8, 0, -16);
  RoomPlan triggers = walledRoom(10, 0, 3, 12, 0, -16);
  for (std::size_t i = 0; i < std::size(kTriggerTypes); ++i)
    tile(triggers, 2, static_cast<int>(i) + 2).floorDataIndex =
        data.add({trigger(kTriggerTypes[i], {action(0, 0)})});
  // Ways out, so that no room here is closed: the cellar under the hall's
  // opening, the others through openings above wall tiles.
  tile(below, 2, 3).roomAbove = 0;
  tile(flipped, 1, 1).roomAbove = 1;
  tile(triggers, 1, 1).roomAbove = 0;
  plan.rooms = {hall, below, flipped, triggers};
  plan.floorDataWords = data.words;
  EntityPlan lara;
  lara.room = 0;
  lara.x = 3 * kTileSize + 512;  // row 4, col 4
  lara.z = 3 * kTileSize + 512;
  plan.entities = {lara};
  return plan;
}

// The map's lines of row `row` (from 1) and its cell at `col`, seven columns.
std::string cellOf(const std::vector<std::string>& lines, int rows, int row, int col) {
  int band = (col - 1) / 10;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i - 1].empty() || lines[i].rfind("    ", 0) != 0) continue;
    if (band-- > 0) continue;
    const std::string& line = lines[i + 1 + static_cast<std::size_t>(rows - row)];
    return line.substr(4 + 7 * static_cast<std::size_t>((col - 1) % 10), 7);
  }
  return "";
}

// True when the cell's main part or its marks say bad.
bool cellSaysBad(const std::string& cell) {
  const std::string main = cell.substr(0, 5);
  return main.find("####") != std::string::npos || main.find('>') != std::string::npos ||
         main.find('v') != std::string::npos || main.find('?') != std::string::npos ||
         cell.find('!') != std::string::npos;
}

TEST(RoomMap, NoBadTileWithoutABadMarkAndEveryMarkedOneExplained) {
  const std::vector<LevelPlan> levels = {demoLevel(), everyKindLevel(), asymmetricLevel(),
                                         smallLevel(), typicalLevel()};
  int badTiles = 0;
  for (const LevelPlan& plan : levels) {
    const LevelPtr level = loadedLevel(plan);
    const LevelSurvey survey = surveyLevel(*level, Layout::kStandard);
    for (const RoomSummary& summary : survey.rooms) {
      const RoomSurvey room = surveyRoom(*level, summary.index);
      const std::vector<std::string> lines = roomText(room);
      std::string text;
      for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 80u) << line;
        text += line + "\n";
      }
      for (const TileSurvey& tile : room.tiles) {
        const int row = static_cast<int>(tile.zi) + 1, col = static_cast<int>(tile.xi) + 1;
        const std::string cell = cellOf(lines, summary.rows, row, col);
        ASSERT_EQ(cell.size(), 7u) << "room " << summary.index + 1 << " row " << row;
        const std::string where = "room " + std::to_string(summary.index + 1) + " row " +
                                  std::to_string(row) + " col " + std::to_string(col) + " [" +
                                  cell + "]\n" + text;
        EXPECT_EQ(cellSaysBad(cell), tile.verdict == Verdict::kBad) << where;
        const bool listed = text.find("\nRow " + std::to_string(row) + ", col " +
                                      std::to_string(col) + ": ") != std::string::npos;
        EXPECT_EQ(listed, cell.find('!') != std::string::npos) << where;
        if (tile.verdict == Verdict::kBad) ++badTiles;
      }
    }
  }
  EXPECT_GT(badTiles, 100);
}

TEST(RoomMap, EachTriggerShowsItsOwnMarkFirstOnABadTile) {
  const LevelPtr level = loadedLevel(everyKindLevel());
  const RoomSurvey room = surveyRoom(*level, 0);
  const std::vector<std::string> lines = roomText(room);
  const struct {
    int row, col;
    const char* cell;
  } cases[] = {
      {2, 5, "     0!E"},  // an end-level trigger is bad, and says which trigger
      {2, 6, "     0!C"},  // a current
      {2, 4, "     0!K"},  // kill
      {3, 2, "     0!^"},  // steep
      {3, 4, "     0!c"},  // low ceiling
      {4, 4, "     0@T"},  // Lara on a pad: caution, no '!'
      {3, 3, "     0/ "},  // gentle slope
      {2, 2, "    >2  "},  // a doorway says bad by itself
      {2, 3, "    v2  "}, {3, 5, "       ?  "},
  };
  for (const auto& c : cases) {
    std::string expected = c.cell;
    expected = expected.substr(expected.size() - 7);
    EXPECT_EQ(cellOf(lines, 5, c.row, c.col), expected) << c.row << "," << c.col;
  }
}

TEST(Views, NameTheRoomARoomIsTheAlternateOfEvenWhenItIsIndexZero) {
  const LevelPtr level = loadedLevel(everyKindLevel());
  const LevelSurvey survey = surveyLevel(*level, Layout::kStandard);
  const RoomSurvey flipped = surveyRoom(*level, 2);
  EXPECT_EQ(roomText(flipped)[0],
            "Room 3 (index 2): 5 rows x 8 cols, origin x 0, z 0, alternate of room 1.");
  EXPECT_EQ(roomText(surveyRoom(*level, 0))[0],
            "Room 1 (index 0): 5 rows x 8 cols, origin x 0, z 0, flips to room 3.");
  const std::vector<std::string> list = levelText(survey);
  EXPECT_NE(list[5].find("  alternate of 1  "), std::string::npos) << list[5];
  EXPECT_NE(list[3].find("  Lara, flips to 3  "), std::string::npos) << list[3];
  EXPECT_NE(roomJson(flipped).find("\"alternate\": null, \"alternateOf\": 1,"), std::string::npos);
  EXPECT_NE(levelJson(survey).find("\"alternateOf\": 1"), std::string::npos);
  EXPECT_NE(renderRoomSvg(flipped).find(">Room 3 (index 2): 5 rows x 8 cols, alternate of room 1"),
            std::string::npos);
  // On the plan the alternate is a dashed outline and the base room keeps its fill.
  const std::string plan = renderLevelSvg(survey);
  EXPECT_NE(plan.find("stroke-dasharray=\"4 3\"><title>Room 3 (index 2)"), std::string::npos)
      << plan;
  EXPECT_EQ(plan.find("fill=\"#b4d2b4\"><title>Room 3 (index 2)"), std::string::npos) << plan;
}

TEST(Views, NameEveryTriggerKindInTheTextAndTheJson) {
  const LevelPtr level = loadedLevel(everyKindLevel());
  const RoomSurvey room = surveyRoom(*level, 3);
  const std::string json = roomJson(room);
  const char* const names[] = {"trigger", "pad",     "switch", "key",   "pickup",
                               "heavy",   "antipad", "combat", "dummy", "type 12"};
  ASSERT_EQ(std::size(names), std::size(kTriggerTypes));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const int col = static_cast<int>(i) + 2;
    const TileCheck check = checkTile(*level, 3, 2, col);
    ASSERT_TRUE(check.tile.trigger) << col;
    EXPECT_EQ(check.tile.trigger->type, kTriggerTypes[i]);
    const std::vector<std::string> text = checkText(check, "x.phd", Notations{});
    EXPECT_NE(text[2].find(std::string(", ") + names[i] + " trigger"), std::string::npos)
        << text[2];
    const std::string tile = "{\"row\": 2, \"col\": " + std::to_string(col) + ",";
    const std::size_t at = json.find(tile);
    ASSERT_NE(at, std::string::npos) << tile;
    EXPECT_EQ(json.find("\"trigger\": {\"kind\": \"" + std::string(names[i]) + "\"", at),
              json.find("\"trigger\"", at))
        << names[i];
  }
}

// The picture's verdict drawing for the tile at row, col: "bad", "caution" or "".
std::string svgVerdict(const std::string& svg, int row, int col) {
  const std::size_t at =
      svg.find("<title>Row " + std::to_string(row) + ", col " + std::to_string(col) + ":");
  if (at == std::string::npos) return "missing";
  const std::size_t next = svg.find("<rect", at);
  const std::string drawn = svg.substr(at, next - at);
  if (drawn.find("class=\"bad\"") != std::string::npos) return "bad";
  if (drawn.find("class=\"caution\"") != std::string::npos) return "caution";
  return "";
}

TEST(Views, AgreeOnEachSideOfEveryLimit) {
  // A room of floor only, so that no wall shares a corner from row 2, col 2 on.
  // Sector heights are whole clicks: 768 and 512 units are the nearest
  // headrooms on each side of the limit that a level can hold.
  const struct {
    int slopeX, slopeZ;
    std::int8_t ceiling;  // clicks; the floor is at 0
    Verdict verdict;
  } cases[] = {
      {0, 0, -16, Verdict::kGood},
      {2, 0, -16, Verdict::kCaution},
      {3, 0, -16, Verdict::kBad},
      {-2, 0, -16, Verdict::kCaution},
      {-3, 0, -16, Verdict::kBad},
      {0, 2, -16, Verdict::kCaution},
      {0, 3, -16, Verdict::kBad},
      {0, -2, -16, Verdict::kCaution},
      {0, -3, -16, Verdict::kBad},
      {0, 0, -kHeadroom / kClick, Verdict::kGood},
      {0, 0, -kHeadroom / kClick + 1, Verdict::kBad},
  };
  LevelPlan plan;
  FloorDataPlan data;
  RoomPlan room = walledRoom(0, 0, 4, 12, 0, -16);
  for (int zi = 0; zi < 4; ++zi)
    for (int xi = 0; xi < 12; ++xi) sectorOf(room, zi, xi) = SectorPlan{0, -1, 255, 0, 255, -16};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SectorPlan& sector = tile(room, 2, static_cast<int>(i) + 2);
    sector.ceiling = cases[i].ceiling;
    if (cases[i].slopeX != 0 || cases[i].slopeZ != 0)
      sector.floorDataIndex = data.add({floorSlope(cases[i].slopeX, cases[i].slopeZ)});
  }
  sectorOf(room, 0, 0).roomAbove = 1;  // a way out, so that the room is not closed
  plan.rooms = {room, walledRoom(20, 0, 3, 3, 0, -16)};
  plan.floorDataWords = data.words;
  plan.entities = {EntityPlan{}};
  const LevelPtr level = loadedLevel(plan);
  const RoomSurvey survey = surveyRoom(*level, 0);
  const std::vector<std::string> map = roomText(survey);
  const std::string svg = renderRoomSvg(survey);
  const std::string json = roomJson(survey);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const int col = static_cast<int>(i) + 2;
    const std::string where = "slope " + std::to_string(c.slopeX) + "," + std::to_string(c.slopeZ) +
                              " ceiling " + std::to_string(c.ceiling);
    const TileSurvey& tile = *survey.at(1, col - 1);
    EXPECT_EQ(tile.verdict, c.verdict) << where;
    const std::string cell = cellOf(map, 4, 2, col);
    EXPECT_EQ(cell.find('!') != std::string::npos, c.verdict == Verdict::kBad) << where << cell;
    EXPECT_EQ(svgVerdict(svg, 2, col), c.verdict == Verdict::kGood ? "" : verdictName(c.verdict))
        << where;
    const std::string tileJson = "{\"row\": 2, \"col\": " + std::to_string(col) + ",";
    const std::size_t at = json.find(tileJson);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(json.find(std::string("\"verdict\": \"") + verdictName(c.verdict) + "\"", at),
              json.find("\"verdict\"", at))
        << where;
  }
}

TEST(Pictures, StayBoundedWhateverTheLevelSays) {
  // A room of 0 x 65535 sectors, and one of 1 x 1024 real ones, the most the
  // reader takes.
  RoomPlan empty = walledRoom(0, 0, 1, 1, 0, -16);
  empty.zSectors = 0;
  empty.xSectors = 65535;
  empty.sectors.clear();
  RoomPlan wide = walledRoom(0, 2, 1, 1, 0, -16);
  wide.xSectors = 1024;
  wide.sectors.assign(1024, SectorPlan{0, -1, 255, 0, 255, -16});
  // One room at the far end of the world, beside the demo's rooms.
  LevelPlan far = demoLevel();
  far.rooms.push_back(walledRoom(0, 0, 3, 3, 0, -16));
  far.rooms.back().x = 2147483647 - 1024 + 1;
  LevelPlan hostile = demoLevel();
  hostile.rooms.push_back(empty);
  hostile.rooms.push_back(wide);
  for (const LevelPlan& plan : {hostile, far}) {
    const LevelPtr level = loadedLevel(plan);
    const LevelSurvey survey = surveyLevel(*level, Layout::kStandard);
    const std::string picture = renderLevelSvg(survey);
    EXPECT_EQ(pictureViolation(picture), "");
    for (const RoomSummary& room : survey.rooms)
      EXPECT_EQ(pictureViolation(renderRoomSvg(surveyRoom(*level, room.index))), "") << room.index;
  }
  // Far-flung rooms are drawn apart: the demo's rooms keep 24 pixels a tile.
  const LevelPtr level = loadedLevel(far);
  const std::string plan = renderLevelSvg(surveyLevel(*level, Layout::kStandard));
  EXPECT_NE(plan.find("<rect x=\"24\" y=\"156\" width=\"144\" height=\"144\" fill=\"#b4d2b4\">"),
            std::string::npos)
      << plan.substr(0, 2000);
  EXPECT_NE(plan.find("<title>x skips "), std::string::npos);
}

TEST(Pictures, PutLaraAtHerExactCornerFromARoomOriginBetweenTiles) {
  LevelPlan plan;
  RoomPlan room = walledRoom(0, 0, 4, 5, 0, -16);
  room.x = 1000;
  room.z = -1500;
  tile(room, 1, 1).roomAbove = 1;  // a way out, so that the room is not closed
  plan.rooms = {room, walledRoom(20, 0, 3, 3, 0, -16)};
  EntityPlan lara;
  lara.x = 1000 + 2 * kTileSize;  // the corner of row 2, col 3
  lara.z = -1500 + 1 * kTileSize;
  plan.entities = {lara};
  const LevelPtr level = loadedLevel(plan);
  const RoomSurvey survey = surveyRoom(*level, 0);
  // Tiles of 40 pixels from x 48; the grid's bottom at 36 + 4 × 40.
  EXPECT_NE(renderRoomSvg(survey).find("<circle cx=\"128\" cy=\"156\""), std::string::npos);
  EXPECT_EQ(roomText(survey)[0], "Room 1 (index 0): 4 rows x 5 cols, origin x 1000, z -1500.");
  const std::vector<std::string> list = levelText(surveyLevel(*level, Layout::kStandard));
  EXPECT_NE(list[3].find("  1000,-1500  "), std::string::npos) << list[3];
  EXPECT_NE(roomJson(survey).find("\"originX\": 1000, \"originZ\": -1500"), std::string::npos);
}

// The fields of a line of the list: what stands between runs of two or more spaces.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = line.find_first_not_of(' ');
  while (at != std::string::npos) {
    const std::size_t end = line.find("  ", at);
    fields.push_back(line.substr(at, end == std::string::npos ? end : end - at));
    at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
  }
  return fields;
}

TEST(RoomList, KeepsEveryValueApartWhateverItsWidth) {
  LevelSurvey level;
  const std::int32_t low = -2147483647 - 1, high = 2147483647;
  const struct {
    std::int32_t x, z, yTop, yBottom;
    int rows, cols;
  } cases[] = {
      {low, high, low, high, 65535, 65535},
      {-2097152 * 1024, 2097151 * 1024, -1, 0, 5, 5},
      {1000, -1500, 0, 0, 0, 3},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    RoomSummary room;
    room.index = static_cast<int>(i);
    room.originX = cases[i].x;
    room.originZ = cases[i].z;
    room.yTop = cases[i].yTop;
    room.yBottom = cases[i].yBottom;
    room.rows = cases[i].rows;
    room.cols = cases[i].cols;
    level.rooms.push_back(room);
  }
  const std::vector<std::string> lines = levelText(level);
  ASSERT_EQ(fieldsOf(lines[2]).size(), 8u) << lines[2];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::vector<std::string> fields = fieldsOf(lines[3 + i]);
    ASSERT_EQ(fields.size(), 8u) << lines[3 + i];
    EXPECT_EQ(fields[2], std::to_string(cases[i].x) + "," + std::to_string(cases[i].z));
    EXPECT_EQ(fields[3], std::to_string(cases[i].rows) + " x " + std::to_string(cases[i].cols));
    EXPECT_EQ(fields[4], std::to_string(cases[i].yTop) + ".." + std::to_string(cases[i].yBottom));
  }
}

}  // namespace
}  // namespace startset
