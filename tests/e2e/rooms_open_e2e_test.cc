// startset-rooms --open: the page goes to a new private folder among the
// temporary files, never beside the level, and the desktop's opener gets it.
// The opener here is a script in the scratch folder that records what it was
// given, found first on PATH as xdg-open is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "cli/shell_quote.h"
#include "tests/e2e/end_to_end.h"

namespace startset::testing {
namespace {

class RoomsOpen : public EndToEnd {
 protected:
  void SetUp() override {
    SKIP_WHEN_PREFIXED("the Windows build opens its page through the shell, under Wine");
    folder.write("levels/demo.phd", buildLevel(demoLevel()).bytes);
    folder.makeFolder("tmp");
    folder.makeFolder("bin");
    folder.makeFolder("empty");
  }

  // Puts an opener that records its arguments and ends with `status` first on PATH.
  void makeOpener(int status) {
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " +
                               *quoteForSh(folder / "opened") + "\nexit " + std::to_string(status) +
                               "\n";
    folder.write("bin/xdg-open", script, 0755);
  }

  // Runs startset-rooms in the level's folder, with `path` as PATH.
  ToolRun rooms(const Args& arguments, const std::string& path,
                const std::string& temporary = "tmp") {
    RunOptions options;
    options.folder = folder / "levels";
    options.hangLimitSeconds = 60;
    options.environment = {"PATH=" + path, "TMPDIR=" + (folder / temporary)};
    Args command{roomsBinary(), "demo.phd"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ToolRun result = runWithRunner(command, options);
    EXPECT_EQ(result.err, "");
    return result;
  }

  // What the opener was given, one argument a line; then forgets it.
  std::string opened() {
    const std::string path = folder / "opened";
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return "";
    const std::string text = folder.read("opened");
    std::remove(path.c_str());
    return text;
  }

  std::string withOpener() { return (folder / "bin") + ":/usr/bin:/bin"; }
};

TEST_F(RoomsOpen, ThePageGoesToAPrivateFolderAndToTheOpener) {
  makeOpener(0);
  for (const Args& arguments : {Args{}, Args{"2"}, Args{"2", "3", "5"}, Args{"--json"},
                                Args{"--at", "5000", "1500"}, Args{"2", "--svg", "-"}}) {
    const std::string what = ::testing::PrintToString(arguments);
    const ToolRun plain = rooms(arguments, withOpener());
    Args withOpen = arguments;
    withOpen.push_back("--open");
    const ToolRun result = rooms(withOpen, withOpener());
    // The run says what it says without --open.
    EXPECT_EQ(result.out, plain.out) << what;
    EXPECT_EQ(result.status, plain.status) << what;
    const std::vector<std::string> pages = folder.names("tmp");
    ASSERT_EQ(pages.size(), 1u) << what;
    EXPECT_TRUE(pages[0].starts_with("startset-rooms-")) << pages[0];
    const std::string page = folder / ("tmp/" + pages[0] + "/demo.phd.html");
    EXPECT_EQ(opened(), page + "\n") << what;
    EXPECT_TRUE(folder.read("tmp/" + pages[0] + "/demo.phd.html").starts_with("<!DOCTYPE html>"))
        << what;
    struct stat info {};
    ASSERT_EQ(stat((folder / ("tmp/" + pages[0])).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "a page for the user alone";
    EXPECT_EQ(folder.names("levels"), std::vector<std::string>{"demo.phd"}) << what;
    std::filesystem::remove_all(folder / ("tmp/" + pages[0]));
  }
  // A page the user names is opened where it is.
  const ToolRun named = rooms({"--open", "--html", "mine.html"}, withOpener());
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(opened(), "mine.html\n");
  EXPECT_TRUE(folder.read("levels/mine.html").starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(folder.names("tmp"), std::vector<std::string>{});
}

TEST_F(RoomsOpen, APageThatCannotBeOpenedOrWrittenIsReported) {
  makeOpener(3);
  const std::string notOpened = ", but no browser could be started: open that file in one.";
  const struct {
    std::string path;  // PATH
    std::string temporary;
    bool written;
  } cases[] = {
      {(folder / "bin") + ":/usr/bin:/bin", "tmp", true},  // the opener fails
      {folder / "empty", "tmp", true},                     // there is none
      {(folder / "bin") + ":/usr/bin:/bin", "missing", false},
  };
  for (const auto& c : cases) {
    for (const bool json : {false, true}) {
      const ToolRun result =
          rooms(json ? Args{"--open", "--json"} : Args{"--open"}, c.path, c.temporary);
      EXPECT_EQ(result.status, 1) << c.path;
      const std::vector<std::string> pages = folder.names("tmp");
      ASSERT_EQ(pages.size(), c.written ? 1u : 0u) << c.path;
      std::string line =
          "No folder for the page could be made among the temporary files: nothing written.";
      if (c.written) {
        const std::string page = folder / ("tmp/" + pages[0] + "/demo.phd.html");
        EXPECT_TRUE(folder.read("tmp/" + pages[0] + "/demo.phd.html").starts_with("<!DOCTYPE"));
        line = "The page is written to " + page + notOpened;
        std::filesystem::remove_all(folder / ("tmp/" + pages[0]));
      }
      const std::string code = c.written ? "pageNotOpened" : "pageNotWritten";
      EXPECT_EQ(result.out, json ? kJsonFormatVersion + "\"error\": {\"code\": \"" + code +
                                       "\", \"text\": \"" + line + "\"}}\n"
                                 : line + "\r\n")
          << c.path;
      // The opener that fails was asked; none, when there is no page.
      EXPECT_EQ(opened().empty(), !(c.written && c.path != folder / "empty")) << c.path;
      EXPECT_EQ(folder.names("levels"), std::vector<std::string>{"demo.phd"});
    }
  }
}

}  // namespace
}  // namespace startset::testing
