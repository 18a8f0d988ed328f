// Windows hands the tool its command line as one string, which the tool
// splits by its own rules. These runs give the Windows build exact strings and
// check what it finds, prints and writes. Names in the lines are taken against
// the run's working folder, in Windows form.
#include <gtest/gtest.h>

#include <vector>

#include "tests/e2e/expected_levels.h"
#include "tests/e2e/raw_command_line.h"
#include "tests/scratch_folder.h"
#include "tests/transcript.h"

namespace startset::testing {
namespace {

using Names = std::vector<std::string>;

struct Move {
  std::string line;   // the whole command line
  std::string level;  // the file it names, by its POSIX path in the folder
  int room, row, col;
};

class WindowsCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto why = whyNoRawCommandLines()) GTEST_SKIP() << *why;
  }

  static ToolRun run(const ScratchFolder& folder, const std::string& line) {
    RawRunOptions options;
    options.folder = folder.path();
    ToolRun result = runRawCommandLine(line, options);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.signal, 0);
    return result;
  }

  // Each line runs in a folder of its own, holding only its level: the level
  // is moved, and nothing else is left behind.
  static void expectMoves(const std::vector<Move>& moves) {
    for (const Move& move : moves) {
      SCOPED_TRACE(move.line);
      ScratchFolder folder;
      if (const auto slash = move.level.rfind('/'); slash != std::string::npos)
        folder.makeFolder(move.level.substr(0, slash));
      folder.write(move.level, demoBytes());
      const ToolRun result = run(folder, move.line);
      EXPECT_EQ(result.out, kBanner + kOpening + kDone);
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(folder.read(move.level) == demoWithLaraAt(move.room, move.row, move.col));
      EXPECT_EQ(folder.files(), Names{move.level});
    }
  }
};

TEST_F(WindowsCommandLine, QuotesSeparatorsAndEmptyPairsSplitTheWords) {
  expectMoves({
      {R"(startset.exe "my levels\level 2.phd" 3 4 7)", "my levels/level 2.phd", 3, 4, 7},
      {R"(startset.exe my" "levels\level" "one.phd 2 3 5)", "my levels/level one.phd", 2, 3, 5},
      {R"(startset.exe "my levels"\level" "one.phd 1 2 3)", "my levels/level one.phd", 1, 2, 3},
      // A quote left open runs to the end of the line.
      {R"(startset.exe "my levels\level 2.phd" 2 3 "5)", "my levels/level 2.phd", 2, 3, 5},
      // Inside quotes a space is part of the number, which allows it in front.
      {R"(startset.exe level.phd 3 " 4" 007)", "level.phd", 3, 4, 7},
      {R"(startset.exe level.phd "" 2 "" 3 "" 5)", "level.phd", 2, 3, 5},
      {"startset.exe \"\" level.phd 1 \"\"\"\" 2 \"\"\t\"\" 3", "level.phd", 1, 2, 3},
      {"startset.exe\tlevel.phd\t2\t\t3 \t5\t", "level.phd", 2, 3, 5},
      {"startset.exe level.phd\x01"
       "2\x1F"
       "3\r\n5",
       "level.phd", 2, 3, 5},
  });
}

TEST_F(WindowsCommandLine, TheFirstWordIsTheProgramHoweverItIsWritten) {
  expectMoves({
      {R"("C:\Program Files\startset\startset.exe" level.phd 2 3 5)", "level.phd", 2, 3, 5},
      {R"(C:\Program" "Files\startset\startset.exe level.phd 2 3 5)", "level.phd", 2, 3, 5},
      {" \t startset level.phd 2 3 5", "level.phd", 2, 3, 5},
  });
}

TEST_F(WindowsCommandLine, NamesInAnyScriptAreFoundReadAndWritten) {
  expectMoves({
      {R"(startset.exe "Niveaux été\level.phd" 2 3 5)", "Niveaux été/level.phd", 2, 3, 5},
      {R"(startset.exe Niveaux" "été\level.phd 3 1 1)", "Niveaux été/level.phd", 3, 1, 1},
      {R"(startset.exe "レベル\ステージ 1.phd" 1 2 2)", "レベル/ステージ 1.phd", 1, 2, 2},
      {R"(startset.exe レベル\ステージ" "1.phd 3 4 7)", "レベル/ステージ 1.phd", 3, 4, 7},
  });
}

TEST_F(WindowsCommandLine, AFullPathInQuotesIsFoundFromAnotherFolder) {
  ScratchFolder levels;
  ScratchFolder elsewhere;
  levels.makeFolder("my levels");
  levels.write("my levels/level 2.phd", demoBytes());
  const std::string path = windowsPath(levels / "my levels/level 2.phd");
  const ToolRun result = run(elsewhere, "startset.exe \"" + path + "\" 2 2 2");
  EXPECT_EQ(result.out, kBanner + kOpening + kDone);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(levels.read("my levels/level 2.phd") == demoWithLaraAt(2, 2, 2));
  EXPECT_EQ(levels.files(), Names{"my levels/level 2.phd"});
}

TEST_F(WindowsCommandLine, FewerThanFourWordsAfterTheProgramPrintTheUsage) {
  const std::string lines[] = {
      "startset.exe",
      R"(startset.exe "level.phd 2 3 5")",
      R"(startset.exe level.phd "" "" 2 3)",
      "startset.exe level.phd\t\"\"\t2\t3\t",
      // The program's own name swallows the level's.
      R"("startset.exe level.phd" 2 3 5)",
  };
  ScratchFolder folder;
  folder.write("level.phd", demoBytes());
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const ToolRun result = run(folder, line);
    EXPECT_EQ(result.out, kBanner + kUsage);
    EXPECT_EQ(result.status, 2);
  }
  EXPECT_TRUE(folder.read("level.phd") == demoBytes());
}

TEST_F(WindowsCommandLine, AMissingLevelIsNamedAsTyped) {
  const struct {
    std::string line;
    std::string typed;  // the name as the not-found line shows it
  } cases[] = {
      {R"(startset.exe "Niveaux été\absent.phd" 1 1 1)", R"(Niveaux été\absent.phd)"},
      {R"(startset.exe レベル\ない" "ステージ.phd 1 1 1)", R"(レベル\ない ステージ.phd)"},
      {R"(startset.exe "my levels"\level.phd 1 1 1)", R"(my levels\level.phd)"},
      // A folder is no level.
      {R"(startset.exe "Niveaux été" 1 1 1)", "Niveaux été"},
  };
  ScratchFolder folder;
  folder.makeFolder("Niveaux été");
  folder.write("Niveaux été/level.phd", demoBytes());
  folder.makeFolder("レベル");
  folder.write("レベル/ステージ 1.phd", demoBytes());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ToolRun result = run(folder, c.line);
    EXPECT_EQ(result.out, kBanner + notFound(c.typed));
    EXPECT_EQ(result.status, 1);
  }
  EXPECT_EQ(folder.files(), (Names{"Niveaux été/level.phd", "レベル/ステージ 1.phd"}));
  EXPECT_TRUE(folder.read("Niveaux été/level.phd") == demoBytes());
  EXPECT_TRUE(folder.read("レベル/ステージ 1.phd") == demoBytes());
}

}  // namespace
}  // namespace startset::testing
