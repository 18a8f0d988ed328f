/*
 * Checks the parser through tables of command lines, each row holding the words and the fields
 * they should give. Four tests cover lines that are accepted, by the options they turn on, and the
 * last covers lines that must give nothing. The tests share no state, and a row that fails prints
 * its words, so it can be found in its table.
 */
#include "rooms/request.h"

#include <gtest/gtest.h>

namespace startset {
namespace {

using Args = std::vector<std::string>;

// Options and their values are taken out and the rest closes up: "2 --svg p.svg 3 5" leaves 2, 3,
// 5. A single dash does not make an option, so -5000 and -p.svg pass as values, and -1 as a room
// number. The last row has an option before the level.
TEST(ParseRequest, TakesOptionsAnywhereAfterTheLevel) {
  const struct {
    Args arguments;
    std::string level;
    Args numbers;
    bool at, json;
    std::optional<std::string> svg;
  } cases[] = {
      {{"a.phd"}, "a.phd", {}, false, false, std::nullopt},
      {{"a.phd", "2"}, "a.phd", {"2"}, false, false, std::nullopt},
      {{"a.phd", "2", "3", "5"}, "a.phd", {"2", "3", "5"}, false, false, std::nullopt},
      {{"a.phd", "--json", "2", "3", "5"}, "a.phd", {"2", "3", "5"}, false, true, std::nullopt},
      {{"a.phd", "2", "--svg", "p.svg", "3", "5"}, "a.phd", {"2", "3", "5"}, false, false, "p.svg"},
      {{"a.phd", "--at", "-5000", "-1"}, "a.phd", {"-5000", "-1"}, true, false, std::nullopt},
      {{"a.phd", "--at", "1", "2", "--json"}, "a.phd", {"1", "2"}, true, true, std::nullopt},
      {{"a.phd", "2", "--svg", "-"}, "a.phd", {"2"}, false, false, "-"},
      {{"a.phd", "--svg", "-p.svg"}, "a.phd", {}, false, false, "-p.svg"},
      {{"--json", "a.phd", "-1"}, "a.phd", {"-1"}, false, true, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Request> request = parseRequest(c.arguments);
    // An assertion, not an expectation, because the lines below dereference the request; the rows
    // after a failing one are then not run.
    ASSERT_TRUE(request) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(request->level, c.level);
    EXPECT_EQ(request->numbers, c.numbers);
    EXPECT_EQ(request->at, c.at);
    EXPECT_EQ(request->json, c.json);
    EXPECT_EQ(request->svg, c.svg);
  }
}

// The page has a file of its own, so it goes with --json and with a picture on standard output,
// though those two refuse each other.
TEST(ParseRequest, TakesThePagesFileAnywhereAfterTheLevel) {
  const struct {
    Args arguments;
    Args numbers;
    bool json;
    std::optional<std::string> svg;
    // A plain string, since each row names a page; a request without one compares unequal to it.
    std::string html;
  } cases[] = {
      {{"a.phd", "--html", "a.html"}, {}, false, std::nullopt, "a.html"},
      {{"a.phd", "2", "--html", "a.html", "3", "5"},
       {"2", "3", "5"},
       false,
       std::nullopt,
       "a.html"},
      {{"a.phd", "--html", "a.html", "--json"}, {}, true, std::nullopt, "a.html"},
      {{"a.phd", "--svg", "-", "--html", "p.html"}, {}, false, "-", "p.html"},
      {{"a.phd", "--html", "-p.html"}, {}, false, std::nullopt, "-p.html"},
  };
  for (const auto& c : cases) {
    const std::optional<Request> request = parseRequest(c.arguments);
    ASSERT_TRUE(request) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(request->level, "a.phd");
    EXPECT_EQ(request->numbers, c.numbers);
    EXPECT_EQ(request->json, c.json);
    EXPECT_EQ(request->svg, c.svg);
    EXPECT_EQ(request->html, c.html);
  }
}

// --open takes no value, so in "2 --open 3 5" the 3 stays a number. It does not need --html
// either: the page's file is then left empty.
TEST(ParseRequest, TakesOpenAnywhereAfterTheLevel) {
  const struct {
    Args arguments;
    bool open;
    std::optional<std::string> html;
    Args numbers;
  } cases[] = {
      {{"a.phd"}, false, std::nullopt, {}},
      {{"a.phd", "--open"}, true, std::nullopt, {}},
      {{"--open", "a.phd"}, true, std::nullopt, {}},
      {{"a.phd", "2", "--open", "3", "5"}, true, std::nullopt, {"2", "3", "5"}},
      {{"a.phd", "--open", "--html", "a.html"}, true, "a.html", {}},
      {{"a.phd", "--html", "a.html", "--open", "--json"}, true, "a.html", {}},
  };
  for (const auto& c : cases) {
    const std::optional<Request> request = parseRequest(c.arguments);
    ASSERT_TRUE(request) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(request->level, "a.phd");
    EXPECT_EQ(request->open, c.open) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(request->html, c.html);
    EXPECT_EQ(request->numbers, c.numbers);
  }
}

// Under --pack a "2" is one more path, not a room, and words on both sides of the option are kept
// in order. "-" and the empty word pass too, because only option values are tested for being
// empty.
TEST(ParseRequest, TakesEveryOtherWordOfAPackForALevelOrFolder) {
  const struct {
    Args arguments;
    Args pack;
    bool json;
    std::optional<std::string> html;
  } cases[] = {
      {{"--pack", "a"}, {"a"}, false, std::nullopt},
      {{"a", "--pack", "b.phd", "2"}, {"a", "b.phd", "2"}, false, std::nullopt},
      {{"--pack", "a", "--json", "b"}, {"a", "b"}, true, std::nullopt},
      {{"--html", "p.html", "--pack", "a"}, {"a"}, false, "p.html"},
      {{"--pack", "-", ""}, {"-", ""}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Request> request = parseRequest(c.arguments);
    ASSERT_TRUE(request) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(request->pack, c.pack);
    EXPECT_EQ(request->json, c.json);
    EXPECT_EQ(request->html, c.html);
  }
  // Without --pack the optional itself is empty. A present list holds at least one word, as --pack
  // alone is refused.
  EXPECT_EQ(parseRequest({"a.phd"})->pack, std::nullopt);
}

// Some rows reach a check past the obvious one. "--at 1 --json" has enough words after --at, and
// fails because --json cannot be a value. In "--svg --at 1 2" the picture's file is missing, and
// --at must not be taken for it.
TEST(ParseRequest, RefusesMissingOrMisplacedValuesAndUnknownOptions) {
  const Args cases[] = {
      {},
      {"--json"},
      {"a.phd", "1", "2"},
      {"a.phd", "1", "2", "3", "4"},
      {"a.phd", "--svgx"},
      {"a.phd", "--help"},
      {"a.phd", "--svg"},
      {"a.phd", "--svg", ""},
      {"a.phd", "--svg", "", "2"},
      {"a.phd", "--svg", "--json"},
      {"a.phd", "2", "--svg", "--at", "1", "2"},
      {"a.phd", "--svg", "a.svg", "--svg", "b.svg"},
      {"a.phd", "--json", "--svg", "-"},
      {"a.phd", "--at"},
      {"a.phd", "--at", "1"},
      {"a.phd", "--at", "1", "--json"},
      {"a.phd", "--at", "", "1"},
      {"a.phd", "--at", "1", "2", "--at", "3", "4"},
      {"a.phd", "2", "--at", "1", "2"},
      {"a.phd", "--html"},
      {"a.phd", "--html", ""},
      {"a.phd", "--html", "-"},
      {"a.phd", "--html", "--json"},
      {"a.phd", "--html", "a.html", "--html", "b.html"},
      {"a.phd", "--open", "--open"},
      {"a.phd", "--open=yes"},
      {"--open"},
      {"--pack"},
      {"--pack", "--json"},
      {"--pack", "a", "--pack", "b"},
      {"--pack", "a", "--at", "1", "2"},
      {"--pack", "a", "--svg", "a.svg"},
      {"--pack", "a", "--open"},
      {"--pack", "a", "--html"},
  };
  // Nothing is dereferenced here, so an expectation is enough and the remaining rows still run
  // after a failure.
  for (const Args& arguments : cases)
    EXPECT_EQ(parseRequest(arguments), std::nullopt) << ::testing::PrintToString(arguments);
}

}  // namespace
}  // namespace startset
