// Runs startset-rooms on level files as users do: its output byte for byte
// against reviewed transcripts, its JSON through jq, its checks against what
// startset then writes, and its promise never to write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "level/level.h"
#include "rooms/room_survey.h"
#include "tests/e2e/end_to_end.h"
#include "tests/e2e/rooms_levels.h"
#include "tests/memory_file_system.h"

namespace startset::testing {
namespace {

// Binary mode keeps the bytes as they are on disk, which a level file needs. A file that cannot be
// opened gives an empty string instead of an error, so the caller's own checks have to notice it.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A skip in SetUp keeps the test body from running, so under the prefix none of these cases starts
// the tool.
class RoomsEndToEnd : public EndToEnd {
 protected:
  // These cases run the native build; the Windows build of startset-rooms is
  // compared with it case by case under Wine by tests/e2e/win32/rooms_under_wine.sh.
  void SetUp() override {
    if (runsThroughPrefix())
      GTEST_SKIP() << "startset-rooms is checked under Wine by its own script";
  }

  // True when jq finds `filter` true of the JSON `json`.
  bool jq(const std::string& json, const std::string& filter) {
    // The JSON goes through a file, so its quotes never meet the shell. The filter stands between
    // single quotes on the command line: it may hold double quotes but no single quote.
    const std::string input = folder.write("out.json", json);
    // With -e, jq exits 0 only when the last value it prints is neither false nor null. A select
    // that matches nothing prints no value and exits nonzero, so a filter fails when the tile it
    // looks for is missing.
    const std::string command = "jq -e '" + filter + "' " + input + " > " + (folder / "jq.out");
    return std::system(command.c_str()) == 0;
  }

  // The cases name these files without a folder. demo.tub is built from the same plan as demo.phd
  // with just the tub flag set, so the two differ in layout and not in content.
  void writeLevels() {
    folder.write("demo.phd", buildLevel(demoLevel()).bytes);
    LevelPlan tub = demoLevel();
    tub.tub = true;
    folder.write("demo.tub", buildLevel(tub).bytes);
    folder.write("damaged.phd", buildLevel(damagedRoomsLevel()).bytes);
  }
};

TEST_F(RoomsEndToEnd, TextAndJsonMatchTheReviewedTranscripts) {
  writeLevels();
  // A status of 3 goes with the checks whose tile is bad. Lists, maps and --at end with 0 even on
  // the damaged level or at a place where nothing is found. --json is tried both before and after
  // the room number, and $7FFFFFFF is a hexadecimal number, the largest 32-bit integer.
  const struct {
    Args arguments;
    const char* transcript;
    int status;
  } cases[] = {
      {{"demo.phd"}, "demo_list.txt", 0},
      {{"demo.phd", "--json"}, "demo_list.json", 0},
      {{"demo.tub", "--json"}, "demo_tub_list.json", 0},
      {{"demo.phd", "1"}, "demo_room1.txt", 0},
      {{"demo.phd", "2"}, "demo_room2.txt", 0},
      {{"demo.phd", "3"}, "demo_room3.txt", 0},
      {{"demo.phd", "--json", "4"}, "demo_room4.json", 0},
      {{"demo.phd", "2", "3", "5"}, "demo_check_2_3_5.txt", 0},
      {{"demo.phd", "1", "2", "4"}, "demo_check_1_2_4.txt", 0},
      {{"demo.phd", "2", "2", "7"}, "demo_check_2_2_7.txt", 3},
      {{"demo.phd", "1", "3", "6", "--json"}, "demo_check_1_3_6.json", 3},
      {{"demo.phd", "3", "3", "3", "--json"}, "demo_check_3_3_3.json", 3},
      {{"demo.phd", "1", "-1", "$7FFFFFFF"}, "demo_check_outside.txt", 3},
      {{"demo.phd", "--at", "5000", "1500"}, "demo_at.txt", 0},
      {{"demo.phd", "--at", "10500", "1500", "--json"}, "demo_at.json", 0},
      {{"demo.phd", "--at", "-1", "0"}, "demo_at_nothing.txt", 0},
      {{"damaged.phd"}, "damaged_list.txt", 0},
      {{"damaged.phd", "1"}, "damaged_room1.txt", 0},
      {{"damaged.phd", "1", "--json"}, "damaged_room1.json", 0},
      {{"damaged.phd", "4"}, "damaged_room4.txt", 0},
      {{"damaged.phd", "3"}, "damaged_room3.txt", 0},
      {{"damaged.phd", "1", "3", "3"}, "damaged_check_1_3_3.txt", 3},
      {{"damaged.phd", "3", "1", "1", "--json"}, "damaged_check_3_1_1.json", 3},
  };
  for (const auto& c : cases) {
    const ToolRun result = runRooms(c.arguments);
    expectTranscript(result.out, c.transcript);
    EXPECT_EQ(result.status, c.status) << c.transcript;
    const std::string name = c.transcript;
    // The transcript's ending chooses the rules for the output: JSON has LF line ends and must
    // parse as an object, while text may hold CR and LF.
    if (name.ends_with(".json")) {
      EXPECT_EQ(result.out.find('\r'), std::string::npos) << name << ": LF line ends only";
      EXPECT_TRUE(jq(result.out, "type == \"object\"")) << name;
    } else {
      // Text must be printable ASCII. A byte above 127 fails either way: where char is signed it
      // is negative and below 32, where it is unsigned it is not below 127.
      for (char ch : result.out)
        EXPECT_TRUE((ch >= 32 && ch < 127) || ch == '\r' || ch == '\n') << name;
    }
  }
}

TEST_F(RoomsEndToEnd, JsonCarriesTheNamesScriptsRelyOn) {
  writeLevels();
  const std::string list = runRooms({"demo.phd", "--json"}).out;
  EXPECT_TRUE(jq(list, ".layout == \"standard\" and (.rooms | length) == 6"));
  // jq's keys come out sorted, so the expected list is sorted too and may be written in any order.
  // The comparison is exact: an added key fails as surely as a missing or renamed one.
  EXPECT_TRUE(jq(list,
                 ".rooms[0] | keys == ([\"room\", \"index\", \"x\", \"z\", \"yTop\", "
                 "\"yBottom\", \"rows\", \"cols\", \"water\", \"alternate\", \"doorsTo\", "
                 "\"startTiles\", \"originX\", \"originZ\", \"alternateOf\", \"closed\"] | "
                 "sort)"));
  // Origins are in world units of 1024 to a tile: room 2 has x 4 in tiles and originX 4096. Room 6
  // is the alternate of room 2 and shares its origin; alternateOf is the link back, given as a
  // room number counted from 1, not an index.
  EXPECT_TRUE(jq(list,
                 "[.rooms[] | [.originX, .originZ]] == [[0, 0], [4096, 0], [6144, 3072], "
                 "[8192, 0], [0, 7168], [4096, 0]] and [.rooms[] | .alternateOf] == "
                 "[null, null, null, null, null, 2] and [.rooms[] | .closed] == "
                 "[false, false, false, false, true, false]"));
  EXPECT_TRUE(jq(list,
                 ".rooms[1] | .room == 2 and .index == 1 and .x == 4 and .rows == 5 and "
                 ".cols == 8 and .doorsTo == [1, 3] and .alternate == 6"));
  EXPECT_TRUE(jq(list, ".rooms[2].water == true and .rooms[0].water == false"));
  // Row and column count from 1. In room 1, whose origin is 0, x 2560 is two whole tiles and 512
  // units more, so it falls in column 3; z gives row 3 the same way.
  EXPECT_TRUE(
      jq(list,
         ".lara == {\"room\": 1, \"index\": 0, \"row\": 3, \"col\": 3, \"x\": 2560, \"y\": 0, "
         "\"z\": 2560}"));
  EXPECT_TRUE(jq(runRooms({"demo.tub", "--json"}).out, ".layout == \"tub\""));
  // Lara's place lies in no tile here, so row and col are null, yet her stored room and position
  // are still reported unchanged.
  EXPECT_TRUE(
      jq(runRooms({"damaged.phd", "--json"}).out,
         ".lara == {\"room\": 8, \"index\": 7, \"row\": null, \"col\": null, \"x\": -5, \"y\": 0, "
         "\"z\": 70000}"));

  const std::string map = runRooms({"demo.phd", "2", "--json"}).out;
  EXPECT_TRUE(jq(map,
                 ".room == 2 and .index == 1 and .rows == 5 and .cols == 8 and "
                 "(.tiles | length) == 40"));
  EXPECT_TRUE(
      jq(map,
         ".originX == 4096 and .originZ == 0 and .water == false and "
         ".alternate == 6 and .alternateOf == null and .closed == false and "
         ".lara == {\"room\": 1, \"index\": 0, \"row\": 3, \"col\": 3, \"x\": 2560, \"y\": 0, "
         "\"z\": 2560}"));
  EXPECT_TRUE(jq(runRooms({"demo.phd", "3", "--json"}).out, ".water == true"));
  EXPECT_TRUE(jq(map,
                 ".tiles[0] | keys == ([\"row\", \"col\", \"kind\", \"floor\", \"ceiling\", "
                 "\"slope\", \"doorTo\", \"roomBelow\", \"roomAbove\", \"kill\", "
                 "\"trigger\", \"verdict\", \"reasons\", \"reasonCodes\"] | sort)"));
  // This pit is the tile checked further down as room 2, row 2, column 7, where she ends in the
  // room below, number 4.
  EXPECT_TRUE(jq(map,
                 "[.tiles[] | select(.kind == \"pit\")] | length == 1 and "
                 ".[0].row == 2 and .[0].col == 7 and .[0].roomBelow == 4"));
  EXPECT_TRUE(jq(map,
                 "[.tiles[] | select(.kill)] | .[0] | .row == 4 and .col == 6 and "
                 ".verdict == \"bad\""));
  // Without a tile at row 4, column 3 this filter prints nothing, which jq -e counts as a failure.
  EXPECT_TRUE(jq(map,
                 ".tiles[] | select(.row == 4 and .col == 3) | .slope == {\"x\": 0, "
                 "\"z\": 3}"));
  // The comparison is of arrays, so the doors must also come in tile order, here the same order as
  // doorsTo.
  EXPECT_TRUE(jq(map, "[.tiles[] | select(.kind == \"door\") | .doorTo] == [1, 3]"));

  const std::string end = runRooms({"demo.phd", "4", "3", "2", "--json"}).out;
  EXPECT_TRUE(jq(end,
                 ".tile.trigger == {\"kind\": \"trigger\", \"endsLevel\": true, "
                 "\"current\": false} and .verdict == \"bad\""));
  // The x and z written are the tile's lower corner: 4096 + 5 × 1024 = 9216 for column 6 and 2 ×
  // 1024 = 2048 for row 3. The y written, 32000, is not where she ends up; landsIn gives the
  // height she gets, -1024.
  const std::string good = runRooms({"demo.phd", "2", "3", "6", "--json"}).out;
  EXPECT_TRUE(jq(good,
                 ".writes == {\"room\": 2, \"x\": 9216, \"y\": 32000, \"z\": 2048} and "
                 ".landsIn == {\"room\": 2, \"row\": 3, \"col\": 6, \"y\": -1024, \"outcome\": "
                 "\"stands\", \"restY\": -1024} and "
                 ".suggestion == null and .reasons == [] and .verdict == \"good\""));
  // Column 7 of room 2 starts at x 4096 + 6 × 1024 = 10240. Room 4 begins at 8192, so she is 2048
  // units into it, which is column 3. The suggested tile is the one found good just above.
  const std::string pit = runRooms({"demo.phd", "2", "2", "7", "--json"}).out;
  EXPECT_TRUE(jq(pit,
                 ".landsIn == {\"room\": 4, \"row\": 2, \"col\": 3, \"y\": 2048, \"outcome\": "
                 "\"stands\", \"restY\": 2048} and "
                 ".suggestion == {\"room\": 2, \"row\": 3, \"col\": 6}"));
  // The landing alone looks like a good one; the caution comes from the item that raises the
  // floor.
  const std::string block = runRooms({"demo.phd", "2", "3", "4", "--json"}).out;
  EXPECT_TRUE(jq(block,
                 ".landsIn == {\"room\": 2, \"row\": 3, \"col\": 4, \"y\": -1024, \"outcome\": "
                 "\"stands\", \"restY\": -1024} and "
                 ".reasonCodes == [\"itemRaisesFloor\"] and .verdict == \"caution\""));
}

// What startset wrote for Lara into the level at `path`.
Entity laraIn(const std::string& path) {
  // The file is copied into memory and loaded from there, so reading the result back cannot alter
  // it. If several entities have type 0 the last one counts; if none has, a default Entity is
  // returned. The result is a copy because the level is freed on return.
  MemoryFileSystem files;
  files.files["level.phd"] = readFile(path);
  LevelPtr level = newLevel();
  EXPECT_EQ(loadLevel(*level, "level.phd", Layout::kStandard, files).result, LevelResult::kDone);
  const Entity* lara = nullptr;
  for (std::int32_t i = 0; i < level->entityCount; ++i)
    if (level->entities[i].typeId == 0) lara = &level->entities[i];
  return lara ? *lara : Entity{};
}

// The built startset on a sample of tiles; the unit tests run the same
// comparison in-process on every tile of more levels.
TEST_F(RoomsEndToEnd, TheCheckWritesWhatTheStartsetProgramWrites) {
  LevelPlan small = smallLevel();
  const struct {
    const char* name;
    LevelPlan plan;
    std::vector<int> rooms;
  } levels[] = {
      {"demo", demoLevel(), {2}},
      {"small", small, {6}},
  };
  int runs = 0;
  for (const auto& level : levels) {
    // laraIn needs an entity of type 0, so a plan that does not end with one gets a default entity
    // added at its end.
    LevelPlan plan = level.plan;
    if (plan.entities.empty() || plan.entities.back().typeId != 0) plan.entities.push_back({});
    const std::string bytes = buildLevel(plan).bytes;
    // The in-process check works on its own level loaded from the same bytes, apart from the copy
    // on disk that startset changes.
    MemoryFileSystem files;
    files.files["level.phd"] = bytes;
    LevelPtr record = newLevel();
    ASSERT_EQ(loadLevel(*record, "level.phd", Layout::kStandard, files).result, LevelResult::kDone);
    // Room numbers count from 1, as on the command line, while the rooms array and checkTile count
    // from 0; hence the room - 1 in both places.
    for (const int room : level.rooms) {
      const Room& r = record->rooms[room - 1];
      std::vector<std::pair<std::int32_t, std::int32_t>> tiles;
      // Every tile and the ring of places just outside the room.
      for (int row = 0; row <= r.zSectors + 1; ++row)
        for (int col = 0; col <= r.xSectors + 1; ++col) tiles.push_back({row, col});
      // At 1024 units a tile these values overflow 32 bits, and the check must still match the
      // program. One axis at a time is extreme. Demo's room 2, with 5 rows and 8 columns, thus
      // gives 7 × 10 = 70 places plus these 4.
      for (const std::int32_t huge : {INT32_MIN, INT32_MAX})
        tiles.insert(tiles.end(), {{huge, 1}, {1, huge}});
      for (const auto& [row, col] : tiles) {
        const TileCheck check = checkTile(*record, room - 1, row, col);
        // startset writes into the level it is given, so each run gets a fresh copy; otherwise one
        // tile's result would be the next one's input.
        const std::string path = folder.write("copy.phd", bytes);
        const ToolRun result =
            run({path, std::to_string(room), std::to_string(row), std::to_string(col)});
        // Places outside the room are expected to succeed too: startset writes a position there
        // instead of refusing.
        ASSERT_EQ(result.status, 0) << result.out;
        ++runs;
        const Entity lara = laraIn(path);
        const std::string where = std::string(level.name) + " " + std::to_string(room) + " " +
                                  std::to_string(row) + " " + std::to_string(col);
        EXPECT_EQ(lara.room, check.writes.room) << where;
        EXPECT_EQ(lara.x, check.writes.x) << where;
        EXPECT_EQ(lara.y, check.writes.y) << where;
        EXPECT_EQ(lara.z, check.writes.z) << where;
      }
    }
  }
  // The blank tag has the width of GoogleTest's own, which lines the count up with its output.
  std::printf("[          ] %d runs of startset\n", runs);
}

TEST_F(RoomsEndToEnd, UsageAndRefusalsHaveTheirStatusAndStartsetsLines) {
  writeLevels();
  // A run without arguments gives the usage text that the malformed command lines below must
  // repeat exactly.
  const ToolRun usage = runRooms({});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(
      usage.out,
      "Usage: startset-rooms LEVEL                every room, and where Lara starts now\r\n"
      "       startset-rooms LEVEL ROOM           a map of that room's floor\r\n"
      "       startset-rooms LEVEL ROOM ROW COL   check a tile: what startset would write\r\n"
      "                                           there and what the game does with it\r\n"
      "       startset-rooms LEVEL --at X Z       the rooms and tiles at world position X, Z\r\n"
      "       startset-rooms --pack PATH...       every level of files and folders: Lara's\r\n"
      "                                           start, its verdict and the level's tiles\r\n"
      "Options: --json       one JSON object for scripts\r\n"
      "         --svg FILE   also a picture: of the room, or the level's plan;\r\n"
      "                      FILE - puts the picture alone on standard output\r\n"
      "         --html FILE  also a page to choose a start: the plan, every room's\r\n"
      "                      map, each tile's verdict and startset command\r\n"
      "         --open       also the page, opened in the browser; written to a new\r\n"
      "                      temporary folder unless --html names its file\r\n"
      "Exit status: 0 done (a good or caution tile), 3 a bad tile, 2 usage, 1 refused.\r\n"
      "  With --pack: 0 every start good or caution, 3 a bad start, 1 a level that\r\n"
      "  cannot be read or a page not written, 2 usage.\r\n");
  // These fail on form alone: two or four numbers after the level, an unknown option, --at with
  // one number or after a room, --svg without its file, and options given twice.
  for (const Args& arguments : {Args{"demo.phd", "1", "2"}, Args{"demo.phd", "1", "2", "3", "4"},
                                Args{"demo.phd", "--svgx"}, Args{"demo.phd", "--at", "1"},
                                Args{"demo.phd", "2", "--at", "1", "2"}, Args{"demo.phd", "--svg"},
                                Args{"demo.phd", "--svg", "a.svg", "--svg", "b.svg"},
                                Args{"demo.phd", "--open", "--open"}}) {
    const ToolRun result = runRooms(arguments);
    EXPECT_EQ(result.out, usage.out) << arguments.size();
    EXPECT_EQ(result.status, 2);
  }

  EXPECT_EQ(runRooms({"missing.phd"}).out, notFound("missing.phd"));
  EXPECT_EQ(runRooms({"missing.phd", "1", "1", "1"}).status, 1);
  LevelPlan other = demoLevel();
  other.version = 33;
  folder.write("other.phd", buildLevel(other).bytes);
  const ToolRun wrong = runRooms({"other.phd"});
  EXPECT_EQ(wrong.out, kErrorOpening + "\r\n");
  EXPECT_EQ(wrong.status, 1);
  LevelPlan big = demoLevel();
  // One entity more than the limit of 200. The level is refused on loading, even when just one
  // room's map is asked for.
  big.entities.resize(201);
  folder.write("big.phd", buildLevel(big).bytes);
  const ToolRun refused = runRooms({"big.phd", "1"});
  EXPECT_EQ(refused.out, kErrorOpening + "Too many entities: 201, the limit is 200.\r\n\r\n");
  EXPECT_EQ(refused.status, 1);

  // The numbers just outside the range 1 to 6, and a negative one, which must be read as a room
  // and not as an option.
  for (const char* room : {"0", "7", "-1"}) {
    const ToolRun result = runRooms({"demo.phd", room, "1", "1"});
    EXPECT_EQ(result.out, std::string("Room ") + room +
                              " does not exist: the rooms of this level are 1 to 6.\r\n");
    EXPECT_EQ(result.status, 1);
  }
  // A word in place of a number is not a usage error: it ends with status 1 and startset's own
  // kind of error report under this program's name.
  const ToolRun bad = runRooms({"demo.phd", "2", "three", "5"});
  EXPECT_EQ(
      maskLocation(bad.out),
      testing::report("EConvertError", "'three' is not a valid integer value.", "startset-rooms"));
  EXPECT_EQ(bad.status, 1);
}

TEST_F(RoomsEndToEnd, APictureGoesToItsFileBesideTheUsualOutputOrAloneToStandardOutput) {
  writeLevels();
  const struct {
    Args arguments;
    int status;
  } cases[] = {{{"demo.phd"}, 0},
               {{"demo.phd", "2"}, 0},
               {{"demo.phd", "2", "2", "7", "--json"}, 3},
               {{"demo.phd", "--at", "5000", "1500"}, 0}};
  for (const auto& c : cases) {
    // The plain run sets the standard: asking for a picture in a file may change neither the
    // output nor the status.
    const ToolRun plain = runRooms(c.arguments);
    Args withFile = c.arguments;
    withFile.insert(withFile.end(), {"--svg", "picture.svg"});
    const ToolRun toFile = runRooms(withFile);
    EXPECT_EQ(toFile.out, plain.out);
    EXPECT_EQ(toFile.status, c.status);
    const std::string picture = folder.read("picture.svg");
    EXPECT_TRUE(picture.starts_with("<?xml")) << picture.substr(0, 40);

    // Five arguments mark the one --json case in the table; any new case of that length would be
    // skipped here as well.
    if (c.arguments.size() == 5) continue;  // --json and --svg - do not share the output
    Args alone = c.arguments;
    alone.insert(alone.end(), {"--svg", "-"});
    const ToolRun toOutput = runRooms(alone);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole pictures.
    EXPECT_TRUE(toOutput.out == picture);
    EXPECT_EQ(toOutput.status, c.status);
  }
  const ToolRun unwritable = runRooms({"demo.phd", "--svg", "no such folder/picture.svg"});
  EXPECT_EQ(unwritable.out, "The picture could not be written to no such folder/picture.svg.\r\n");
  EXPECT_EQ(unwritable.status, 1);
}

TEST_F(RoomsEndToEnd, ReadsALevelInAReadOnlyFolderAsNobodyAndLeavesItAsItWas) {
  const std::string shut = folder.makeFolder("shut", 0777);
  const std::string bytes = buildLevel(demoLevel()).bytes;
  const std::string level = folder.write("shut/demo.phd", bytes, 0444);
  // The folder is closed only after the level is in it, since no file can be created in a folder
  // without write permission.
  chmod(shut.c_str(), 0555);
  struct stat before {};
  ASSERT_EQ(stat(level.c_str(), &before), 0);
  RunOptions options;
  // Root passes over permission bits, so the closed folder proves something only when the tool
  // runs without privileges.
  options.unprivileged = true;
  options.folder = shut;
  const struct {
    Args arguments;
    int status;
  } cases[] = {{{"demo.phd"}, 0},
               {{"demo.phd", "2", "--json"}, 0},
               {{"demo.phd", "2", "3", "5"}, 0},
               {{"demo.phd", "2", "2", "7"}, 3},
               {{"demo.phd", "--at", "1", "1"}, 0}};
  for (const auto& c : cases) {
    const ToolRun result = runRooms(c.arguments, options);
    EXPECT_EQ(result.status, c.status) << result.out;
    EXPECT_FALSE(result.out.empty());
  }
  // The file list shows that nothing was left beside the level. The time of change, down to
  // nanoseconds, would also give away a rewrite with identical bytes.
  EXPECT_EQ(folder.files(), (std::vector<std::string>{"shut/demo.phd"}));
  EXPECT_TRUE(folder.read("shut/demo.phd") == bytes);
  struct stat after {};
  ASSERT_EQ(stat(level.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_mode, before.st_mode);

  // Run with every right to write, it still writes nothing.
  chmod(shut.c_str(), 0777);
  // The mode has now been changed on purpose, so the second round compares just the file list and
  // the bytes.
  chmod(level.c_str(), 0666);
  options.unprivileged = false;
  for (const auto& c : cases) EXPECT_EQ(runRooms(c.arguments, options).status, c.status);
  EXPECT_EQ(folder.files(), (std::vector<std::string>{"shut/demo.phd"}));
  EXPECT_TRUE(folder.read("shut/demo.phd") == bytes);
}

}  // namespace
}  // namespace startset::testing
