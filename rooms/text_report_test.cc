/*
 * Checks startsetCommand against a table of shells and level names. Plain names go in bare, names
 * with special characters come back quoted, and names that cannot be quoted leave the word LEVEL
 * and an explanation.
 */
#include "rooms/text_report.h"

#include <gtest/gtest.h>

namespace startset {
namespace {

TEST(StartsetCommand, QuotesTheLevelForTheShellOrSaysWhyItCannot) {
  const TileRef place{1, 2, 6};  // room 2, row 3, col 7
  const struct {
    Shell shell;
    std::string level;
    std::string command;
  } cases[] = {
      {Shell::kPosixSh, "level2.phd", "startset level2.phd 2 3 7"},
      {Shell::kPosixSh, "a;touch y.phd", "startset 'a;touch y.phd' 2 3 7"},
      {Shell::kPosixSh, "new\n",
       "startset LEVEL 2 3 7 (the level's name cannot be written "
       "safely for the shell; rename the file to use this tile)"},
      {Shell::kCmd, "C:\\TR\\level2.phd", "startset C:\\TR\\level2.phd 2 3 7"},
      {Shell::kCmd, "my level&x.phd", "startset \"my level&x.phd\" 2 3 7"},
      {Shell::kCmd, "100%.phd",
       "startset LEVEL 2 3 7 (the level's name cannot be written "
       "safely for cmd.exe; rename the file to use this tile)"},
  };
  // EXPECT_EQ carries on after a mismatch, so one run shows every failing case.
  for (const auto& c : cases) EXPECT_EQ(startsetCommand(c.level, place, c.shell), c.command);
}

}  // namespace
}  // namespace startset
