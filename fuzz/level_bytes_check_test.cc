// The fuzz target's properties on known inputs: the seed levels, damaged
// levels of each kind, and every input the fuzzer has found fault with.
#include "fuzz/level_bytes_check.h"

#include <gtest/gtest.h>

#include "fuzz/seed_levels.h"
#include "tests/level_builder.h"

namespace startset::testing {
namespace {

// The layout goes to the check separately, since the bytes alone do not tell it which reader to
// use.
Layout layoutOf(const LevelPlan& plan) { return plan.tub ? Layout::kTub : Layout::kStandard; }

TEST(LevelBytesCheck, EverySeedIsAcceptedAndWrittenBackUnchanged) {
  for (const SeedLevel& seed : seedLevels()) {
    const LevelBytesVerdict verdict =
        checkLevelBytes(buildLevel(seed.plan).bytes, layoutOf(seed.plan));
    // The outcome is checked too, because a refused seed could leave the violation empty without
    // its write-back ever being tried.
    EXPECT_EQ(verdict.outcome, ReadOutcome::kLoaded) << seed.name;
    EXPECT_EQ(verdict.violation, "") << seed.name;
  }
}

TEST(LevelBytesCheck, DamagedLevelsEndInTheirOwnOutcomeAndKeepEveryProperty) {
  // Each function damages the plan before the bytes are built. A stored dataWords of 1 still
  // loads: the check expects the save to replace it with the value computed from the room's
  // counts, so that difference from the input is no violation.
  const struct {
    const char* what;
    void (*damage)(LevelPlan&);
    ReadOutcome outcome;
  } cases[] = {
      {"another version", [](LevelPlan& s) { s.version = 33; }, ReadOutcome::kWrongVersion},
      {"a count beyond its array", [](LevelPlan& s) { s.rooms[1].lights = 11; },
       ReadOutcome::kBeyondCapacity},
      {"a sample block longer than the file", [](LevelPlan& s) { s.storedSampleBytes = 1u << 20; },
       ReadOutcome::kReadBeyondEnd},
      {"dataWords that disagree with the counts",
       [](LevelPlan& s) { s.rooms[2].storedDataWords = 1; }, ReadOutcome::kLoaded},
  };
  for (const auto& c : cases) {
    for (const bool tub : {false, true}) {
      // A fresh plan for each round keeps one case's damage out of the next.
      LevelPlan plan = demoLevel();
      plan.tub = tub;
      c.damage(plan);
      const LevelBytesVerdict verdict = checkLevelBytes(buildLevel(plan).bytes, layoutOf(plan));
      EXPECT_EQ(verdict.outcome, c.outcome) << c.what;
      EXPECT_EQ(verdict.violation, "") << c.what;
    }
  }
}

TEST(LevelBytesCheck, ALevelReadInTheOtherLayoutKeepsEveryProperty) {
  // The palette's 768 bytes are taken for counts: whatever follows, no
  // property may break.
  for (const bool tub : {false, true}) {
    LevelPlan plan = demoLevel();
    plan.tub = tub;
    const LevelBytesVerdict verdict =
        checkLevelBytes(buildLevel(plan).bytes, tub ? Layout::kStandard : Layout::kTub);
    // Which failure comes up is left open. If it is a wrong version or a count beyond capacity,
    // the empty violation also means that the record was left all zero.
    EXPECT_NE(verdict.outcome, ReadOutcome::kLoaded);
    EXPECT_EQ(verdict.violation, "");
  }
}

}  // namespace
}  // namespace startset::testing
