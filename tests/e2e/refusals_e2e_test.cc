// Both programs open a level the same way: every refusal reads the same in
// startset and in startset-rooms (which prints no banner and no progress
// line), and under --json startset-rooms gives the same lines as one JSON
// error object, with the same exit status.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/e2e/end_to_end.h"

namespace startset::testing {
namespace {

class Refusals : public EndToEnd {
 protected:
  void SetUp() override {
    SKIP_WHEN_PREFIXED("startset-rooms is checked under Wine by its own script");
  }

  // `out` with CR LF line ends made LF and the last line end dropped, as the
  // JSON error's text holds it.
  static std::string asJsonText(std::string out) {
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
      text += out[i];
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
};

std::string withoutBanner(const std::string& out) {
  std::string rest = out.substr(0, kBanner.size()) == kBanner ? out.substr(kBanner.size()) : out;
  if (rest.starts_with(kOpening)) rest = rest.substr(kOpening.size());
  return rest;
}

LevelPlan withBigEntities() {
  LevelPlan plan = demoLevel();
  plan.entities.resize(201);
  return plan;
}

TEST_F(Refusals, BothProgramsRefuseALevelInTheSameWords) {
  folder.makeFolder("folder.phd");
  const std::string fifo = folder / "pipe.phd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  const std::string socketPath = folder / "socket.phd";
  ASSERT_TRUE(makeSocket(socketPath));
  ASSERT_EQ(symlink("loop-b.phd", (folder / "loop-a.phd").c_str()), 0);
  ASSERT_EQ(symlink("loop-a.phd", (folder / "loop-b.phd").c_str()), 0);
  LevelPlan other = demoLevel();
  other.version = 33;
  folder.write("other.phd", buildLevel(other).bytes);
  folder.write("big.phd", buildLevel(withBigEntities()).bytes);
  folder.write("tub.phd", demoBytes(true));                // a TUB level named as a PHD one
  folder.write("short.phd", demoBytes().substr(0, 3000));  // ends in the middle of a room

  struct Case {
    std::string name;
    std::string code;  // the JSON error's code
  };
  const Case cases[] = {
      {folder / "missing.phd", "notFound"},
      {folder / "folder.phd", "notFound"},
      {fifo, "notRegular"},
      {socketPath, "notRegular"},
      {folder / "loop-a.phd", "tooManyLinks"},
      {folder / "other.phd", "wrongVersion"},
      {folder / "big.phd", "beyondCapacity"},
      {folder / "tub.phd", "beyondCapacity"},
      {folder / "short.phd", "ioError"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // A device of the scratch folder's own, with the numbers of /dev/null.
  const std::string device = folder.makeDeviceLike("null.phd", "/dev/null");
  if (!device.empty()) all.push_back({device, "notRegular"});
  for (const auto& c : all) {
    SCOPED_TRACE(c.name);
    const ToolRun startset = run({c.name, "1", "1", "1"});
    ASSERT_EQ(startset.status, 1);
    // A run-ending report names its module: the rest must match.
    const std::string lines = maskLocation(withoutBanner(startset.out));
    const std::string expected =
        lines.substr(0, lines.find(" in module ")) +
        (lines.find(" in module ") == std::string::npos ? "" : lines.substr(lines.find(" at ")));
    for (const Args& form : {Args{c.name}, Args{c.name, "2"}, Args{c.name, "1", "1", "1"}}) {
      const ToolRun text = runRooms(form);
      const std::string got = maskLocation(text.out);
      EXPECT_EQ(
          got.substr(0, got.find(" in module ")) +
              (got.find(" in module ") == std::string::npos ? "" : got.substr(got.find(" at "))),
          expected)
          << form.size();
      EXPECT_EQ(text.status, 1);
      Args json = form;
      json.push_back("--json");
      const ToolRun object = runRooms(json);
      EXPECT_EQ(object.status, 1);
      EXPECT_EQ(jqRaw(object.out, ".error.code"), c.code);
      EXPECT_EQ(jqRaw(object.out, ".error.text"), asJsonText(text.out));
    }
  }
  // The layout hint comes after the refusal in both programs.
  EXPECT_NE(runRooms({folder / "tub.phd"}).out.find("seems to be in the TUB layout"),
            std::string::npos);
}

// Refusals that follow the level's reading: a room the level lacks, and a
// check of a tile in a level without Lara, which startset would refuse.
TEST_F(Refusals, ARoomOrAStartItemTheLevelLacksIsRefusedAsStartsetRefusesIt) {
  folder.write("demo.phd", demoBytes());
  LevelPlan withoutLara = demoLevel();
  withoutLara.entities.clear();
  folder.write("nolara.phd", buildLevel(withoutLara).bytes);
  const struct {
    Args check;
    std::string code;
  } cases[] = {{{"demo.phd", "9", "1", "1"}, "noSuchRoom"},
               {{"demo.phd", "0", "1", "1"}, "noSuchRoom"},
               {{"nolara.phd", "2", "3", "5"}, "noStartItem"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.check[0] + " " + c.check[1]);
    Args startsetArgs = c.check;
    startsetArgs[0] = folder / c.check[0];
    const ToolRun startset = run(startsetArgs);
    const ToolRun text = runRooms(c.check);
    EXPECT_EQ(text.out, withoutBanner(startset.out));
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(startset.status, 1);
    Args json = c.check;
    json.push_back("--json");
    const ToolRun object = runRooms(json);
    EXPECT_EQ(object.status, 1);
    EXPECT_EQ(jqRaw(object.out, ".error.code"), c.code);
    EXPECT_EQ(jqRaw(object.out, ".error.text"), asJsonText(text.out));
  }
  // Without Lara the list and the map still work, and say so.
  const ToolRun list = runRooms({"nolara.phd"});
  EXPECT_EQ(list.status, 0);
  EXPECT_TRUE(list.out.starts_with("This level has no start item for Lara.\r\n")) << list.out;
  const ToolRun map = runRooms({"nolara.phd", "2"});
  EXPECT_EQ(map.status, 0);
  EXPECT_NE(map.out.find("This level has no start item for Lara.\r\n"), std::string::npos);
}

// Under --json the usage text and a run-ending report are JSON too.
TEST_F(Refusals, UnderJsonEveryOutcomeIsOneJsonObject) {
  folder.write("demo.phd", demoBytes());
  const struct {
    Args arguments;
    int status;
    std::string code;
  } cases[] = {{{"--json"}, 2, "usage"},
               {{"demo.phd", "--json", "--svg", "-"}, 2, "usage"},
               {{"demo.phd", "1", "2", "--json"}, 2, "usage"},
               {{"demo.phd", "2", "three", "5", "--json"}, 1, "badNumber"}};
  for (const auto& c : cases) {
    const ToolRun result = runRooms(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(jqRaw(result.out, ".error.code"), c.code) << result.out;
  }
  const ToolRun usage = runRooms({"--json"});
  EXPECT_TRUE(jqRaw(usage.out, ".error.text").starts_with("Usage: startset-rooms LEVEL"));
  const ToolRun bad = runRooms({"demo.phd", "2", "three", "5", "--json"});
  EXPECT_EQ(maskLocation(jqRaw(bad.out, ".error.text") + "\r\n"),
            report("EConvertError", "'three' is not a valid integer value.")
                .replace(std::string("Exception EConvertError in module ").size(),
                         moduleName().size(), "startset-rooms"));
}

}  // namespace
}  // namespace startset::testing
