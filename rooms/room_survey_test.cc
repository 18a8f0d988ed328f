#include "rooms/room_survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "level/start_item.h"
#include "rooms/text_report.h"
#include "rooms/words.h"
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

std::int32_t heightAt(std::int64_t row, std::int64_t col) {
  return static_cast<std::int32_t>(-(8 * (row - 1) + (col - 1)) * 256);
}

TEST(RoomSurvey, EveryTileOfAnAsymmetricRoomHasItsOwnHeight) {
  const LevelPtr level = loadedLevel(asymmetricLevel());
  const RoomSurvey room = surveyRoom(*level, 1);
  ASSERT_EQ(room.summary.rows, 5);
  ASSERT_EQ(room.summary.cols, 7);
  EXPECT_EQ(room.summary.originX, 3 * 1024);
  EXPECT_EQ(room.summary.originZ, -2 * 1024);
  ASSERT_EQ(room.tiles.size(), 35u);
  for (int row = 1; row <= 5; ++row) {
    for (int col = 1; col <= 7; ++col) {
      const TileSurvey& tile = *room.at(row - 1, col - 1);
      EXPECT_EQ(tile.zi, row - 1);
      EXPECT_EQ(tile.xi, col - 1);
      EXPECT_EQ(tile.floor, heightAt(row, col)) << row << "," << col;
      EXPECT_EQ(tile.lara, row == 2 && col == 5) << row << "," << col;

      const TileCheck check = checkTile(*level, 1, row, col);
      EXPECT_EQ(check.tile.floor, heightAt(row, col)) << row << "," << col;
      // On the first and last row the game reads the column clamped to
      // 2..cols-1; a floor at exactly -512 takes the void's path on frame 1
      // but ends on that floor, as any other does.
      const int landCol = row == 1 || row == 5 ? std::clamp(col, 2, 6) : col;
      EXPECT_FALSE(check.tile.has(ReasonCode::kVoid)) << row << "," << col;
      ASSERT_TRUE(check.landsIn) << row << "," << col;
      EXPECT_EQ(check.landsIn->tile.room, 1);
      EXPECT_EQ(check.landsIn->tile.zi, row - 1);
      EXPECT_EQ(check.landsIn->tile.xi, landCol - 1) << row << "," << col;
      EXPECT_EQ(check.landsIn->y, heightAt(row, landCol));

      // A point inside the tile, as a viewer shows it, finds the same tile.
      const auto hits =
          roomsAt(*level, 3 * 1024 + (col - 1) * 1024 + 1023, -2 * 1024 + (row - 1) * 1024 + 512);
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0].place.room, 1);
      EXPECT_EQ(hits[0].place.zi, row - 1);
      EXPECT_EQ(hits[0].place.xi, col - 1);
      EXPECT_EQ(hits[0].floor, heightAt(row, col));
    }
  }
  for (const auto& [row, col] : {std::pair{0, 1}, {1, 0}, {6, 1}, {1, 8}})
    EXPECT_EQ(room.at(row - 1, col - 1), nullptr) << row << "," << col;
  EXPECT_TRUE(roomsAt(*level, 3 * 1024 - 1, -1).empty());  // west of room 2, south of room 1

  const LevelSurvey survey = surveyLevel(*level, Layout::kStandard);
  ASSERT_TRUE(survey.lara);
  EXPECT_EQ(survey.lara->room, 1);
  EXPECT_EQ(survey.lara->zi, 1);
  EXPECT_EQ(survey.lara->xi, 4);
}

TEST(RoomSurvey, TheMapPutsNorthUpAndColumnsLeftToRight) {
  const LevelPtr level = loadedLevel(asymmetricLevel());
  const std::vector<std::string> lines = roomText(surveyRoom(*level, 1));
  // The header, a blank line and the column numbers; then rows 5 down to 1.
  ASSERT_GT(lines.size(), 8u);
  for (int row = 5; row >= 1; --row) {
    const std::string& line = lines[3 + static_cast<std::size_t>(5 - row)];
    ASSERT_EQ(line.substr(0, 4), "   " + std::to_string(row)) << line;
    for (int col = 1; col <= 7; ++col) {
      const std::string cell = line.substr(4 + 7 * static_cast<std::size_t>(col - 1), 5);
      EXPECT_EQ(std::stoi(cell), heightAt(row, col) / 256) << line << " col " << col;
    }
  }
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u) << line;
    for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
  }
}

TEST(RoomSurvey, VerdictsOnTheDemoLevelFollowWhatTheGameDoes) {
  const LevelPtr level = loadedLevel(demoLevel());
  const struct {
    int room, row, col;
    TileKind kind;
    Verdict verdict;
    const char* reason;  // a part of one of the reasons; "" for none
    int landsRoom;       // 0: lands nowhere
    int landsRow, landsCol, landsY;
  } cases[] = {
      {1, 3, 3, TileKind::kFloor, Verdict::kGood, "", 1, 3, 3, 0},
      // A floor at exactly -512 takes the void's path on frame 1 but ends on
      // that floor: she stands there.
      {1, 4, 4, TileKind::kFloor, Verdict::kGood, "", 1, 4, 4, -512},
      {2, 3, 6, TileKind::kFloor, Verdict::kGood, "", 2, 3, 6, -1024},  // clear of the block
      {1, 2, 2, TileKind::kFloor, Verdict::kCaution, "a wall shares her corner", 1, 2, 2, 0},
      {1, 3, 2, TileKind::kFloor, Verdict::kCaution, "a wall shares her corner", 1, 3, 2, 0},
      {1, 3, 5, TileKind::kFloor, Verdict::kGood, "", 1, 3, 5, 0},
      // On a slope her height is the floor's at her corner: a slope of one
      // click along x lowers the low-x edge by 1023 / 4 units, three along z
      // the low-z edge by 3 × 1023 / 4.
      {1, 2, 4, TileKind::kFloor, Verdict::kCaution, "gentle slope (x 1, z 0 clicks)", 1, 2, 4,
       255},
      {1, 5, 5, TileKind::kFloor, Verdict::kCaution, "pad trigger", 1, 5, 5, 0},
      {1, 1, 1, TileKind::kWall, Verdict::kBad, "wall", 0, 0, 0, 0},
      {1, 3, 6, TileKind::kDoor, Verdict::kBad, "doorway to room 2", 2, 3, 2, 0},
      {2, 2, 7, TileKind::kPit, Verdict::kBad, "floor open to room 4", 4, 2, 3, 2048},
      {1, 5, 3, TileKind::kFloor, Verdict::kBad, "static mesh 10 stands on her corner", 1, 5, 3, 0},
      {1, 5, 4, TileKind::kFloor, Verdict::kCaution,
       "static mesh 10 with collision stands beside her corner", 1, 5, 4, 0},
      {2, 3, 4, TileKind::kFloor, Verdict::kCaution,
       "item 48, movable block 1 on her tile: she starts on top of it, 1024 units up", 2, 3, 4,
       -1024},
      {2, 3, 5, TileKind::kFloor, Verdict::kCaution,
       "item 48, movable block 1 on a tile beside her corner", 2, 3, 5, -1024},
      {2, 3, 7, TileKind::kFloor, Verdict::kCaution,
       "a flip of the room changes this tile: its kind", 2, 3, 7, -1024},
      {6, 3, 7, TileKind::kPit, Verdict::kBad, "alternate room of room 2", 4, 3, 3, 2048},
      {4, 2, 3, TileKind::kFloor, Verdict::kCaution,
       "dummy trigger: it does not fire under a standing Lara", 4, 2, 3, 2048},
      {5, 2, 2, TileKind::kFloor, Verdict::kBad, "no way out of this room", 5, 2, 2, 0},
      {2, 4, 3, TileKind::kFloor, Verdict::kBad, "steep slope (x 0, z 3 clicks)", 2, 4, 3, 767},
      {2, 4, 6, TileKind::kFloor, Verdict::kBad, "kill tile", 2, 4, 6, -1024},
      {3, 3, 3, TileKind::kFloor, Verdict::kBad, "underwater current", 3, 3, 3, 2048},
      {3, 4, 3, TileKind::kFloor, Verdict::kCaution, "water room", 3, 4, 3, 2048},
      {4, 3, 2, TileKind::kFloor, Verdict::kBad, "end-level trigger", 4, 3, 2, 2048},
      {1, 0, 3, TileKind::kOutside, Verdict::kBad, "outside the room", 0, 0, 0, 0},
      {1, 3, 7, TileKind::kOutside, Verdict::kBad, "outside the room", 0, 0, 0, 0},
      {2, -5, 100, TileKind::kOutside, Verdict::kBad, "outside the room", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string where =
        std::to_string(c.room) + " " + std::to_string(c.row) + " " + std::to_string(c.col);
    const TileCheck check = checkTile(*level, c.room - 1, c.row, c.col);
    const std::vector<std::string> reasons = reasonTexts(check.tile);
    EXPECT_EQ(check.tile.kind, c.kind) << where;
    EXPECT_EQ(check.tile.verdict, c.verdict) << where;
    if (*c.reason == '\0') {
      EXPECT_TRUE(reasons.empty()) << where << ": " << reasons.front();
    } else {
      bool found = false;
      for (const std::string& reason : reasons)
        found = found || reason.find(c.reason) != std::string::npos;
      EXPECT_TRUE(found) << where << " lacks " << c.reason;
    }
    EXPECT_EQ(check.landsIn.has_value(), c.landsRoom != 0) << where;
    if (check.landsIn && c.landsRoom != 0) {
      EXPECT_EQ(check.landsIn->tile.room + 1, c.landsRoom) << where;
      EXPECT_EQ(check.landsIn->tile.zi + 1, c.landsRow) << where;
      EXPECT_EQ(check.landsIn->tile.xi + 1, c.landsCol) << where;
      EXPECT_EQ(check.landsIn->y, c.landsY) << where;
    }
    // A suggestion only for a bad tile, and always a good tile of the same
    // room; the pool (room 3) has none, all its tiles being under water, nor
    // have the closed vault (5) and the flipped gallery (6).
    const bool hasGoodTile = c.room != 3 && c.room != 5 && c.room != 6;
    EXPECT_EQ(check.suggestion.has_value(), c.verdict == Verdict::kBad && hasGoodTile) << where;
    if (check.suggestion) {
      EXPECT_EQ(check.suggestion->room + 1, c.room);
      const TileCheck suggested =
          checkTile(*level, c.room - 1, static_cast<std::int32_t>(check.suggestion->zi + 1),
                    static_cast<std::int32_t>(check.suggestion->xi + 1));
      EXPECT_EQ(suggested.tile.verdict, Verdict::kGood) << where;
    }
  }
}

// A tile of the per-tile table below: its verdict, g, c or b, and where a
// start there lands unless it is the tile itself at its own floor: ">R.r.c"
// another room, row and col, "@Y" a height other than the tile's floor, "-"
// nowhere; then "~" and what she does there when she does not stand.
std::string verdictAndLanding(const TileCheck& check) {
  // Appended piece by piece: MinGW's GCC 12 misreads a literal joined to a
  // temporary string as an overlapping copy (-Wrestrict).
  std::string entry(1, verdictName(check.tile.verdict)[0]);
  if (!check.landsIn) {
    entry += '-';
    return entry;
  }
  const Landing& l = *check.landsIn;
  if (l.tile.room != check.room || l.tile.zi + 1 != check.row || l.tile.xi + 1 != check.col) {
    for (const std::int64_t part : {std::int64_t{l.tile.room} + 1, l.tile.zi + 1, l.tile.xi + 1}) {
      entry += entry.size() == 1 ? '>' : '.';
      entry += std::to_string(part);
    }
  }
  if (check.tile.floor != l.y) {
    entry += '@';
    entry += std::to_string(l.y);
  }
  if (l.outcome != StartOutcome::kStands) {
    entry += '~';
    for (const char* c = outcomeWord(l.outcome); *c != '\0'; ++c) entry += *c == ' ' ? '_' : *c;
  }
  return entry;
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(RoomSurvey, EveryTileOfTheDemoLevelHasItsReviewedVerdictAndLanding) {
  const LevelPtr level = loadedLevel(demoLevel());
  // Each room's rows from the north (its last row) down to row 1, as its map
  // shows them; one entry a column.
  const std::vector<std::vector<std::string>> rooms = {
      // 1, the hall: a statue amid row 5, col 3
      {
          "b- b- b- b-    b- b-",
          "b- c  b  c     c  b-",
          "b- c  g  g     g  b-",
          "b- c  g  g     g  b>2.3.2@0",
          "b- c  c  c@255 c  b-",
          "b- b- b- b-    b- b-",
      },
      // 2, the gallery: a block on row 3, col 4, a bridge over the pit
      {
          "b-        b- b-    b>3.2.2@2048~swims b- b- b-     b-",
          "b-        c  b@767~slides c       c  b~burns g            b-",
          "b>1.3.5@0 c  g            c@-1024 c  g       c            b-",
          "b-        c  c            c       c  c       b>4.2.3@2048 b-",
          "b-        b- b-           b-      b- b-      b-           b-",
      },
      // 3, the pool, under water; on its first row the game reads the
      // column beside the corner, in the gallery, where she leaves the water
      // and drops onto its floor (from the gallery's pit she dives into the
      // pool)
      {
          "b-                b-                b-      b-",
          "b-                c~swims           c~swims b-",
          "b-                c~swims           b~swims b-",
          "b-                c~swims           c~swims b-",
          "b>2.4.3@767~slides b>2.4.4@0        b-      b-",
      },
      // 4, the cellar: the dummy trigger under the pit
      {
          "b- b- b- b-",
          "b- b~ends_the_level  g  b-",
          "b- c  c  b-",
          "b- b- b- b-",
      },
      // 5, the vault, closed
      {
          "b- b- b- b-",
          "b- b  b  b-",
          "b- b  b  b-",
          "b- b- b- b-",
      },
      // 6, the gallery flipped: every tile bad
      {
          "b-        b- b-    b>3.2.2@2048~swims b- b- b-     b-",
          "b-        b  b@767~slides b     b  b~burns b       b-",
          "b>1.3.5@0 b  b     b            b  b  b>4.3.3@2048 b-",
          "b-        b  b     b            b  b  b>4.2.3@2048 b-",
          "b-        b- b-    b-           b- b- b-           b-",
      },
  };
  ASSERT_EQ(surveyLevel(*level, Layout::kStandard).rooms.size(), rooms.size());
  for (std::size_t room = 0; room < rooms.size(); ++room) {
    const RoomSurvey survey = surveyRoom(*level, static_cast<int>(room));
    EXPECT_EQ(rooms[room].size(), static_cast<std::size_t>(survey.summary.rows)) << room + 1;
    for (int row = survey.summary.rows; row >= 1; --row) {
      // The check of each tile, and the same tile in the room's map, which
      // shares the level's floor data and items across its tiles.
      std::vector<std::string> found, mapped;
      for (int col = 1; col <= survey.summary.cols; ++col) {
        const TileCheck check = checkTile(*level, static_cast<int>(room), row, col);
        found.push_back(verdictAndLanding(check));
        TileCheck fromMap = check;
        fromMap.tile = *survey.at(row - 1, col - 1);
        fromMap.landsIn = fromMap.tile.landing;
        mapped.push_back(verdictAndLanding(fromMap));
      }
      const auto line = static_cast<std::size_t>(survey.summary.rows - row);
      const std::string expected = line < rooms[room].size() ? rooms[room][line] : "";
      EXPECT_EQ(wordsOf(expected), found)
          << "room " << room + 1 << ", row " << row << ": " << ::testing::PrintToString(found);
      EXPECT_EQ(mapped, found) << "room " << room + 1 << ", row " << row << " in the map";
    }
  }
}

// The page surveys every room at once, with one look at the level's facts:
// each room must come out as its own survey does, Lara's mark included.
TEST(RoomSurvey, EveryRoomAtOnceIsEachRoomOnItsOwn) {
  for (const LevelPlan& plan : {demoLevel(), everyKindLevel(), smallLevel()}) {
    const LevelPtr level = loadedLevel(plan);
    const std::vector<RoomSurvey> all = surveyRooms(*level);
    ASSERT_EQ(all.size(), plan.rooms.size());
    for (std::size_t room = 0; room < all.size(); ++room) {
      const RoomSurvey alone = surveyRoom(*level, static_cast<int>(room));
      EXPECT_EQ(roomText(all[room]), roomText(alone)) << room + 1;
      ASSERT_EQ(all[room].tiles.size(), alone.tiles.size()) << room + 1;
      for (std::size_t t = 0; t < alone.tiles.size(); ++t) {
        EXPECT_EQ(all[room].tiles[t].verdict, alone.tiles[t].verdict) << room + 1 << " " << t;
        EXPECT_EQ(all[room].tiles[t].lara, alone.tiles[t].lara) << room + 1 << " " << t;
        EXPECT_EQ(reasonTexts(all[room].tiles[t]), reasonTexts(alone.tiles[t]))
            << room + 1 << " " << t;
      }
    }
  }
}

TEST(RoomSurvey, TheNearestGoodTileIsSuggested) {
  const LevelPtr level = loadedLevel(demoLevel());
  const struct {
    int room, row, col, suggestedRow, suggestedCol;
  } cases[] = {{2, 2, 7, 3, 6}, {1, 3, 6, 3, 5}, {1, 0, 3, 3, 3}, {2, 4, 6, 3, 6}};
  for (const auto& c : cases) {
    const TileCheck check = checkTile(*level, c.room - 1, c.row, c.col);
    ASSERT_TRUE(check.suggestion) << c.room << " " << c.row << " " << c.col;
    EXPECT_EQ(check.suggestion->zi + 1, c.suggestedRow) << c.room << " " << c.row << " " << c.col;
    EXPECT_EQ(check.suggestion->xi + 1, c.suggestedCol) << c.room << " " << c.row << " " << c.col;
  }
}

TEST(RoomSurvey, LowCeilingsAlternateRoomsAndEmptyTablesAreBad) {
  LevelPlan plan;
  plan.rooms = {walledRoom(0, 0, 4, 4, 0, -16), walledRoom(0, 0, 4, 4, 0, -16),
                walledRoom(10, 0, 4, 4, 0, -16)};
  tile(plan.rooms[0], 3, 3).ceiling = -2;   // 512 units of headroom
  tile(plan.rooms[0], 3, 2).ceiling = -3;   // 768: enough
  plan.rooms[0].alternateRoom = 1;          // room 2 is room 1 flipped
  tile(plan.rooms[0], 1, 1).roomAbove = 2;  // a way out, so that room 1 is not closed
  plan.rooms[2].zSectors = 0;               // a table of 0 × 4
  plan.rooms[2].sectors.clear();
  const LevelPtr level = loadedLevel(plan);

  const TileCheck low = checkTile(*level, 0, 3, 3);
  EXPECT_EQ(low.tile.verdict, Verdict::kBad);
  EXPECT_EQ(reasonTexts(low.tile).at(0),
            "stuck: 512 units from floor to ceiling at her point, she needs more than 762");
  EXPECT_EQ(checkTile(*level, 0, 3, 2).tile.verdict, Verdict::kCaution);  // a wall at her corner

  const TileCheck flipped = checkTile(*level, 1, 3, 3);
  EXPECT_EQ(flipped.tile.verdict, Verdict::kBad);
  EXPECT_EQ(reasonTexts(flipped.tile).back(),
            "alternate room of room 1: it is not there until a flip");
  EXPECT_FALSE(flipped.suggestion);

  const TileCheck empty = checkTile(*level, 2, 1, 1);
  EXPECT_EQ(empty.tile.kind, TileKind::kOutside);
  EXPECT_EQ(reasonTexts(empty.tile), std::vector<std::string>{"room 3 has no tiles"});

  const LevelSurvey survey = surveyLevel(*level, Layout::kStandard);
  ASSERT_EQ(survey.rooms.size(), 3u);
  EXPECT_EQ(survey.rooms[0].alternate, 1);
  EXPECT_EQ(survey.rooms[0].startTiles, 3);  // 4 floor tiles, one with a low ceiling
  EXPECT_EQ(survey.rooms[1].startTiles, 0);
  EXPECT_EQ(survey.rooms[2].rows, 0);
  EXPECT_EQ(survey.rooms[2].cols, 4);
  EXPECT_TRUE(surveyRoom(*level, 2).tiles.empty());
  EXPECT_FALSE(survey.lara);
}

// The words of the first frames' outcomes that no floor-to-ceiling distance
// at her point tells, exactly, among the tile's reasons.
TEST(RoomSurvey, StuckAndDivingStartsSayWhatHappens) {
  const struct {
    const char* what;
    std::function<void(LevelPlan&, FloorDataPlan&)> make;
    Verdict verdict;
    const char* reason;
  } cases[] = {
      {"a ceiling of -127 over a floor at -768",
       [](LevelPlan& p, FloorDataPlan&) {
         tile(p.rooms[0], 3, 3).floor = -3;
         tile(p.rooms[0], 3, 3).ceiling = -127;
       },
       Verdict::kBad,
       "stuck: the ceiling at her point has no height (-127) and her floor lies above y -512"},
      {"a floor at -512 under a ceiling of -127: she stands",
       [](LevelPlan& p, FloorDataPlan&) {
         tile(p.rooms[0], 3, 3).floor = -2;
         tile(p.rooms[0], 3, 3).ceiling = -127;
       },
       Verdict::kGood, ""},
      {"a dry start under the water room above",
       [](LevelPlan& p, FloorDataPlan&) {
         p.rooms[1].flags = 1;
         tile(p.rooms[0], 3, 3).ceiling = -1;
         tile(p.rooms[0], 3, 3).roomAbove = 1;
         tile(p.rooms[1], 3, 3).floor = -1;
         tile(p.rooms[1], 3, 3).roomBelow = 0;
       },
       Verdict::kCaution,
       "her middle lies in water room 2: she dives in on the second frame and swims"},
      {"a wall west of her corner on a slope: pushed to 762",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.entities.push_back(itemAt(68, 2, 2, -788));
         tile(p.rooms[0], 3, 3).floorDataIndex =
             f.add({floorSlope(1, 0), trigger(8, {action(0, 1)})});
         tile(p.rooms[0], 3, 2).floor = -127;
       },
       Verdict::kBad,
       "stuck: the first frames move her into her tile, where floor and ceiling are 762 units "
       "apart, she needs more than 762"},
      {"a trigger whose camera action names camera 2 of 2",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.cameras = 2;
         tile(p.rooms[0], 3, 3).floorDataIndex =
             f.add({trigger(0, {action(1, 2), 0, action(0, 0)})});
       },
       Verdict::kBad,
       "the trigger that fires names camera 2, past the level's 2: the game reads past its camera "
       "table"},
      {"a trigger whose camera action names camera 1 of 2",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.cameras = 2;
         tile(p.rooms[0], 3, 3).floorDataIndex =
             f.add({trigger(0, {action(1, 1), 0, action(0, 0)})});
       },
       Verdict::kCaution, "trigger trigger: it fires on the first frame"},
      {"a dummy whose current action names camera 5 of 2 never fires",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.cameras = 2;
         tile(p.rooms[0], 3, 3).floorDataIndex = f.add({trigger(8, {action(2, 5)})});
       },
       Verdict::kGood, "dummy trigger: it does not fire under a standing Lara"},
  };
  for (const auto& c : cases) {
    LevelPlan plan;
    plan.rooms = {walledRoom(0, 0, 6, 6, 0, -16), walledRoom(0, 0, 6, 6, -8, -16)};
    tile(plan.rooms[0], 2, 2).roomAbove = 1;  // a way out, so that room 1 is not closed
    EntityPlan lara;
    plan.entities = {lara};
    FloorDataPlan floorData;
    c.make(plan, floorData);
    plan.floorDataWords = floorData.words;
    const LevelPtr level = loadedLevel(plan);
    const TileCheck check = checkTile(*level, 0, 3, 3);
    EXPECT_EQ(check.tile.verdict, c.verdict) << c.what;
    const std::vector<std::string> reasons = reasonTexts(check.tile);
    if (*c.reason == '\0')
      EXPECT_TRUE(reasons.empty()) << c.what << ": " << reasons.front();
    else
      EXPECT_NE(std::find(reasons.begin(), reasons.end(), c.reason), reasons.end())
          << c.what << ": " << ::testing::PrintToString(reasons);
  }
}

// The demo with a gentle slope in the sealed vault: a caution from the
// first frames on a tile that a later rule (the closed room) makes bad.
LevelPlan slopeInTheVault() {
  LevelPlan plan = demoLevel();
  const auto index = static_cast<std::uint16_t>(plan.floorDataWords.size());
  plan.floorDataWords.insert(plan.floorDataWords.end(), {0x8002, 0x0001});  // slope x 1, last
  tile(plan.rooms[4], 2, 2).floorDataIndex = index;
  return plan;
}

// The list counts start tiles from verdicts alone, and stops judging a tile
// once it is bad; the map works out every reason. Both must agree on every
// room of levels with random floor data, of one at capacity, and where a
// caution is followed by a rule that makes the tile bad.
TEST(RoomSurvey, TheListCountsWhatTheMapsShow) {
  int bad = 0;
  int start = 0;
  for (const LevelPlan& plan :
       {demoLevel(), slopeInTheVault(), smallLevel(), typicalLevel(), capacityLevel()}) {
    const LevelPtr level = loadedLevel(plan);
    const LevelSurvey list = surveyLevel(*level, Layout::kStandard);
    for (const RoomSummary& room : list.rooms) {
      const RoomSurvey map = surveyRoom(*level, room.index);
      EXPECT_EQ(room.startTiles, map.summary.startTiles) << "room index " << room.index;
      EXPECT_EQ(room.doorsTo, map.summary.doorsTo) << "room index " << room.index;
      for (const TileSurvey& tile : map.tiles) {
        bad += tile.verdict == Verdict::kBad;
        start += tile.verdict != Verdict::kBad;
      }
    }
  }
  EXPECT_GT(bad, 0);
  EXPECT_GT(start, 0);
}

TEST(RoomSurvey, HugeTileNumbersWrapAsTheWrittenPositionDoes) {
  const LevelPtr level = loadedLevel(demoLevel());
  // Row 2^22 + 3 moves z by 2^32 + 2048, which wraps to row 3.
  const TileCheck check = checkTile(*level, 0, (1 << 22) + 3, 3);
  EXPECT_EQ(check.writes.z, 2048);
  EXPECT_EQ(check.tile.zi, 2);
  EXPECT_EQ(check.tile.xi, 2);
  EXPECT_EQ(check.tile.verdict, Verdict::kGood);
  const TileCheck lowest = checkTile(*level, 1, INT32_MIN, INT32_MAX);
  EXPECT_EQ(lowest.tile.kind, TileKind::kOutside);
}

}  // namespace
}  // namespace startset
