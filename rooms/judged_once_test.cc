// A plain corner judged once per room, floor and ceiling says of every tile
// what judging the tile in full says.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "rooms/room_survey.h"
#include "tests/corners_field.h"
#include "tests/loaded_level.h"

namespace startset {
namespace {

using namespace testing;

// Puts the tile's fields into one line of text, so that a single string comparison covers them and
// a failure prints both sides in full. An absent floor or ceiling is written as -1.
std::string described(const TileSurvey& t) {
  std::ostringstream out;
  out << t.zi << ',' << t.xi << " kind " << static_cast<int>(t.kind) << " floor "
      << t.floor.value_or(-1) << " ceiling " << t.ceiling.value_or(-1) << " verdict "
      << static_cast<int>(t.verdict) << " damage " << static_cast<int>(t.damage.code) << " lara "
      << t.lara;
  // Reasons are written in list order, so the two surveys must agree on their order too.
  for (const Reason& r : t.reasons)
    out << " [" << static_cast<int>(r.code) << ' ' << r.a << ' ' << r.b << ']';
  if (t.landing)
    out << " lands " << t.landing->tile.room << ',' << t.landing->tile.zi << ','
        << t.landing->tile.xi << " y " << t.landing->y << ' '
        << static_cast<int>(t.landing->outcome) << ' ' << t.landing->restY << ' '
        << t.landing->clampLift;
  return out.str();
}

// Both surveys read the same loaded level with the same layout and differ only in how corners are
// judged, so a mismatch points at that. An ASSERT that fails leaves this function only; the caller
// goes on to its next plan.
void expectJudgedAlike(const LevelPlan& plan) {
  const LevelPtr level = loadedLevel(plan);
  const Survey once(*level, Layout::kStandard, Survey::Corners::kJudgedOnce);
  const Survey each(*level, Layout::kStandard, Survey::Corners::kJudgedEach);
  // The list first: it asks only for verdicts, and the maps after it reuse
  // nothing it judged.
  const LevelSurvey listed = once.level();
  const LevelSurvey listedEach = each.level();
  // Equal sizes must hold before the loop indexes both lists by `r`.
  ASSERT_EQ(listed.rooms.size(), listedEach.rooms.size());
  for (std::size_t r = 0; r < listed.rooms.size(); ++r) {
    EXPECT_EQ(listed.rooms[r].startTiles, listedEach.rooms[r].startTiles) << "room " << r;
    EXPECT_EQ(listed.rooms[r].goodTiles, listedEach.rooms[r].goodTiles) << "room " << r;
  }
  for (int r = 0; r < once.roomCount(); ++r) {
    const RoomSurvey a = once.room(r), b = each.room(r);
    ASSERT_EQ(a.tiles.size(), b.tiles.size());
    for (std::size_t t = 0; t < a.tiles.size(); ++t)
      ASSERT_EQ(described(a.tiles[t]), described(b.tiles[t])) << "room " << r;
  }
}

TEST(JudgedOnce, EveryTileAsJudgedInFull) {
  // The four multiples of 0x4000, and two facings halfway between neighbours: 0xE000 lies between
  // 0xC000 and the 16-bit wrap to 0.
  for (const int facing : {0x0000, 0x4000, 0x8000, 0xC000, 0x2000, 0xE000}) {
    // The trace shows the facing in decimal: 0x4000 appears as 16384.
    SCOPED_TRACE(facing);
    expectJudgedAlike(cornersField(static_cast<std::uint16_t>(facing)));
  }
  for (const auto& [name, plan] : {std::pair{"demo", demoLevel()},
                                   {"typical", typicalLevel()},
                                   {"every tile walkable", walkableLevel()}}) {
    SCOPED_TRACE(name);
    expectJudgedAlike(plan);
  }
}

}  // namespace
}  // namespace startset
