// Runs startset-rooms --pack on folders of levels made by the level builder:
// the report byte for byte against reviewed transcripts, its JSON field by
// field through jq, its exit statuses, and the fields of every JSON document
// held to a reviewed list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/e2e/end_to_end.h"
#include "tests/room_geometry.h"

namespace startset::testing {
namespace {

// The demo level with Lara's start item moved to `room` (an index), x, y, z.
LevelPlan demoWithLara(std::uint16_t room, std::int32_t x, std::int32_t y, std::int32_t z) {
  LevelPlan plan = demoLevel();
  EntityPlan& lara = plan.entities[1];
  lara.room = room;
  lara.x = x;
  lara.y = y;
  lara.z = z;
  return plan;
}

// The demo level with a seventh room across the world's edge at x 0: origin
// x -3072 (tile -3), z 20480 (tile 20), 4 rows by 5 cols, walled, its floor 3
// clicks up (y -768). Lara starts in it, on row 2, col 3.
LevelPlan edgeLevel() {
  LevelPlan plan = demoWithLara(6, -512, -768, 21504 + 512);
  plan.rooms.push_back(walledRoom(-3, 20, 4, 5, -3, -16));
  return plan;
}

class RoomsPack : public EndToEnd {
 protected:
  void SetUp() override {
    if (runsThroughPrefix())
      GTEST_SKIP() << "startset-rooms is checked under Wine by its own script";
  }

  // The pack folder: a good level whose name has a space, a bad one with an
  // upper-case extension, a damaged one, a TUB one, one whose name is not
  // UTF-8, and what a folder also holds that is no level of it.
  void writePack() {
    folder.write("pack/a good.phd", buildLevel(demoLevel()).bytes);
    folder.write("pack/b bad.PHD", buildLevel(demoWithLara(1, 9728, -1024, 3584)).bytes);
    const std::string whole = buildLevel(demoLevel()).bytes;
    folder.write("pack/c damaged.phd", whole.substr(0, whole.size() / 2));
    LevelPlan tub = demoLevel();
    tub.tub = true;
    folder.write("pack/d.tub", buildLevel(tub).bytes);
    folder.write("pack/\xff e.phd", buildLevel(edgeLevel()).bytes);
    folder.write("pack/notes.txt", "not a level");
    folder.makeFolder("pack/folder.phd");
    folder.write("pack/inner/deeper.phd", whole);
    folder.makeFolder("empty");
  }
};

TEST_F(RoomsPack, AFolderIsReportedLevelByLevelInTheByteOrderOfTheNames) {
  writePack();
  const ToolRun text = runRooms({"--pack", "pack", "empty"});
  expectTranscript(text.out, "pack_folder.txt");
  EXPECT_EQ(text.status, 1);
  const ToolRun json = runRooms({"--pack", "pack", "empty", "--json"});
  expectTranscript(json.out, "pack_folder.json");
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out.find('\r'), std::string::npos);

  const std::string& j = json.out;
  EXPECT_EQ(jqRaw(j, ".formatVersion | [.major, .minor] | @csv"), "1,2");
  EXPECT_EQ(jqRaw(j, "[.levels[].name] | join(\"|\")"),
            "pack/a good.phd|pack/b bad.PHD|pack/c damaged.phd|pack/d.tub|pack/\\xff e.phd|empty");
  EXPECT_EQ(jqRaw(j, "[.levels[].verdict] | join(\" \")"),
            "good bad unreadable good bad unreadable");
  EXPECT_EQ(jqRaw(j, "[.levels[].layout] | join(\" \")"),
            "standard standard standard tub standard standard");
  const std::string good = ".levels[0]";
  EXPECT_EQ(jqRaw(j, good + " | [.rooms, .goodTiles, .cautionTiles] | @csv"), "6,10,28");
  EXPECT_EQ(jqRaw(j, good + ".size"), std::to_string(buildLevel(demoLevel()).bytes.size()));
  EXPECT_EQ(jqRaw(j, good + ".lara | [.room, .index, .row, .col, .x, .y, .z] | @csv"),
            "1,0,3,3,2560,0,2560");
  EXPECT_EQ(jqRaw(j, good + ".start | [.outcome, .verdict, .tile.kind] | @csv"),
            "\"stands\",\"good\",\"floor\"");
  EXPECT_EQ(jqRaw(j, good + ".notations.console"), "tp 2 0 2");
  EXPECT_EQ(jqRaw(j, good + ".notations.location | [.X, .Y, .Z, .Room] | @csv"), "2560,0,2560,0");
  EXPECT_EQ(jqRaw(j, good + ".error == null"), "true");
  // The gallery's kill tile, row 4, col 6 of room 2.
  const std::string bad = ".levels[1]";
  EXPECT_EQ(jqRaw(j, bad + ".lara | [.room, .index, .row, .col] | @csv"), "2,1,4,6");
  EXPECT_EQ(jqRaw(j, bad + ".start | [.outcome, .verdict] | @csv"), "\"burns\",\"bad\"");
  EXPECT_EQ(jqRaw(j, bad + ".start.reasonCodes | join(\" \")"), "kill");
  EXPECT_EQ(jqRaw(j, bad + ".notations | [.room, .index, .x, .y, .z, .console] | @csv"),
            "2,1,9728,-1024,3584,\"tp 9 -1 3\"");
  const std::string damaged = ".levels[2]";
  EXPECT_EQ(jqRaw(j, damaged + " | [.size, .rooms, .lara, .start, .notations] | @json"),
            "[null,null,null,null,null]");
  EXPECT_EQ(jqRaw(j, damaged + ".error | [.code, .text] | @csv"),
            "\"ioError\",\"Read beyond end of file.\"");
  // Across the world's edge: worked out beside edgeLevel.
  const std::string edge = ".levels[4]";
  EXPECT_EQ(jqRaw(j, edge + ".lara | [.room, .index, .row, .col] | @csv"), "7,6,2,3");
  EXPECT_EQ(jqRaw(j, edge + ".start.reasonCodes | join(\" \")"), "wallAtCorner closedRoom");
  EXPECT_EQ(jqRaw(j, edge + ".notations | [.x, .y, .z, .console] | @csv"),
            "-512,-768,22016,\"tp -0.5 -0.75 21\"");
  EXPECT_EQ(jqRaw(j, ".levels[5].error | [.code, .text] | @csv"),
            "\"noLevel\",\"The folder empty holds no .phd or .tub file.\"");
  EXPECT_EQ(
      jqRaw(j, ".summary | [.levels, .good, .caution, .bad, .unreadable, .exitStatus] | @csv"),
      "6,2,0,2,2,1");
}

TEST_F(RoomsPack, EachExitStatusIsTheSameInTextAndJson) {
  writePack();
  const struct {
    Args paths;
    int status;
  } cases[] = {
      {{"pack/a good.phd", "pack/d.tub"}, 0},
      {{"pack/a good.phd", "pack/b bad.PHD"}, 3},
      {{"pack/a good.phd", "pack/c damaged.phd"}, 1},
      {{"pack/b bad.PHD", "pack/c damaged.phd"}, 1},  // cannot be read outranks bad
      {{"pack/b bad.PHD", "missing.phd"}, 1},
      {{"empty"}, 1},
  };
  for (const auto& c : cases) {
    Args arguments{"--pack"};
    arguments.insert(arguments.end(), c.paths.begin(), c.paths.end());
    EXPECT_EQ(runRooms(arguments).status, c.status) << c.paths.back();
    arguments.push_back("--json");
    const ToolRun json = runRooms(arguments);
    EXPECT_EQ(json.status, c.status) << c.paths.back();
    EXPECT_EQ(jqRaw(json.out, ".summary.exitStatus"), std::to_string(c.status)) << c.paths.back();
  }
  for (const Args& arguments :
       {Args{"--pack"}, Args{"--pack", "--json"}, Args{"--pack", "pack", "--pack", "x"},
        Args{"--pack", "pack", "--at", "1", "2"}, Args{"--pack", "pack", "--svg", "a.svg"},
        Args{"--pack", "pack", "--open"}}) {
    const ToolRun result = runRooms(arguments);
    EXPECT_EQ(result.status, 2) << arguments.size();
    EXPECT_TRUE(result.out.starts_with(arguments.size() == 2 && arguments[1] == "--json"
                                           ? kJsonFormatVersion + "\"error\": {\"code\": \"usage\""
                                           : "Usage: startset-rooms"))
        << result.out;
  }
}

TEST_F(RoomsPack, ALevelItsUserMayNotReadIsOneThatCannotBeRead) {
  SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
  folder.write("locked/a.phd", buildLevel(demoLevel()).bytes, 0000);
  folder.write("locked/b.phd", buildLevel(demoLevel()).bytes);
  RunOptions options;
  options.unprivileged = true;
  const ToolRun result = runRooms({"--pack", "locked", "--json"}, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(jqRaw(result.out, ".levels[0].error | [.code, .text] | @csv"),
            "\"ioError\",\"File access denied.\"");
  EXPECT_EQ(jqRaw(result.out, ".levels[1].verdict"), "good");
  EXPECT_EQ(folder.names("locked"), (std::vector<std::string>{"a.phd", "b.phd"}));
}

// In a folder, a name like a level's that leads nowhere (a link whose file is
// gone) is reported as a level that is not there; a folder named like a level
// is passed over.
TEST_F(RoomsPack, ALinkWhoseLevelIsGoneIsReportedNotPassedOver) {
  folder.makeFolder("gone");
  folder.makeFolder("gone/folder.phd");
  std::filesystem::create_symlink("nowhere.phd", folder / "gone/link.phd");
  const ToolRun result = runRooms({"--pack", "gone"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "gone/link.phd\r\n  Cannot be read: File gone/link.phd Not Found!.\r\n\r\n"
            "1 level: 0 good, 0 caution, 0 bad, 1 cannot be read.\r\n");
}

// The pack's page goes to FILE and each level's own page, as --html writes
// it, into a new folder beside it; nothing is written when FILE is one of the
// pack's levels under any name, or when the folder is already there.
TEST_F(RoomsPack, ThePagesGoToANewFolderBesideThePackPageAndNeverOnALevel) {
  writePack();
  folder.makeFolder("out");
  const ToolRun run = runRooms(
      {"--pack", "pack/a good.phd", "pack/c damaged.phd", "pack/d.tub", "--html", "out/pack.html"});
  EXPECT_EQ(run.status, 1) << run.out;  // the damaged level
  const std::string page = folder.read("out/pack.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(folder.names("out/pack.html.levels"),
            (std::vector<std::string>{"0001.html", "0003.html"}));
  EXPECT_NE(page.find("\"page\":\"pack.html.levels/0001.html\""), std::string::npos);
  EXPECT_NE(page.find("\"page\":\"pack.html.levels/0003.html\""), std::string::npos);
  EXPECT_EQ(page.find("0002.html"), std::string::npos);
  const struct {
    const char* level;
    const char* page;
  } levels[] = {{"pack/a good.phd", "out/pack.html.levels/0001.html"},
                {"pack/d.tub", "out/pack.html.levels/0003.html"}};
  for (const auto& l : levels) {
    EXPECT_EQ(runRooms({l.level, "--html", "single.html"}).status, 0);
    EXPECT_EQ(folder.read(l.page), folder.read("single.html")) << l.level;
  }
  // A name that needs escaping in the page's addresses.
  EXPECT_EQ(runRooms({"--pack", "pack/a good.phd", "--html", "my page.html"}).status, 0);
  EXPECT_NE(folder.read("my page.html").find("\"page\":\"my%20page.html.levels/0001.html\""),
            std::string::npos);

  const std::string before = folder.read("pack/d.tub");
  folder.makeFolder("links");
  std::filesystem::create_symlink("../pack/d.tub", folder / "links/d.html");
  const struct {
    Args arguments;
    std::string line;
  } refused[] = {
      {{"--pack", "pack", "--html", "pack/d.tub"},
       "The picture would be written over the level pack/d.tub: nothing written."},
      {{"--pack", "pack/a good.phd", "pack/d.tub", "--html", "links/d.html"},
       "The picture would be written over the level links/d.html: nothing written."},
      {{"--pack", "pack/a good.phd", "--html", "out/pack.html"},
       "The folder for the levels' pages out/pack.html.levels already exists: nothing written. "
       "Remove it or choose another page."},
      {{"--pack", "pack/a good.phd", "--html", "pack"},
       "The picture cannot be written to pack: it is a folder, a device, a pipe or a socket, not "
       "a file. Nothing written."},
  };
  for (const auto& r : refused) {
    const std::vector<std::string> files = folder.files();
    const ToolRun result = runRooms(r.arguments);
    EXPECT_EQ(result.out, r.line + "\r\n") << r.arguments.back();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(folder.files(), files) << "nothing written: " << r.arguments.back();
    Args json = r.arguments;
    json.push_back("--json");
    EXPECT_EQ(jqRaw(runRooms(json).out, ".error | [.code, .text] | @csv"),
              "\"pageNotWritten\",\"" + r.line + "\"");
  }
  EXPECT_EQ(folder.read("pack/d.tub"), before);

  // A page named by a loop of links is refused as a single level's is.
  std::filesystem::create_symlink("loop.html", folder / "links/loop.html");
  const Args loop{"--pack", "pack/a good.phd", "--html", "links/loop.html"};
  const ToolRun looped = runRooms(loop);
  EXPECT_EQ(looped.out, "The picture could not be written to links/loop.html.\r\n");
  EXPECT_EQ(looped.status, 1);
  EXPECT_EQ(runRooms({"pack/a good.phd", "--html", "links/loop.html"}).out, looped.out);
  EXPECT_FALSE(std::filesystem::exists(folder / "links/loop.html.levels"));
  std::filesystem::remove(folder / "links/loop.html");
}

// How far a pack has come shows on standard error only when it is a
// terminal and the pack more than five levels: while each level is read,
// wiped before its report, which is the same as without a terminal.
TEST_F(RoomsPack, AProgressLineShowsOnATerminalForMoreThanAFewLevels) {
  SKIP_WHEN_PREFIXED("a terminal of the test's does not reach a prefixed command");
  for (int i = 1; i <= 6; ++i)
    folder.write("six/" + std::to_string(i) + ".phd", buildLevel(demoLevel()).bytes);
  RunOptions terminal;
  terminal.errorToTerminal = true;
  const ToolRun shown = runRooms({"--pack", "six"}, terminal);
  std::string expected;
  for (int i = 1; i <= 6; ++i)  // shown while the level is read, wiped before its report
    expected += "\rLevel " + std::to_string(i) + " of 6...\r" + std::string(15, ' ') + "\r";
  EXPECT_EQ(shown.err, expected);
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, runRooms({"--pack", "six"}).out);  // and nothing on a pipe
  std::filesystem::remove(folder / "six/6.phd");
  EXPECT_EQ(runRooms({"--pack", "six"}, terminal).err, "");
}

// Each notation of a checked tile, worked out by hand on the room of
// edgeLevel: origin x -3072, z 20480, floor y -768 (-0.75 tiles). Row 2 is z
// 21504..22528, centre 22016: the console's 21, moved on by half a tile.
// Col 3 is x -1024..0, centre -512: -0.5, a negative number being never
// moved on; col 4 is x 0..1024, centre 512: 0, moved on like any whole one.
TEST_F(RoomsPack, ACheckedTileIsNamedInEveryNotation) {
  folder.write("edge.phd", buildLevel(edgeLevel()).bytes);
  const struct {
    const char* row;
    const char* col;
    const char* console;
    std::int32_t x;
  } cases[] = {
      {"2", "3", "tp -0.5 -0.75 21", -512},
      {"2", "4", "tp 0 -0.75 21", 512},
      {"3", "2", "tp -1.5 -0.75 22", -1536},
  };
  for (const auto& c : cases) {
    const ToolRun text = runRooms({"edge.phd", "7", c.row, c.col});
    const std::string z = std::string(c.row) == "2" ? "22016" : "23040";
    const std::string x = std::to_string(c.x);
    const std::string location = "{\"X\":" + x + ",\"Y\":-768,\"Z\":" + z + ",\"Room\":6}";
    EXPECT_NE(
        text.out.find("\r\n  Console: " + std::string(c.console) + "\r\n  Location: " + location +
                      "\r\n  World: x " + x + ", y -768, z " + z + " in room 7 (index 6)\r\n"),
        std::string::npos)
        << text.out;
    const ToolRun json = runRooms({"edge.phd", "7", c.row, c.col, "--json"});
    EXPECT_EQ(jqRaw(json.out, ".notations | [.room, .index, .x, .y, .z] | @csv"),
              "7,6," + x + ",-768," + z);
    EXPECT_EQ(jqRaw(json.out, ".notations.console"), c.console);
    EXPECT_EQ(jqRaw(json.out, ".notations.location | tojson"), location);
  }
  // A wall: the game finds no floor, and no notation names it.
  EXPECT_EQ(jqRaw(runRooms({"edge.phd", "7", "1", "1", "--json"}).out, ".notations == null"),
            "true");
}

// Where a tile has no console line, every view says why: a tile the game
// finds no floor on, or one at the edge of the console's 32 bits (the middle
// tile of reachEdgeLevel's room 7, from x 2^31 - 100). JSON's noNotations
// gives the same as a code, null where the notations are there.
TEST_F(RoomsPack, ATileWithNoConsoleLineSaysWhy) {
  folder.write("reach.phd", buildLevel(reachEdgeLevel()).bytes);
  LevelPlan walled = demoWithLara(0, 512, 0, 512);  // room 1's corner: a wall
  folder.write("edges/a walled.phd", buildLevel(walled).bytes);
  LevelPlan edge = reachEdgeLevel();
  EntityPlan& lara = edge.entities[1];
  lara.room = 6;
  lara.x = 2147483600;
  lara.z = 1536;
  folder.write("edges/b edge.phd", buildLevel(edge).bytes);
  const char* const noFloor = "  No console line: the game finds no floor for her there.";
  const char* const outOfReach =
      "  No console line: the console reaches no point of her tile, at the edge of 32 bits.";
  const struct {
    Args run;
    std::vector<const char*> lines;  // in the text, whole
    const char* filter;              // of the JSON
    const char* json;
  } cases[] = {
      {{"reach.phd", "7", "2", "2"},
       {"The game puts her in room 7 (index 6), row 2, col 2, on the floor at y 0.",
        "The tile in other tools, at its centre on that floor:", outOfReach},
       "[.noNotations, .notations] | @json",
       "[\"outOfReach\",null]"},
      {{"reach.phd", "1", "3", "3"},
       {"  Console: tp 2 0 2"},
       "[.noNotations, .notations.console] | @json",
       "[null,\"tp 2 0 2\"]"},
      {{"reach.phd", "1", "1", "1"},
       {"The game finds no floor for her."},
       "[.noNotations, .notations] | @json",
       "[\"noFloor\",null]"},
      {{"--pack", "edges"},
       {"  The game: no floor for her; verdict bad", noFloor, outOfReach},
       "[.levels[] | [.noNotations, .notations]] | @json",
       "[[\"noFloor\",null],[\"outOfReach\",null]]"},
      {{"--pack", "reach.phd"},
       {"  Console: tp 2 0 2"},
       "[.levels[] | [.noNotations, .notations.console]] | @json",
       "[[null,\"tp 2 0 2\"]]"},
  };
  for (const auto& c : cases) {
    const ToolRun text = runRooms(c.run);
    for (const char* line : c.lines)
      EXPECT_NE(text.out.find(std::string("\n") + line + "\r\n"), std::string::npos) << line << "\n"
                                                                                     << text.out;
    Args json = c.run;
    json.push_back("--json");
    EXPECT_EQ(jqRaw(runRooms(json).out, c.filter), c.json) << c.run[0];
  }
}

// The field names of every document, held to a reviewed list: a field that
// is added, renamed or dropped shows here, and the format's version with it.
TEST_F(RoomsPack, EveryJsonDocumentKeepsItsFields) {
  writePack();
  folder.write("demo.phd", buildLevel(demoLevel()).bytes);
  const struct {
    const char* document;
    std::vector<Args> runs;  // their fields together make the document's
  } documents[] = {
      {"list", {{"demo.phd"}}},
      {"room", {{"demo.phd", "2"}}},
      {"check", {{"demo.phd", "2", "2", "7"}, {"demo.phd", "3", "3", "3"}}},
      {"at", {{"demo.phd", "--at", "5000", "1500"}}},
      {"error", {{"missing.phd"}}},
      {"pack", {{"--pack", "pack", "empty"}, {"--pack", "pack", "--html", "p.html"}}},
  };
  std::string fields;
  for (const auto& d : documents) {
    std::string all;
    for (Args run : d.runs) {
      run.push_back("--json");
      all += runRooms(run).out;
    }
    const std::string paths = jqRaw(all,
                                    "[paths | map(if type == \"number\" then \"[]\" else . end) | "
                                    "join(\".\")] | .[]");
    folder.write("paths.txt", paths + "\n");
    std::string sorted;
    if (FILE* pipe = popen(("sort -u " + (folder / "paths.txt")).c_str(), "r")) {
      char buffer[4096];
      std::size_t got;
      while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) sorted.append(buffer, got);
      pclose(pipe);
    }
    fields += std::string("== ") + d.document + "\n" + sorted;
  }
  expectTranscript(fields, "json_fields.txt");
}

}  // namespace
}  // namespace startset::testing
