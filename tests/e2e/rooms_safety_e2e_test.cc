// startset-rooms run as users run it, on names chosen to do harm: its picture
// never lands on the level or on what is not a file, a failed picture is
// never claimed as written, and every startset command it prints does in sh
// what it says, whatever the level's name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cli/shell_quote.h"
#include "tests/e2e/end_to_end.h"

namespace startset::testing {
namespace {

// Bytes a terminal acts on, other than the line ends the tool writes.
bool holdsControlBytes(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\r' && c != '\n') || byte == 0x7f) return true;
  }
  return false;
}

class RoomsSafety : public EndToEnd {
 protected:
  void SetUp() override {
    if (runsThroughPrefix())
      GTEST_SKIP() << "startset-rooms is checked under Wine by its own script";
    level = buildLevel(demoLevel()).bytes;
    folder.write("demo.phd", level);
  }

  // Runs startset-rooms in the scratch folder; a run that hangs is ended and
  // fails the test.
  ToolRun rooms(const Args& arguments, RunOptions options = {}) {
    options.hangLimitSeconds = 60;
    return runRooms(arguments, options);
  }

  // The picture of room 2, as it goes to standard output.
  std::string roomPicture() { return rooms({"demo.phd", "2", "--svg", "-"}).out; }

  std::string level;
};

// The JSON error object startset-rooms prints under --json for the lines
// `lines` (CR LF line ends) of a refusal.
std::string jsonError(const std::string& code, const std::string& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') continue;
    if (lines[i] == '\n')
      text += "\\n";
    else if (lines[i] == '"' || lines[i] == '\\')
      text += std::string("\\") + lines[i];
    else
      text += lines[i];
  }
  while (text.ends_with("\\n")) text.resize(text.size() - 2);
  return kJsonFormatVersion + "\"error\": {\"code\": \"" + code + "\", \"text\": \"" + text +
         "\"}}\n";
}

TEST_F(RoomsSafety, APictureIsNeverWrittenOverTheLevelNorIntoWhatIsNotAFile) {
  folder.makeFolder("sub");
  folder.makeFolder("pictures");
  ASSERT_EQ(symlink("demo.phd", (folder / "link.svg").c_str()), 0);
  ASSERT_EQ(symlink("link.svg", (folder / "link-to-link.svg").c_str()), 0);
  ASSERT_EQ(link((folder / "demo.phd").c_str(), (folder / "hard.svg").c_str()), 0);
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0666), 0);
  ASSERT_EQ(symlink("fifo", (folder / "fifo-link.svg").c_str()), 0);
  // A link to a folder's root, as "/" is: the folder, not a name in it.
  ASSERT_EQ(symlink("pictures/", (folder / "folder-link.svg").c_str()), 0);
  const std::string overLevel = "The picture would be written over the level ";
  const std::string notAFile = "The picture cannot be written to ";
  const std::string notAFileEnd =
      ": it is a folder, a device, a pipe or a socket, not a file. Nothing written.\r\n";
  struct Case {
    std::string to;
    std::string line;
  };
  const Case cases[] = {
      {"demo.phd", overLevel + "demo.phd: nothing written.\r\n"},
      {folder / "demo.phd", overLevel + (folder / "demo.phd") + ": nothing written.\r\n"},
      {"link.svg", overLevel + "link.svg: nothing written.\r\n"},
      {"link-to-link.svg", overLevel + "link-to-link.svg: nothing written.\r\n"},
      {"hard.svg", overLevel + "hard.svg: nothing written.\r\n"},
      {"sub/../demo.phd", overLevel + "sub/../demo.phd: nothing written.\r\n"},
      {"./sub/../sub/../demo.phd", overLevel + "./sub/../sub/../demo.phd: nothing written.\r\n"},
      {"fifo", notAFile + "fifo" + notAFileEnd},
      {"fifo-link.svg", notAFile + "fifo-link.svg" + notAFileEnd},
      {"socket.svg", notAFile + "socket.svg" + notAFileEnd},
      {"pictures", notAFile + "pictures" + notAFileEnd},
      {".", notAFile + "." + notAFileEnd},
      // A name that ends in a slash is a folder's root, as "/" is; the real
      // "/" is tried only where it is the scratch folder (picture_file_test).
      {"pictures/", notAFile + "pictures/" + notAFileEnd},
      {"./", notAFile + "./" + notAFileEnd},
      {folder.path() + "/", notAFile + folder.path() + "/" + notAFileEnd},
      {"folder-link.svg", notAFile + "folder-link.svg" + notAFileEnd},
  };
  ASSERT_TRUE(makeSocket(folder / "socket.svg"));
  // Devices of the scratch folder's own, with the numbers of the machine's
  // /dev/null and /dev/full: a fault that replaced one replaces it here.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (const std::string device : {"null", "full"})
    if (!folder.makeDeviceLike(device, "/dev/" + device).empty())
      all.push_back({device, notAFile + device + notAFileEnd});
  const std::vector<std::string> before = folder.files();
  for (const auto& c : all) {
    // The page is written the same way as the picture.
    const std::pair<Args, const char*> runs[] = {
        {{"demo.phd", "2", "--svg", c.to}, "pictureNotWritten"},
        {{"demo.phd", "--svg", c.to, "--json"}, "pictureNotWritten"},
        {{"demo.phd", "--at", "5000", "1500", "--svg", c.to}, "pictureNotWritten"},
        {{"demo.phd", "--html", c.to}, "pageNotWritten"},
        {{"demo.phd", "2", "3", "4", "--html", c.to, "--json"}, "pageNotWritten"},
    };
    for (const auto& [arguments, code] : runs) {
      const ToolRun result = rooms(arguments);
      // Under --json the same line comes as the text of an error object.
      const bool json = arguments.back() == "--json";
      EXPECT_EQ(result.out, json ? jsonError(code, c.line) : c.line) << c.to;
      EXPECT_EQ(result.status, 1) << c.to;
    }
    EXPECT_TRUE(folder.read("demo.phd") == level) << c.to;
    EXPECT_EQ(folder.files(), before) << c.to;
  }
  struct stat fifo {};
  ASSERT_EQ(lstat((folder / "fifo").c_str(), &fifo), 0);
  EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
  for (const Case& c : all) {
    struct stat device {};
    if (c.to != "null" && c.to != "full") continue;
    EXPECT_TRUE(lstat((folder / c.to).c_str(), &device) == 0 && S_ISCHR(device.st_mode)) << c.to;
  }
  EXPECT_TRUE(isLinkTo(folder / "link.svg", "demo.phd"));
}

// The level may be named through a link too: the picture is kept apart from
// the file the level's name leads to, not from the name.
TEST_F(RoomsSafety, APictureIsNeverWrittenOverTheLevelNamedThroughALink) {
  ASSERT_EQ(symlink("demo.phd", (folder / "link.phd").c_str()), 0);
  ASSERT_EQ(symlink("link.phd", (folder / "link-to-link.phd").c_str()), 0);
  ASSERT_EQ(symlink("demo.phd", (folder / "other-link.phd").c_str()), 0);
  const struct {
    std::string level;
    std::string to;
  } cases[] = {
      {"link.phd", "demo.phd"},
      {"link.phd", folder / "demo.phd"},
      {"link-to-link.phd", "demo.phd"},
      {"link.phd", "other-link.phd"},
      {"link-to-link.phd", "link.phd"},
      {"demo.phd", "link.phd"},
      {folder / "demo.phd", "link-to-link.phd"},
  };
  const std::vector<std::string> before = folder.files();
  for (const auto& c : cases) {
    for (const Args& arguments : {Args{c.level, "2", "--svg", c.to}, Args{c.level, "--svg", c.to},
                                  Args{c.level, "--html", c.to}}) {
      const ToolRun result = rooms(arguments);
      EXPECT_EQ(result.out,
                "The picture would be written over the level " + c.to + ": nothing written.\r\n")
          << ::testing::PrintToString(arguments);
      EXPECT_EQ(result.status, 1) << ::testing::PrintToString(arguments);
    }
    EXPECT_TRUE(folder.read("demo.phd") == level) << c.level << " " << c.to;
    EXPECT_EQ(folder.files(), before) << c.level << " " << c.to;
  }
  EXPECT_TRUE(isLinkTo(folder / "link.phd", "demo.phd"));
  EXPECT_TRUE(isLinkTo(folder / "link-to-link.phd", "link.phd"));
  EXPECT_TRUE(isLinkTo(folder / "other-link.phd", "demo.phd"));
}

TEST_F(RoomsSafety, ANewPictureIsWrittenAndAnOldOneReplacedThroughAnyLink) {
  const std::string picture = roomPicture();
  ASSERT_TRUE(picture.starts_with("<?xml"));
  folder.write("old.svg", "an old picture");
  folder.write("kept/old.svg", "an old picture");
  ASSERT_EQ(symlink("kept/old.svg", (folder / "link.svg").c_str()), 0);
  for (const std::string to : {"new.svg", "old.svg", "link.svg", "-dash.svg"}) {
    const ToolRun result = rooms({"demo.phd", "2", "--svg", to});
    EXPECT_EQ(result.status, 0) << to;
    EXPECT_TRUE(result.out.ends_with("\r\n")) << to;
  }
  EXPECT_TRUE(folder.read("new.svg") == picture);
  EXPECT_TRUE(folder.read("old.svg") == picture);
  EXPECT_TRUE(folder.read("-dash.svg") == picture);
  EXPECT_TRUE(folder.read("kept/old.svg") == picture);
  EXPECT_TRUE(isLinkTo(folder / "link.svg", "kept/old.svg"));
  EXPECT_TRUE(folder.read("demo.phd") == level);
  EXPECT_EQ(folder.files(), (std::vector<std::string>{"-dash.svg", "demo.phd", "kept/old.svg",
                                                      "link.svg", "new.svg", "old.svg"}));
}

TEST_F(RoomsSafety, ThePageIsWrittenBesideTheUsualOutputOnlyWhenTheRunGoesOn) {
  const ToolRun plain = rooms({"demo.phd", "2", "3", "4"});
  const ToolRun withPage = rooms({"demo.phd", "2", "3", "4", "--html", "demo.html"});
  EXPECT_EQ(withPage.status, plain.status);
  EXPECT_EQ(withPage.out, plain.out);
  EXPECT_TRUE(folder.read("demo.html").starts_with("<!DOCTYPE html>"));
  // A room the level lacks, or a check without a start item, writes no page.
  const ToolRun refused = rooms({"demo.phd", "9", "--html", "refused.html"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(folder.files(), (std::vector<std::string>{"demo.html", "demo.phd"}));
  EXPECT_TRUE(folder.read("demo.phd") == level);
}

TEST_F(RoomsSafety, APictureThatCannotBeWrittenWholeIsReportedAndLeavesNothing) {
  SKIP_WHEN_PREFIXED(kLimitsDoNotReach);
  ASSERT_GT(roomPicture().size(), 2000u);
  folder.write("old.svg", "an old picture");
  RunOptions options;
  options.fileSizeLimit = 1000;  // a disk that fills in the middle of the picture
  for (const std::string to : {"new.svg", "old.svg"}) {
    const ToolRun result = rooms({"demo.phd", "2", "--svg", to}, options);
    EXPECT_EQ(result.out, "The picture could not be written to " + to + ".\r\n");
    EXPECT_EQ(result.status, 1);
  }
  EXPECT_EQ(folder.read("old.svg"), "an old picture");
  EXPECT_EQ(folder.files(), (std::vector<std::string>{"demo.phd", "old.svg"}));
}

TEST_F(RoomsSafety, OptionsWithoutTheirValueGiveTheUsageAndWriteNothing) {
  const std::string usage = rooms({}).out;
  for (const Args& arguments :
       {Args{"demo.phd", "--svg", "--json"}, Args{"demo.phd", "--svg", "", "2"},
        Args{"demo.phd", "2", "--svg", "--at", "1", "2"}, Args{"demo.phd", "--at", "--json", "1"},
        Args{"demo.phd", "--verbose"}}) {
    const ToolRun result = rooms(arguments);
    // A --json anywhere asks for the usage as a JSON error object.
    const bool json = std::find(arguments.begin(), arguments.end(), "--json") != arguments.end();
    EXPECT_EQ(result.out, json ? jsonError("usage", usage) : usage)
        << ::testing::PrintToString(arguments);
    EXPECT_EQ(result.status, 2);
  }
  EXPECT_EQ(folder.files(), std::vector<std::string>{"demo.phd"});
}

// Runs `command` in sh, in `where`, with startset a function that prints its
// arguments, each ended by a zero byte; returns them.
std::vector<std::string> argumentsInSh(const std::string& command, const std::string& where) {
  const ScratchFolder scripts;
  const std::string script = scripts.write(
      "run.sh",
      "startset() { for word in \"$@\"; do printf '%s\\0' \"$word\"; done; }\n" + command + "\n");
  const std::string line = "cd " + *quoteForSh(where) + " && sh " + *quoteForSh(script);
  FILE* pipe = popen(line.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t got; pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, got);
  EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << command;
  std::vector<std::string> words;
  for (std::size_t start = 0, end; (end = out.find('\0', start)) != std::string::npos;
       start = end + 1)
    words.push_back(out.substr(start, end - start));
  return words;
}

// The startset commands in the output of a check and of --at.
std::vector<std::string> printedCommands(const std::string& out) {
  std::vector<std::string> commands;
  for (std::size_t start = 0, end; (end = out.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    std::string line = out.substr(start, end - start);
    for (const std::string lead : {"Nearest good tile: ", "    "})
      if (line.starts_with(lead + "startset ")) line.erase(0, lead.size());
    if (line.ends_with(" would write:")) line.erase(line.size() - 13);
    if (line.starts_with("startset ")) commands.push_back(line);
  }
  return commands;
}

TEST_F(RoomsSafety, EveryPrintedCommandGivesStartsetTheLevelsExactNameAndRunsNothingElse) {
  const std::string names[] = {
      "$(touch made-1).phd",
      "`touch made-2`.phd",
      "a;touch made-3.phd",
      "a|touch made-4.phd",
      "a&touch made-5.phd",
      "it's.phd",
      "say \"hi\".phd",
      "my level.phd",
      "two\nlines.phd",
      "red\x1b[31m.phd",
      "été レベル.phd",
      "100% \\n.phd",
      "-n.phd",
      "'.phd",
      "$HOME.phd",
      "c1\xc2\x9b[2J.phd",
  };
  for (const std::string& name : names) {
    folder.write(name, level);
    const std::vector<std::string> before = folder.files();
    std::vector<std::string> commands;
    for (const Args& arguments : {Args{name, "2", "2", "7"}, Args{name, "--at", "5000", "1500"}}) {
      const ToolRun result = rooms(arguments);
      EXPECT_FALSE(holdsControlBytes(result.out)) << result.out;
      for (const std::string& command : printedCommands(result.out)) commands.push_back(command);
    }
    // The check's own line, its nearest good tile, and three rooms at the
    // position: the hall, the gallery and the gallery's flip.
    EXPECT_EQ(commands.size(), 5u) << name;
    for (const std::string& command : commands) {
      const std::vector<std::string> words = argumentsInSh(command, folder.path());
      ASSERT_EQ(words.size(), 4u) << command;
      EXPECT_EQ(words[0], name) << command;
      for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(words[i].find_first_not_of("0123456789"), std::string::npos) << command;
    }
    EXPECT_EQ(folder.files(), before) << name;
    std::remove((folder / name).c_str());
  }
}

}  // namespace
}  // namespace startset::testing
