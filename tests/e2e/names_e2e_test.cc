// Names in the tools' texts: byte for byte when standard output is a pipe or
// a file, for the scripts that compare them; on a terminal (a real
// pseudo-terminal here) with only the bytes a terminal acts on written as
// \xHH. Both programs, every text that names a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/e2e/end_to_end.h"

namespace startset::testing {
namespace {

class Names : public EndToEnd {
 protected:
  void SetUp() override {
    SKIP_WHEN_PREFIXED("a Windows build takes names through its own command line");
  }

  static RunOptions onTerminal() {
    RunOptions options;
    options.output = Output::kTerminal;
    return options;
  }

  ToolRun startset(const Args& arguments, Output output) {
    RunOptions options;
    options.folder = folder.path();
    options.output = output;
    return run(arguments, options);
  }

  // True when jq finds `filter` true of `json`.
  bool jq(const std::string& json, const std::string& filter) {
    const std::string input = folder.write("jq.in", json);
    const std::string command =
        "jq -e '" + filter + "' " + input + " > " + (folder / "jq.out") + " 2>&1";
    return std::system(command.c_str()) == 0;
  }
};

// Each name as a terminal shows it.
const struct {
  std::string name;
  std::string onTerminal;
} kNames[] = {
    {"plain level.phd", "plain level.phd"},
    {"caf\xc3\xa9 \xff.tub", "caf\xc3\xa9 \xff.tub"},
    {"clear\x1b[2Jscreen.phd", "clear\\x1b[2Jscreen.phd"},
    {"bell\x07 tab\t.phd", "bell\\x07 tab\\x09.phd"},
    {"unit\x1f sep.phd", "unit\\x1f sep.phd"},
    {"line\nbreak.phd", "line\\x0abreak.phd"},
    {"del\x7f.phd", "del\\x7f.phd"},
    {"c1 \xc2\x9b.phd", "c1 \\xc2\\x9b.phd"},
    {"raw c1 \x9b.phd", "raw c1 \\x9b.phd"},
};

TEST_F(Names, StartsetShowsTheNameAsItIsOnAPipeAndEscapedOnATerminal) {
  for (const auto& n : kNames) {
    SCOPED_TRACE(n.onTerminal);
    const ToolRun piped = startset({n.name, "1", "1", "1"}, Output::kFile);
    EXPECT_EQ(piped.out, kBanner + notFound(n.name));
    EXPECT_EQ(piped.status, 1);
    const ToolRun shown = startset({n.name, "1", "1", "1"}, Output::kTerminal);
    EXPECT_EQ(shown.out, kBanner + notFound(n.onTerminal));
    EXPECT_EQ(shown.status, 1);
    // A FIFO under the same name: refused before it is opened, in the same way.
    ASSERT_EQ(mkfifo((folder / n.name).c_str(), 0666), 0);
    EXPECT_EQ(startset({n.name, "1", "1", "1"}, Output::kFile).out, kBanner + notRegular(n.name));
    EXPECT_EQ(startset({n.name, "1", "1", "1"}, Output::kTerminal).out,
              kBanner + notRegular(n.onTerminal));
    std::remove((folder / n.name).c_str());
  }
}

TEST_F(Names, TheCompanionShowsNamesAsStartsetDoes) {
  folder.write("demo.phd", buildLevel(demoLevel()).bytes);
  const std::string pictureRefused =
      ": it is a folder, a device, a pipe or a socket, not a file. Nothing written.\r\n";
  for (const auto& n : kNames) {
    SCOPED_TRACE(n.onTerminal);
    EXPECT_EQ(runRooms({n.name}).out, notFound(n.name));
    EXPECT_EQ(runRooms({n.name}, onTerminal()).out, notFound(n.onTerminal));
    folder.makeFolder(n.name);
    EXPECT_EQ(runRooms({"demo.phd", "2", "--svg", n.name}).out,
              "The picture cannot be written to " + n.name + pictureRefused);
    EXPECT_EQ(runRooms({"demo.phd", "2", "--svg", n.name}, onTerminal()).out,
              "The picture cannot be written to " + n.onTerminal + pictureRefused);
    std::filesystem::remove(folder / n.name);
  }
}

// Bytes JSON does not allow raw in a string: every control byte but the LF
// that ends a line of the output. (jq reads some of them all the same.)
bool holdsRawControlBytes(const std::string& json) {
  for (const char c : json)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return true;
  return false;
}

// JSON carries the name's own bytes, control bytes escaped as JSON escapes
// them, byte for byte, and each byte outside valid UTF-8 as \xHH; jq reads
// them back.
TEST_F(Names, JsonAndThePageCarryEveryNameAsValidJson) {
  const std::string level = buildLevel(demoLevel()).bytes;
  const struct {
    std::string name;
    std::string inJq;  // the name as a jq string literal
  } cases[] = {
      {"unit\x1f sep.phd", "unit\\u001f sep.phd"},
      {"\x01start.phd", "\\u0001start.phd"},
      {"clear\x1b[2J.phd", "clear\\u001b[2J.phd"},
      {"line\nbreak.phd", "line\\nbreak.phd"},
      {"tab\t.phd", "tab\\u0009.phd"},
      {"quote\" back\\.phd", "quote\\\" back\\\\.phd"},
      {"del\x7f.phd", "del\x7f.phd"},
      {"caf\xc3\xa9.phd", "caf\xc3\xa9.phd"},
      // Bytes outside valid UTF-8 as the four characters \xHH.
      {"\xff.phd", "\\\\xff.phd"},
      {"cut\xe3\x83 \x9b.phd", "cut\\\\xe3\\\\x83 \\\\x9b.phd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inJq);
    const ToolRun missing = runRooms({c.name, "--json"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(jq(missing.out, ".error.text == \"File " + c.inJq + " Not Found!.\""))
        << missing.out;
    EXPECT_NE(missing.out.find("\"File " + c.inJq + " Not Found!.\""), std::string::npos)
        << missing.out;
    EXPECT_FALSE(holdsRawControlBytes(missing.out)) << missing.out;
    // The page's data names the level: the page is blank when it does not parse.
    folder.write(c.name, level);
    const ToolRun paged = runRooms({c.name, "--html", "page.html"});
    EXPECT_EQ(paged.status, 0) << paged.out;
    const std::string page = folder.read("page.html");
    const std::string open = "<script type=\"application/json\" id=\"page-data\">";
    const std::size_t from = page.find(open);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = page.find("</script>", from);
    ASSERT_NE(to, std::string::npos);
    const std::string data = page.substr(from + open.size(), to - from - open.size());
    EXPECT_TRUE(jq(data, ".level == \"" + c.inJq + "\"")) << data.substr(0, 400);
    EXPECT_NE(data.find("{\"level\":\"" + c.inJq + "\","), std::string::npos)
        << data.substr(0, 400);
    EXPECT_FALSE(holdsRawControlBytes(data)) << data.substr(0, 400);
    std::filesystem::remove(folder / c.name);
    std::filesystem::remove(folder / "page.html");
  }
}

}  // namespace
}  // namespace startset::testing
