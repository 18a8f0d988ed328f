// Runs the built tool on level files and checks every byte it prints, its exit
// status, standard error and the level file afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "tests/e2e/end_to_end.h"
#include "tests/moved_lara.h"

namespace startset::testing {
namespace {

// The arguments are counted before the file is looked for: no test here writes a.phd, yet the
// answer is the usage with status 2, not the not-found line with status 1.
TEST_F(EndToEnd, FewerThanFourArgumentsPrintTheUsage) {
  // Empty arguments do not count, so the last case, four words with one of them empty, still has
  // only three and gets the usage.
  const Args cases[] = {
      {}, {"a.phd"}, {"a.phd", "4"}, {"a.phd", "4", "3"}, {"a.phd", "", "4", "3"}};
  for (const Args& arguments : cases) {
    const ToolRun result = run(arguments);
    EXPECT_EQ(result.out, kBanner + kUsage) << arguments.size() << " arguments";
    EXPECT_EQ(result.status, 2);
  }
}

TEST_F(EndToEnd, MovesLaraToTheTileAndSaysDone) {
  // `numbers` is what the user types, and room, row and col what the tool must make of it. "$1"
  // and "0x2" are hexadecimal, "+3" and " 4" may carry a sign or a leading space, "007" is 7,
  // empty arguments are dropped, and words after the third number are ignored. Column -2 is
  // accepted as it stands.
  const struct {
    std::string name;
    Args numbers;
    int room, row, col;
  } cases[] = {
      {"level2.phd", {"2", "3", "5"}, 2, 3, 5},
      {"LEVEL2.TUB", {"3", "1", "1"}, 3, 1, 1},
      {"x.tub", {"1", "0", "-2"}, 1, 0, -2},
      {"hex.phd", {"$1", "0x2", "+3"}, 1, 2, 3},
      {"extra.phd", {"2", "3", "5", "junk", "ignored"}, 2, 3, 5},
      {"empty.phd", {"", "2", "", "3", "5"}, 2, 3, 5},
      {"my levels.tub/level 2.phd", {"3", " 4", "007"}, 3, 4, 7},
      {"mixed.Tub", {"1", "1", "1"}, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The layout follows the whole path, not just the extension, and only these two spellings
    // count: "my levels.tub/level 2.phd" is built as TUB because of its folder, while "mixed.Tub"
    // is built in the standard layout.
    const bool tub =
        c.name.find(".tub") != std::string::npos || c.name.find(".TUB") != std::string::npos;
    if (c.name.find('/') != std::string::npos)
      folder.makeFolder(c.name.substr(0, c.name.find('/')));
    const std::string path = folder.write(c.name, demoBytes(tub));
    Args arguments = {path};
    arguments.insert(arguments.end(), c.numbers.begin(), c.numbers.end());

    const ToolRun result = run(arguments);
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_EQ(result.status, 0);
    // The whole file is compared, so a byte changed anywhere outside Lara's start item fails too.
    // EXPECT_TRUE on == keeps a failure from printing two binary levels, which EXPECT_EQ would do.
    EXPECT_TRUE(folder.read(c.name) == demoWithLaraAt(c.room, c.row, c.col, tub));
  }
  // Of two start items, the highest-numbered is Lara's.
  LevelPlan twoStarts = demoLevel();
  // Type 0 marks a start item for Lara. This gives the demo level a second one, and the expected
  // level below is built from the same changed plan.
  twoStarts.entities[3].typeId = 0;
  const std::string path = folder.write("two starts.phd", buildLevel(twoStarts).bytes);
  const ToolRun result = run({path, "2", "3", "5"});
  EXPECT_EQ(result.out, kBanner + kOpening + kDone);
  EXPECT_TRUE(folder.read("two starts.phd") == buildLevel(withLaraAt(twoStarts, 2, 3, 5)).bytes);
  // Nothing but the levels themselves is left behind.
  for (const std::string& name : folder.names())
    EXPECT_EQ(name.find(".startset-"), std::string::npos) << name;
  // names() lists only the top of the scratch folder, so "my levels.tub" counts once, for the
  // level inside it. The eight cases and "two starts.phd" make nine.
  EXPECT_EQ(folder.names().size(), std::size(cases) + 1);
}

TEST_F(EndToEnd, ARelativeNameIsTakenAgainstTheCurrentFolder) {
  folder.write("level.phd", demoBytes());
  RunOptions options;
  // The run starts in the scratch folder, so the bare name below can be found only against the
  // current folder.
  options.folder = folder.path();
  const ToolRun result = run({"level.phd", "2", "2", "2"}, options);
  EXPECT_EQ(result.out, kBanner + kOpening + kDone);
  EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 2, 2));
}

TEST_F(EndToEnd, AMissingFileOrAFolderIsNotFound) {
  folder.makeFolder("folder.phd");
  for (const std::string name : {"missing.phd", "folder.phd", "no such level.phd"}) {
    const ToolRun result = run({folder / name, "1", "1", "1"});
    // kOpening is absent: the refusal comes before the line that announces the opening of a level.
    // A folder gets the same answer as a name that does not exist, even though its name ends in
    // .phd.
    EXPECT_EQ(result.out, kBanner + notFound(folder / name));
    EXPECT_EQ(result.status, 1);
  }
}

TEST_F(EndToEnd, AFileOfAnotherVersionIsRefusedAndKept) {
  LevelPlan plan = demoLevel();
  plan.version = 33;
  const std::string original = buildLevel(plan).bytes;
  const std::string path = folder.write("other.phd", original);
  const ToolRun result = run({path, "1", "1", "1"});
  // A wrong version adds no line of its own, only the blank one after kErrorOpening; a count
  // beyond its limit, in the next test, puts its line between the two.
  EXPECT_EQ(result.out, kBanner + kOpening + kErrorOpening + "\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(folder.read("other.phd") == original);
}

TEST_F(EndToEnd, ACountBeyondTheRecordIsRefusedAndNamed) {
  const struct {
    std::string line;
    // A plain function pointer is enough because the lambdas below capture nothing. Each spoils a
    // fresh demo plan. Plans count rooms from 0 and messages from 1, so rooms[1] is reported as
    // room 2.
    void (*damage)(LevelPlan&);
  } cases[] = {
      {"Too many vertices in room 2: 2001, the limit is 2000.",
       [](LevelPlan& s) { s.rooms[1].vertices = 2001; }},
      {"Too many sectors in room 1: 1089, the limit is 1024.",
       [](LevelPlan& s) {
         // 33 x 33 = 1089 sectors, the first square above the limit of 1024, which is 32 x 32.
         s.rooms[0].zSectors = 33;
         s.rooms[0].xSectors = 33;
         s.rooms[0].sectors.clear();
       }},
      {"Too many entities: 201, the limit is 200.", [](LevelPlan& s) { s.entities.resize(201); }},
      {"Too many textile bytes: 4294967295, the limit is 2147483647.",
       [](LevelPlan& s) { s.storedTextileBytes = 0xFFFFFFFFu; }},
  };
  for (const auto& c : cases) {
    LevelPlan plan = demoLevel();
    c.damage(plan);
    const std::string original = buildLevel(plan).bytes;
    const std::string path = folder.write("big.phd", original);
    const ToolRun result = run({path, "1", "1", "1"});
    // The first line end closes the refusal and the second is the blank line that ends the error
    // text.
    EXPECT_EQ(result.out, kBanner + kOpening + kErrorOpening + c.line + "\r\n\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(folder.read("big.phd") == original) << c.line;
  }
}

// A level whose name gives the wrong layout reads as nonsense counts; when
// it reads whole in the other layout, one line after the refusal says how to
// name it. The file is not touched.
TEST_F(EndToEnd, ALevelInTheOtherLayoutIsRefusedWithAHint) {
  // Both hints carry their own line end, so an empty hint adds nothing to the expected output, not
  // even a blank line.
  const std::string toTub =
      "This level seems to be in the TUB layout: its name must contain .TUB or .tub.\r\n";
  const std::string toStandard =
      "This level seems to be in the standard PHD layout: its name must not contain .TUB or "
      ".tub.\r\n";
  // The camera counts are whatever the wrong layout finds where it looks for a count, so they hang
  // on the exact bytes of the demo and typical levels. A change to either plan can change these
  // numbers without any fault in the tool.
  const struct {
    std::string name;
    std::string bytes;
    std::string refusal;
    std::string hint;
  } cases[] = {
      {"tub.phd", demoBytes(true), "Too many cameras: 268435456, the limit is 15.\r\n", toTub},
      {"standard.tub", demoBytes(false), "Too many cameras: 3163965752, the limit is 15.\r\n",
       toStandard},
      {"typical.PHD",
       buildLevel([] {
         LevelPlan p = typicalLevel();
         p.tub = true;
         return p;
       }())
           .bytes,
       "Too many cameras: 712390724, the limit is 15.\r\n", toTub},
      // Refused in both layouts: no hint.
      {"big.phd",
       buildLevel([] {
         // 201 entities are one too many whichever layout is tried, so the second reading fails as
         // well and no hint may follow.
         LevelPlan p = demoLevel();
         p.entities.resize(201);
         return p;
       }())
           .bytes,
       "Too many entities: 201, the limit is 200.\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write(c.name, c.bytes);
    const ToolRun result = run({path, "2", "3", "5"});
    EXPECT_EQ(result.out, kBanner + kOpening + kErrorOpening + c.refusal + c.hint + "\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(folder.read(c.name) == c.bytes);
  }
}

TEST_F(EndToEnd, ANumberThatDoesNotConvertEndsTheRunAfterTheLevelIsRead) {
  const std::string path = folder.write("level.phd", demoBytes());
  // What fails here borders on what passes elsewhere: a space may lead (" 4") but not trail ("2 ")
  // or split the sign from its digit ("- 3"). 4294967296 is 2^32, one more than 32 bits hold,
  // while $FFFFFFFF converts to -1 in the room test below. "100% %s" must come back letter for
  // letter, which it would not if the text were used as a printf format.
  const struct {
    Args numbers;
    std::string bad;
  } cases[] = {
      {{"abc", "3", "5"}, "abc"},         {{"2", "3", "5x"}, "5x"},
      {{"2", "- 3", "5"}, "- 3"},         {{"2 ", "3", "5"}, "2 "},
      {{"2", "3", "100% %s"}, "100% %s"}, {{"4294967296", "1", "1"}, "4294967296"},
  };
  std::string firstLocation;
  for (const auto& c : cases) {
    Args arguments = {path};
    arguments.insert(arguments.end(), c.numbers.begin(), c.numbers.end());
    const ToolRun result = run(arguments);
    std::string location;
    // The location in the report depends on the build, so it is masked for the comparison; the
    // real one is kept to compare between the cases.
    EXPECT_EQ(maskLocation(result.out, &location),
              kBanner + kOpening +
                  report("EConvertError", "'" + c.bad + "' is not a valid integer value."));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(folder.read("level.phd") == demoBytes()) << c.bad;
    // Every argument fails at the same place.
    if (firstLocation.empty()) firstLocation = location;
    EXPECT_EQ(location, firstLocation) << c.bad;
  }
}

TEST_F(EndToEnd, AVeryLongBadNumberCutsTheReportAt1023Characters) {
  const std::string path = folder.write("level.phd", demoBytes());
  const std::string bad(3000, '7');
  // The bad number alone is 3001 characters, far more than the report may hold, so the cut must
  // fall inside it.
  const ToolRun result = run({path, bad + "x", "1", "1"});
  const std::string firstLines = kBanner + kOpening;
  ASSERT_GT(result.out.size(), firstLines.size());
  const std::string text = result.out.substr(firstLines.size());
  // 1023 characters of report and a line end of 2 bytes: the line end is added after the cut and
  // is not counted in the limit.
  ASSERT_EQ(text.size(), 1023u + 2u);
  EXPECT_EQ(text.substr(1023), "\r\n");
  // The last character kept is still a digit of the number: the "x", the closing quote and the
  // rest of the message are all lost to the cut.
  EXPECT_EQ(text[1022], '7');
  EXPECT_EQ(result.status, 1);
}

// Cut at every field boundary of the level and at random places.
TEST_F(EndToEnd, AFileThatEndsEarlyEndsTheRunAndIsKept) {
  // The fixed seed makes a failing length come back on the next run with the same standard
  // library.
  std::mt19937 random(20);
  int runs = 0;
  for (const bool tub : {false, true}) {
    LevelPlan plan = demoLevel();
    plan.tub = tub;
    const BuiltLevel built = buildLevel(plan);
    const std::string name = tub ? "short.tub" : "short.phd";
    // An empty file, cuts within the first few bytes, one 3 bytes into the sectors of room 2, one
    // just before the entities, and a level that lacks only its last byte.
    std::vector<std::size_t> lengths = {0,
                                        1,
                                        2,
                                        7,
                                        built.offsetOf("room 2 sectors") + 3,
                                        built.offsetOf("entities"),
                                        built.bytes.size() - 1};
    // A mark at the very end of the level would cut nothing off, and that run would succeed, so it
    // is left out.
    for (const BuiltLevel::Mark& mark : built.marks)
      if (mark.offset < built.bytes.size()) lengths.push_back(mark.offset);
    // Both ends are included, so the largest length drawn is still one byte short of the whole
    // level. A length may be drawn twice, which only repeats a run.
    std::uniform_int_distribution<std::size_t> anywhere(0, built.bytes.size() - 1);
    for (int i = 0; i < 40; ++i) lengths.push_back(anywhere(random));

    for (const std::size_t length : lengths) {
      const std::string original = built.bytes.substr(0, length);
      const std::string path = folder.write(name, original);
      // The three numbers are valid and room 1 exists, so the missing bytes are the only reason
      // left for the run to fail.
      const ToolRun result = run({path, "1", "1", "1"});
      EXPECT_EQ(maskLocation(result.out),
                kBanner + kOpening + report("EInOutError", "Read beyond end of file."))
          << name << " cut to " << length;
      EXPECT_EQ(result.status, 1);
      EXPECT_TRUE(folder.read(name) == original) << name << " cut to " << length;
      EXPECT_EQ(folder.names(), std::vector<std::string>{name}) << name << " cut to " << length;
      ++runs;
    }
    // The check of the folder's names expects a single file, so the .phd must be gone before the
    // .tub pass starts.
    std::remove((folder / name).c_str());
  }
  std::printf("[          ] %d cut levels\n", runs);
}

TEST_F(EndToEnd, ARoomOutsideTheLevelIsRefused) {
  const std::string path = folder.write("level.phd", demoBytes());
  // $FFFFFFFF is read as a signed 32-bit number, so it is refused as room -1, in the same words as
  // "-1".
  const struct {
    std::string room;
    std::string line;
  } cases[] = {
      {"0", "Room 0 does not exist: the rooms of this level are 1 to 6."},
      {"7", "Room 7 does not exist: the rooms of this level are 1 to 6."},
      {"-1", "Room -1 does not exist: the rooms of this level are 1 to 6."},
      {"$FFFFFFFF", "Room -1 does not exist: the rooms of this level are 1 to 6."},
      {"151", "Room 151 does not exist: the rooms of this level are 1 to 6."},
  };
  for (const auto& c : cases) {
    const ToolRun result = run({path, c.room, "1", "1"});
    EXPECT_EQ(result.out, kBanner + kOpening + c.line + "\r\n");
    EXPECT_EQ(result.status, 1);
  }
  // One check after the loop is enough: no run writes the level anew, so a change made by any of
  // them would still be there.
  EXPECT_TRUE(folder.read("level.phd") == demoBytes());

  LevelPlan roomless = demoLevel();
  // Without rooms there is no range to quote, hence the different wording for the same refusal.
  roomless.rooms.clear();
  const std::string original = buildLevel(roomless).bytes;
  const ToolRun result = run({folder.write("roomless.phd", original), "1", "1", "1"});
  EXPECT_EQ(result.out, kBanner + kOpening + "Room 1 does not exist: this level has no rooms.\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(folder.read("roomless.phd") == original);
}

TEST_F(EndToEnd, ALevelWithoutLaraIsRefused) {
  LevelPlan noLara = demoLevel();
  for (EntityPlan& entity : noLara.entities) entity.typeId = 9;
  LevelPlan negativeCount = demoLevel();
  negativeCount.entities.clear();
  // A stored count of -1 is taken as no entities at all: the run gets as far as the search for
  // Lara and is not refused for too many entities.
  negativeCount.storedEntityCount = -1;
  for (const LevelPlan& plan : {noLara, negativeCount}) {
    const std::string original = buildLevel(plan).bytes;
    const std::string path = folder.write("nolara.phd", original);
    const ToolRun result = run({path, "1", "1", "1"});
    EXPECT_EQ(result.out, kBanner + kOpening +
                              "This level has no start item for Lara (no entity of type 0): "
                              "nothing to move.\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(folder.read("nolara.phd") == original);
  }
}

TEST_F(EndToEnd, AReadOnlyLevelIsReadThenRefusedUntouched) {
  SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
  // Nobody may write this level, but root is not held back by that, so the runs below are made
  // unprivileged.
  const std::string path = folder.write("locked.phd", demoBytes(), 0444);
  folder.makeFolder("links");
  const std::string link = folder / "links/locked.phd";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  for (const std::string& name : {path, link}) {
    expectAccessDenied(runUnprivileged(name));
    EXPECT_TRUE(folder.read("locked.phd") == demoBytes()) << name;
    // files() also lists what lies in subfolders, so a temporary file left beside the link would
    // show up as well as one left beside the level.
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"links/locked.phd", "locked.phd"})) << name;
    EXPECT_TRUE(isLinkTo(link, path));
  }
}

// Whether a level may be written is the system's to say, as for any program:
// root may write a level that nobody else may, and replaces it with the same
// mode. Through a link too.
TEST_F(EndToEnd, AReadOnlyLevelIsReplacedByRootAsTheSystemLetsRootWriteIt) {
  SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  folder.makeFolder("links");
  const std::string link = folder / "links/locked.phd";
  const std::string path = folder / "locked.phd";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  for (const std::string& name : {path, link}) {
    // Written anew for each name, because the run before has already moved Lara in it.
    folder.write("locked.phd", demoBytes(), 0444);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const ToolRun result = run({name, "2", "3", "5"});
    EXPECT_EQ(result.out, kBanner + kOpening + kDone) << name;
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_TRUE(folder.read("locked.phd") == demoWithLaraAt(2, 3, 5)) << name;
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky,
    // so a special bit gained in the replacement would fail too.
    EXPECT_EQ(info.st_mode & 07777, 0444u) << name;
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"links/locked.phd", "locked.phd"})) << name;
    EXPECT_TRUE(isLinkTo(link, path));
  }
}

// Devices, pipes and sockets are refused before they are opened: a FIFO with
// a writer that sends nothing, or a serial line, would keep a run waiting
// for ever, and none of them can be replaced by a file.
TEST_F(EndToEnd, AnythingButARegularFileIsRefusedAtOnce) {
  SKIP_WHEN_PREFIXED("FIFOs, sockets and Linux devices are not what Windows names");
  const std::string fifo = folder / "pipe.phd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  const std::string fed = folder / "fed.phd";
  ASSERT_EQ(mkfifo(fed.c_str(), 0666), 0);
  // Writers that stay: one idle, one that has sent a level.
  const int idleWriter = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  // Opened for reading and writing because Linux refuses a non-blocking, write-only open of a FIFO
  // that has no reader. While this end stays open, a reader of the FIFO never meets the end of the
  // file.
  const int feeder = open(fed.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(idleWriter, 0);
  ASSERT_GE(feeder, 0);
  const std::string level = demoBytes();
  // A pipe holds a limited amount and this end does not block, so at most 16384 bytes are offered
  // and any part of them will do: the FIFO only has to have something to read.
  ASSERT_GT(write(feeder, level.data(), std::min<std::size_t>(level.size(), 16384)), 0);
  const std::string socketPath = folder / "socket.phd";
  ASSERT_TRUE(makeSocket(socketPath));
  const std::string linked = folder / "link.phd";
  ASSERT_EQ(symlink(fifo.c_str(), linked.c_str()), 0);
  const std::string input = folder / "input.phd";
  // The link leads to the standard input of whichever process follows it, so in the tool it names
  // the device given as options.input, not the input of the test.
  ASSERT_EQ(symlink("/proc/self/fd/0", input.c_str()), 0);

  // Devices of the scratch folder's own, with the numbers of the machine's:
  // a fault that replaced one would replace it here, not in /dev.
  std::vector<std::string> names = {fifo, fed, socketPath, linked};
  RunOptions options;
  options.input = folder.makeDeviceLike("null", "/dev/null");
  // Without a null device of its own the test cannot say what standard input is, so input.phd is
  // then not run, though it stays in the folder and in the names expected below.
  if (!options.input.empty()) names.insert(names.end(), {input, options.input});
  const std::string serial = folder.makeDeviceLike("ttyS0", "/dev/ttyS0");
  if (!serial.empty()) names.push_back(serial);
  for (const std::string& name : names) {
    const ToolRun result = run({name, "2", "3", "5"}, options);
    EXPECT_EQ(result.out, kBanner + notRegular(name));
    EXPECT_EQ(result.status, 1);
  }
  // The writers are closed only after the last run; closed earlier, they would leave FIFOs without
  // a writer, which is not the case under test.
  close(feeder);
  close(idleWriter);
  std::vector<std::string> kept{"fed.phd", "input.phd", "link.phd", "pipe.phd", "socket.phd"};
  if (!options.input.empty()) kept.push_back("null");
  if (!serial.empty()) kept.push_back("ttyS0");
  // names() comes in sorted order, while the optional devices were added at the end: "null"
  // belongs before "pipe.phd".
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(folder.names(), kept);
}

// Windows' device names stand for devices in every folder, whatever the
// extension: a serial port and the auxiliary device are never opened.
TEST_F(EndToEnd, AWindowsDeviceNameIsRefusedAtOnce) {
  if (!moduleName().ends_with(".exe")) GTEST_SKIP() << "device names are Windows' own";
  RunOptions options;
  options.folder = folder.path();
  // Upper and lower case, with and without an extension: none of these may get past the check of
  // the name.
  for (const std::string name : {"aux.phd", "COM1", "nul", "CON.tub"}) {
    const ToolRun result = run({name, "2", "3", "5"}, options);
    EXPECT_EQ(result.out, kBanner + notRegular(name));
    EXPECT_EQ(result.status, 1);
  }
  // An empty folder shows that no name was taken for an ordinary file and created.
  EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

// Links are followed as far as a system follows them, 40 in a row; one more,
// or a loop, is refused with a line of its own.
TEST_F(EndToEnd, MoreLinksInARowThanTheSystemFollowsAreRefused) {
  SKIP_WHEN_PREFIXED("Windows follows links by rules of its own");
  folder.write("level.phd", demoBytes());
  // link1 leads to the level and each later link to the one before it, so linkN takes N steps:
  // link40 is the last that may be followed and link41 the first refused.
  std::string target = "level.phd";
  for (int i = 1; i <= 41; ++i) {
    const std::string link = "link" + std::to_string(i) + ".phd";
    ASSERT_EQ(symlink(target.c_str(), (folder / link).c_str()), 0);
    target = link;
  }
  ASSERT_EQ(symlink("loop-b.phd", (folder / "loop-a.phd").c_str()), 0);
  ASSERT_EQ(symlink("loop-a.phd", (folder / "loop-b.phd").c_str()), 0);
  for (const std::string& name : {folder / "link41.phd", folder / "loop-a.phd"}) {
    const ToolRun result = run({name, "2", "3", "5"});
    EXPECT_EQ(result.out, kBanner + tooManyLinks(name));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(folder.read("level.phd") == demoBytes());
  }
  // This run comes last because it changes the level, which the refused runs above must find and
  // leave as it was.
  const ToolRun result = run({folder / "link40.phd", "2", "3", "5"});
  EXPECT_EQ(result.out, kBanner + kOpening + kDone);
  EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
  EXPECT_TRUE(isLinkTo(folder / "link40.phd", "link39.phd"));
  // The level, 41 links and the two of the loop: 44 names, so no temporary file is left.
  EXPECT_EQ(folder.names().size(), 44u);
}

// A folder entry holds 255 bytes (Linux) or 255 UTF-16 units (Windows); the
// temporary name keeps only the start of such a name. Named from its own
// folder, so that the whole path stays short enough for Windows.
TEST_F(EndToEnd, ALevelWhoseNameFillsAFolderEntryIsReplaced) {
  RunOptions options;
  options.folder = folder.path();
  const std::string twoBytes = "\xC3\xA9";  // é: a cut must not split it
  // The names are 234, 255 and 255 bytes long. In the third, é takes bytes 200 and 201, so a cut
  // after 200 bytes would leave half a character.
  for (const std::string& name :
       {std::string(230, 'n') + ".phd", std::string(251, 'n') + ".phd",
        std::string(199, 'n') + twoBytes + std::string(50, 'n') + ".phd"}) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes");
    folder.write(name, demoBytes());
    const ToolRun result = run({name, "2", "3", "5"}, options);
    EXPECT_EQ(result.out, kBanner + kOpening + kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(folder.read(name) == demoWithLaraAt(2, 3, 5));
    EXPECT_EQ(folder.files(), std::vector<std::string>{name});
    std::remove((folder / name).c_str());
  }
}

// Reading a process's memory at address 0 fails with EIO, whose number is
// also the code of "File access denied": the report shows the error's number
// moved above every system's error numbers instead.
TEST_F(EndToEnd, AReadErrorWithoutAMessageOfItsOwnIsShownByItsNumber) {
  SKIP_WHEN_PREFIXED("a process's memory file is Linux's own");
  // The file counts as a regular one and opens, so the run passes the earlier refusals and fails
  // at its first read.
  const ToolRun result = run({"/proc/self/mem", "1", "1", "1"});
  // EIO is 5 on Linux, and 100000 is added to it: 100005.
  EXPECT_EQ(maskLocation(result.out),
            kBanner + kOpening + report("EInOutError", "I/O error 100005."));
  EXPECT_EQ(result.status, 1);
}

TEST_F(EndToEnd, ALevelThatCannotBeOpenedForReadingEndsTheRun) {
  SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
  const std::string path = folder.write("unreadable.phd", demoBytes(), 0000);
  expectAccessDenied(runUnprivileged(path));
  // Gives the test itself the right to read the level again, which it lacks when it does not run
  // as root.
  chmod(path.c_str(), 0666);
  EXPECT_TRUE(folder.read("unreadable.phd") == demoBytes());
}

TEST_F(EndToEnd, ALevelInAFolderThatCannotBeWrittenIsKept) {
  SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
  folder.makeFolder("shut");
  // The level itself may be written by anyone, so only the folder's mode can cause the refusal.
  // The level goes in before the folder is shut, since afterwards only root could add it.
  const std::string path = folder.write("shut/level.phd", demoBytes(), 0666);
  chmod(folder.makeFolder("shut", 0555).c_str(), 0555);
  // A link from a folder that can be written changes nothing: the temporary
  // file belongs beside the level.
  folder.makeFolder("open");
  const std::string link = folder / "open/level.phd";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  for (const std::string& name : {path, link}) {
    expectAccessDenied(runUnprivileged(name));
    EXPECT_TRUE(folder.read("shut/level.phd") == demoBytes()) << name;
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"open/level.phd", "shut/level.phd"}))
        << name;
    EXPECT_TRUE(isLinkTo(link, path));
  }
}

TEST_F(EndToEnd, ALinkInAFolderThatCannotBeWrittenStillReplacesItsLevel) {
  SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
  const std::string path = folder.write("level.phd", demoBytes());
  folder.makeFolder("shut");
  const std::string link = folder / "shut/link.phd";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  // The link has to be made before its folder is shut. The level's own folder stays open, and that
  // is where the temporary file must go.
  chmod((folder / "shut").c_str(), 0555);
  RunOptions options;
  options.unprivileged = true;
  const ToolRun result = run({link, "2", "3", "5"}, options);
  EXPECT_EQ(result.out, kBanner + kOpening + kDone);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(folder.read("level.phd") == demoWithLaraAt(2, 3, 5));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"level.phd", "shut"}));
  EXPECT_TRUE(isLinkTo(link, path));
}

// Level names fall on either side of "links" in sorted order: "full.phd" before it, "typical.phd"
// after it. Sorting the expected pair saves working that out for each level.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The file-size limit stops the temporary file at every few kilobytes of the
// level, and at its last byte.
TEST_F(EndToEnd, AFullDiskLeavesTheLevelWholeAndNoTemporaryFile) {
  SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
  const struct {
    std::string name;
    std::string bytes;
    unsigned long step;
    bool throughALink;
  } levels[] = {
      {"full.phd", demoBytes(), 1024, false},
      {"full.tub", demoBytes(true), 1024, false},
      {"linked.phd", demoBytes(), 8192, true},
      {"typical.phd", buildLevel(typicalLevel()).bytes, 64 * 1024, false},
  };
  folder.makeFolder("links");
  int points = 0;
  for (const auto& level : levels) {
    std::vector<unsigned long> limits;
    // A limit of 0 stops the very first byte. The limit added after the loop, one less than the
    // size, lets everything through but the last byte.
    for (unsigned long limit = 0; limit < level.bytes.size(); limit += level.step)
      limits.push_back(limit);
    limits.push_back(level.bytes.size() - 1);
    const std::string path = folder / level.name;
    const std::string link = folder / ("links/" + level.name);
    if (level.throughALink) {
      ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    }
    for (const unsigned long limit : limits) {
      SCOPED_TRACE(level.name + " limited to " + std::to_string(limit) + " bytes");
      // Restores the level for this limit, so that a failure at one point does not spoil the
      // points after it. The limit binds the tool's run, not this write.
      folder.write(level.name, level.bytes);
      RunOptions options;
      options.fileSizeLimit = limit;
      const ToolRun result = run({level.throughALink ? link : path, "2", "3", "5"}, options);
      // The run fails at the file-size limit, not on a disk that is really full, but the report is
      // the same.
      EXPECT_EQ(maskLocation(result.out), kBanner + kOpening + report("EInOutError", "Disk full."));
      EXPECT_EQ(result.status, 1);
      EXPECT_TRUE(folder.read(level.name) == level.bytes);
      EXPECT_EQ(folder.names(), sorted({level.name, "links"}));
      ++points;
    }
    // The check of the names allows one level beside "links", so this one must go before the next
    // is written.
    std::remove(path.c_str());
    if (level.throughALink) {
      EXPECT_TRUE(isLinkTo(link, path));
      std::remove(link.c_str());
    }
  }
  std::printf("[          ] %d write-failure points\n", points);
}

TEST_F(EndToEnd, ALevelNamedThroughALinkIsReplacedAndTheLinkKept) {
  folder.makeFolder("real");
  folder.write("real/level.phd", demoBytes());
  ASSERT_EQ(symlink("real/level.phd", (folder / "link.phd").c_str()), 0);
  const ToolRun result = run({folder / "link.phd", "2", "3", "5"});
  EXPECT_EQ(result.out, kBanner + kOpening + kDone);
  // lstat looks at the link itself; stat would follow it and report a regular file even if the
  // link were intact.
  struct stat info {};
  ASSERT_EQ(lstat((folder / "link.phd").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_TRUE(folder.read("real/level.phd") == demoWithLaraAt(2, 3, 5));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.phd", "real"}));
}

TEST_F(EndToEnd, TheLevelKeepsItsPermissionBits) {
  if (moduleName().ends_with(".exe")) GTEST_SKIP() << "Windows files carry no permission bits";
  // The level is replaced by a new file, so its mode has to be carried over. With the common umask
  // of 022, a file simply created would get 0644, which differs from all three.
  for (const unsigned mode : {0600u, 0640u, 0664u}) {
    const std::string path = folder.write("level.phd", demoBytes(), mode);
    ASSERT_EQ(run({path, "2", "3", "5"}).status, 0);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
  }
}

TEST_F(EndToEnd, AnOutputThatCannotBeWrittenEndsTheRunBeforeTheLevelIsTouched) {
  SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
  const std::string path = folder.write("level.phd", demoBytes());
  const std::string tub = folder.write("level.tub", demoBytes(true));
  // A good run in each layout, the usage and a missing file, so that output fails both where the
  // level would be changed and where there is only a message to print.
  const Args runs[] = {
      {path, "2", "3", "5"}, {tub, "3", "1", "1"}, {}, {folder / "missing.phd", "1", "1", "1"}};
  for (const Output output : {Output::kDevFull, Output::kClosed, Output::kBrokenPipe}) {
    for (const Args& arguments : runs) {
      SCOPED_TRACE(std::to_string(static_cast<int>(output)) + ": " +
                   (arguments.empty() ? "no arguments" : arguments[0]));
      RunOptions options;
      options.output = output;
      const ToolRun result = run(arguments, options);  // nothing on standard error
      // The status is 1 even without arguments, where the usage would otherwise end the run with
      // 2: the failed output decides.
      EXPECT_EQ(result.status, 1);
      // The first two runs are valid and would move Lara if they went on without their output.
      // Since nothing may change, the levels are written once for all the runs.
      EXPECT_TRUE(folder.read("level.phd") == demoBytes());
      EXPECT_TRUE(folder.read("level.tub") == demoBytes(true));
      EXPECT_EQ(folder.names(), (std::vector<std::string>{"level.phd", "level.tub"}));
    }
  }
}

}  // namespace
}  // namespace startset::testing
