// Each rule of the verdict on small builder levels: the tile, the verdict and
// the reason the game's behaviour gives, with the cases at each rule's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "rooms/paint.h"
#include "rooms/room_survey.h"
#include "rooms/text_report.h"
#include "rooms/words.h"
#include "tests/level_builder.h"
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

// Room 1 (index 0): 6 × 6 tiles at the world's origin, floor at y 0, ceiling
// 4096 up, walls on its ring, a way out through the ceiling of a wall tile.
// Room 2 (index 1): a cellar under it. The check is of row 3, col 3, whose
// corner is x 2048, z 2048.
LevelPlan oneRoom() {
  LevelPlan plan;
  plan.rooms = {walledRoom(0, 0, 6, 6, 0, -16), walledRoom(0, 0, 6, 6, 16, 4)};
  tile(plan.rooms[0], 1, 3).roomAbove = 1;
  tile(plan.rooms[1], 1, 3).roomAbove = 0;
  EntityPlan lara;
  lara.x = 4 * 1024 + 512;
  lara.z = 4 * 1024 + 512;
  plan.entities = {lara};
  return plan;
}

TileCheck check33(const LevelPlan& plan, int room = 0) {
  const LevelPtr level = loadedLevel(plan);
  return checkTile(*level, room, 3, 3);
}

std::vector<ReasonCode> codesOf(const TileSurvey& tile) {
  std::vector<ReasonCode> codes;
  for (const Reason& reason : tile.reasons) codes.push_back(reason.code);
  return codes;
}

bool has(const TileCheck& check, ReasonCode code) { return check.tile.has(code); }

TEST(VerdictRules, TheOpenRoomItselfIsGood) {
  const TileCheck check = check33(oneRoom());
  EXPECT_EQ(check.tile.verdict, Verdict::kGood)
      << ::testing::PrintToString(reasonTexts(check.tile));
  ASSERT_TRUE(check.landsIn);
  EXPECT_EQ(check.landsIn->y, 0);
}

// A static mesh whose collision box spans x from -150 to 150, z likewise, and
// from the floor 500 up, placed `dx`, `dz` from her corner.
LevelPlan withStatic(std::int32_t dx, std::int32_t dz, std::uint16_t rotation, std::uint16_t flags,
                     const std::int16_t (&box)[6] = {-150, 150, -500, 0, -150, 150}) {
  LevelPlan plan = oneRoom();
  StaticMeshPlan mesh;
  mesh.id = 7;
  std::copy(std::begin(box), std::end(box), mesh.collision);
  std::copy(std::begin(box), std::end(box), mesh.visibility);
  mesh.flags = flags;
  plan.staticMeshList = {mesh};
  plan.staticMeshes = 1;
  StaticPlan placed;
  placed.x = 2048 + dx;
  placed.z = 2048 + dz;
  placed.rotation = rotation;
  placed.meshId = 7;
  plan.rooms[0].staticList = {placed};
  plan.rooms[0].statics = 1;
  return plan;
}

TEST(VerdictRules, AStaticWithCollisionAtHerCornerIsBadOneBesideItACaution) {
  // A box 3600 wide that reaches her corner from up to two tiles off.
  const std::int16_t wide[6] = {-1800, 1800, -500, 0, -1800, 1800};
  const std::int16_t small[6] = {-150, 150, -500, 0, -150, 150};
  const struct {
    std::int32_t dx, dz;
    std::uint16_t flags;
    Verdict verdict;
    std::vector<ReasonCode> codes;
    const std::int16_t* box = nullptr;  // the small box when none
  } cases[] = {
      {200, 0, 2, Verdict::kBad, {ReasonCode::kStaticBlocks}},      // box edge 50 away
      {249, 0, 2, Verdict::kBad, {ReasonCode::kStaticBlocks}},      // 99 away
      {250, 0, 2, Verdict::kCaution, {ReasonCode::kStaticNearby}},  // exactly 100: touching only
      {600, 0, 2, Verdict::kCaution, {ReasonCode::kStaticNearby}},  // on her tile, clear of her
      {200, 0, 3, Verdict::kGood, {}},                              // no collision: walk through
      {3000, 0, 2, Verdict::kGood, {}},                             // two tiles off
      // A tile beside her corner reaches to one unit short of 1024 off it.
      {1023, 0, 2, Verdict::kCaution, {ReasonCode::kStaticNearby}},
      {1024, 0, 2, Verdict::kGood, {}},
      {-1023, 0, 2, Verdict::kCaution, {ReasonCode::kStaticNearby}},
      {-1024, 0, 2, Verdict::kGood, {}},
      {0, 1023, 2, Verdict::kCaution, {ReasonCode::kStaticNearby}},
      {0, 1024, 2, Verdict::kGood, {}},
      {0, -1023, 2, Verdict::kCaution, {ReasonCode::kStaticNearby}},
      {0, -1024, 2, Verdict::kGood, {}},
      // A wide box holds her from where it stands, one or two tiles off.
      {1500, 0, 2, Verdict::kBad, {ReasonCode::kStaticBlocks}, wide},
      {-1700, 0, 2, Verdict::kBad, {ReasonCode::kStaticBlocks}, wide},
      {0, 1800, 2, Verdict::kBad, {ReasonCode::kStaticBlocks}, wide},
      {-1100, -1850, 2, Verdict::kBad, {ReasonCode::kStaticBlocks}, wide},
      {1900, 0, 2, Verdict::kGood, {}, wide},  // its edge 100 away: touching only
  };
  for (const auto& c : cases) {
    std::int16_t box[6];
    std::copy_n(c.box ? c.box : small, 6, box);
    const TileCheck check = check33(withStatic(c.dx, c.dz, 0, c.flags, box));
    const std::string where = std::to_string(c.dx) + ", " + std::to_string(c.dz) + " flags " +
                              std::to_string(c.flags) + (c.box ? " wide" : "");
    EXPECT_EQ(check.tile.verdict, c.verdict) << where;
    EXPECT_EQ(codesOf(check.tile), c.codes) << where;
  }
  const TileCheck named = check33(withStatic(200, 0, 0, 2));
  EXPECT_EQ(reasonTexts(named.tile).at(0),
            "static mesh 7 stands on her corner: she starts inside it");
}

TEST(VerdictRules, AStaticsBoxTurnsWithItsQuarterTurns) {
  // A box reaching from 100 to 400 along its own x: placed 250 west of her
  // corner it holds her unturned, and turned half round it points away.
  const std::int16_t arm[6] = {100, 400, -500, 0, -50, 50};
  const std::uint16_t turns[] = {0x0000, 0x4000, 0x8000, 0xC000};
  int blocking = 0;
  for (const std::uint16_t turn : turns)
    blocking += has(check33(withStatic(-250, 0, turn, 2, arm)), ReasonCode::kStaticBlocks);
  EXPECT_EQ(blocking, 1);
  EXPECT_TRUE(has(check33(withStatic(-250, 0, 0x0000, 2, arm)), ReasonCode::kStaticBlocks));
  EXPECT_FALSE(has(check33(withStatic(-250, 0, 0x8000, 2, arm)), ReasonCode::kStaticBlocks));
  // South of her corner only one quarter turn brings the arm onto her.
  int south = 0;
  for (const std::uint16_t turn : turns)
    south += has(check33(withStatic(0, -250, turn, 2, arm)), ReasonCode::kStaticBlocks);
  EXPECT_EQ(south, 1);
  EXPECT_FALSE(has(check33(withStatic(0, -250, 0x0000, 2, arm)), ReasonCode::kStaticBlocks));
  EXPECT_FALSE(has(check33(withStatic(0, -250, 0x8000, 2, arm)), ReasonCode::kStaticBlocks));
}

LevelPlan withEntity(std::uint16_t type, std::int32_t x, std::int32_t z,
                     std::function<void(LevelPlan&)> more = {}) {
  LevelPlan plan = oneRoom();
  EntityPlan item;
  item.typeId = type;
  item.x = x;
  item.z = z;
  plan.entities.insert(plan.entities.begin(), item);  // Lara stays the last of type 0
  if (more) more(plan);
  return plan;
}

TEST(VerdictRules, AMovableBlockLiftsHerStartAndStandsBesideHer) {
  const TileCheck on = check33(withEntity(48, 2048 + 512, 2048 + 512));
  EXPECT_EQ(on.tile.verdict, Verdict::kCaution);
  EXPECT_TRUE(has(on, ReasonCode::kItemRaisesFloor));
  ASSERT_TRUE(on.landsIn);
  EXPECT_EQ(on.landsIn->y, -1024);
  EXPECT_EQ(reasonTexts(on.tile).back(),
            "item 48, movable block 1 on her tile: she starts on top of it, 1024 units up");
  const TileCheck beside = check33(withEntity(48, 1024 + 512, 2048 + 512));
  EXPECT_TRUE(has(beside, ReasonCode::kItemBeside));
  EXPECT_EQ(beside.landsIn->y, 0);
  // Items elsewhere in the room change nothing here.
  EXPECT_EQ(check33(withEntity(48, 4096 + 512, 4096 + 512)).tile.verdict, Verdict::kGood);
}

TEST(VerdictRules, AClosedDoorThatShutsHerTileIsBad) {
  // A door stands on the edge of its tile and shuts the tile it faces: one
  // facing her tile from either side of it blocks her; facing away it does not.
  int blocking = 0;
  for (const auto& [z, angle] : {std::pair{1024 + 512, 0x0000},
                                 {3072 + 512, 0x8000},
                                 {1024 + 512, 0x8000},
                                 {3072 + 512, 0x0000}}) {
    const TileCheck check = check33(withEntity(57, 2048 + 512, z, [angle = angle](LevelPlan& p) {
      p.entities[0].angle = static_cast<std::uint16_t>(angle);
    }));
    if (check.tile.has(ReasonCode::kItemBlocks)) {
      ++blocking;
      EXPECT_EQ(check.tile.verdict, Verdict::kBad);
      EXPECT_EQ(reasonTexts(check.tile).back(), "item 57, door 1 on her tile blocks her");
    }
  }
  EXPECT_GE(blocking, 1);
  EXPECT_LE(blocking, 2);
}

TEST(VerdictRules, ADoorShutAtSetUpIsAWallBesideHerButNotTheEndOfHerRoom) {
  // A door on her tile facing -x shuts the tile beside her corner: a wall
  // for the first frames.
  const TileCheck beside = check33(
      withEntity(57, 2048 + 512, 2048 + 512, [](LevelPlan& p) { p.entities[0].angle = 0x4000; }));
  EXPECT_TRUE(beside.tile.has(ReasonCode::kWallAtCorner));
  const TileCheck away = check33(withEntity(57, 2048 + 512, 2048 + 512, [](LevelPlan& p) {
    p.entities[0].angle = 0x8000;  // shuts the tile at +z, beyond her corner
  }));
  EXPECT_FALSE(away.tile.has(ReasonCode::kWallAtCorner));
  // Room 1's only way out is a doorway that a door shuts at set-up: it
  // opens in play, so the room is not closed.
  LevelPlan plan = withEntity(57, 4096 + 512, 2048 + 512, [](LevelPlan& p) {
    p.entities[0].angle = 0xC000;  // shuts the tile at +x, the doorway
    tile(p.rooms[0], 1, 3).roomAbove = kNoRoom;
    p.rooms[1] = walledRoom(4, 0, 6, 6, 0, -16);  // beside it, the walls overlapping
    FloorDataPlan data;
    tile(p.rooms[0], 3, 6).floorDataIndex = data.add({doorway(1)});
    tile(p.rooms[1], 3, 1).floorDataIndex = data.add({doorway(0)});
    p.floorDataWords = data.words;
  });
  const LevelPtr level = loadedLevel(plan);
  const LevelSurvey survey = surveyLevel(*level, Layout::kStandard);
  EXPECT_FALSE(survey.rooms[0].closed);
  EXPECT_FALSE(survey.rooms[1].closed);
}

TEST(VerdictRules, ABridgeOverAPitIsPassedUnderByAStartFromBelow) {
  // A flat bridge (item 0) at y -256 over row 3, col 3, which opens into the
  // cellar; the dummy trigger of the floor the game finds there, the
  // cellar's, lists the bridge, as levels do.
  const LevelPlan plan = withEntity(68, 2048 + 512, 2048 + 512, [](LevelPlan& p) {
    FloorDataPlan data;
    tile(p.rooms[1], 3, 3).floorDataIndex = data.add({trigger(8, {action(0, 0)})});
    tile(p.rooms[0], 3, 3).roomBelow = 1;
    p.floorDataWords = data.words;
    p.entities[0].y = -256;
  });
  const TileCheck check = check33(plan);
  EXPECT_EQ(check.tile.verdict, Verdict::kBad);
  EXPECT_TRUE(has(check, ReasonCode::kPit));
  ASSERT_TRUE(check.landsIn);
  EXPECT_EQ(check.landsIn->tile.room, 1);
  // The bridge's underside is far above the cellar's floor: she stands.
  EXPECT_EQ(check.landsIn->outcome, StartOutcome::kStands);
  EXPECT_FALSE(has(check, ReasonCode::kLowCeiling));
}

TEST(VerdictRules, TriggersCountOnlyWhereTheGameFiresThemUnderAStandingLara) {
  const struct {
    int type;
    ReasonCode code;
    Verdict verdict;
  } cases[] = {
      {0, ReasonCode::kTriggerFires, Verdict::kCaution},      // trigger
      {1, ReasonCode::kTriggerFires, Verdict::kCaution},      // pad
      {2, ReasonCode::kTriggerNeedsItem, Verdict::kCaution},  // switch
      {3, ReasonCode::kTriggerNeedsItem, Verdict::kCaution},  // key
      {4, ReasonCode::kTriggerNeedsItem, Verdict::kCaution},  // pickup
      {5, ReasonCode::kTriggerIdle, Verdict::kGood},          // heavy: items only
      {6, ReasonCode::kTriggerFires, Verdict::kCaution},      // antipad
      {7, ReasonCode::kTriggerIdle, Verdict::kGood},          // combat: weapons drawn
      {8, ReasonCode::kTriggerIdle, Verdict::kGood},          // dummy: never
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom();
    FloorDataPlan data;
    tile(plan.rooms[0], 3, 3).floorDataIndex = data.add({trigger(c.type, {action(0, 0)}, 0)});
    plan.floorDataWords = data.words;
    const TileCheck check = check33(plan);
    EXPECT_EQ(codesOf(check.tile), std::vector<ReasonCode>{c.code}) << "type " << c.type;
    EXPECT_EQ(check.tile.verdict, c.verdict) << "type " << c.type;
  }
  // The level ends at once only when the trigger fires.
  for (const auto& [type, ends] : {std::pair{1, true}, {8, false}, {5, false}}) {
    LevelPlan plan = oneRoom();
    FloorDataPlan data;
    tile(plan.rooms[0], 3, 3).floorDataIndex = data.add({trigger(type, {action(7, 0)}, 0)});
    plan.floorDataWords = data.words;
    const TileCheck check = check33(plan);
    EXPECT_EQ(has(check, ReasonCode::kEndsLevel), ends) << "type " << type;
    EXPECT_EQ(check.tile.verdict == Verdict::kBad, ends) << "type " << type;
  }
}

TEST(VerdictRules, ADoorwayCountsOnlyWhereTheGameReadsIt) {
  const struct {
    std::vector<Entry> entries;
    TileKind kind;
  } cases[] = {
      {{doorway(1)}, TileKind::kDoor},
      {{floorSlope(1, 0), doorway(1)}, TileKind::kDoor},
      {{floorSlope(1, 0), ceilingSlope(0, 1), doorway(1)}, TileKind::kDoor},
      {{trigger(0, {action(0, 0)}), doorway(1)}, TileKind::kFloor},  // after a trigger: never read
      {{kill(), doorway(1)}, TileKind::kFloor},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom();
    FloorDataPlan data;
    tile(plan.rooms[0], 3, 3).floorDataIndex = data.add(c.entries);
    plan.floorDataWords = data.words;
    EXPECT_EQ(check33(plan).tile.kind, c.kind) << c.entries.size();
  }
}

TEST(VerdictRules, SlopesAreJudgedAtTheirLimitAndHerHeightIsTakenAtHerCorner) {
  const struct {
    int x, z;
    Verdict verdict;
    std::int32_t y;  // the floor at her corner, the tile's lowest x and z
  } cases[] = {
      {2, 0, Verdict::kCaution, 511}, {-2, 0, Verdict::kCaution, 0}, {0, 2, Verdict::kCaution, 511},
      {0, -2, Verdict::kCaution, 0},  {3, 0, Verdict::kBad, 767},    {-3, 0, Verdict::kBad, 0},
      {0, 3, Verdict::kBad, 767},     {0, -3, Verdict::kBad, 0},     {1, 1, Verdict::kCaution, 510},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom();
    FloorDataPlan data;
    tile(plan.rooms[0], 3, 3).floorDataIndex = data.add({floorSlope(c.x, c.z)});
    plan.floorDataWords = data.words;
    const TileCheck check = check33(plan);
    EXPECT_EQ(check.tile.verdict, c.verdict) << c.x << "," << c.z;
    ASSERT_TRUE(check.landsIn) << c.x << "," << c.z;
    EXPECT_EQ(check.landsIn->y, c.y) << c.x << "," << c.z;
  }
}

TEST(VerdictRules, EveryWallThatSharesHerCornerIsSeenAlsoThroughADoorway) {
  for (const auto& [row, col] : {std::pair{2, 2}, {2, 3}, {3, 2}}) {
    LevelPlan plan = oneRoom();
    tile(plan.rooms[0], row, col) = SectorPlan{};  // a wall
    const TileCheck check = check33(plan);
    EXPECT_EQ(codesOf(check.tile), std::vector<ReasonCode>{ReasonCode::kWallAtCorner})
        << row << "," << col;
  }
  // Not a wall: a tile beyond her corner.
  LevelPlan far = oneRoom();
  tile(far.rooms[0], 4, 4) = SectorPlan{};
  EXPECT_EQ(check33(far).tile.verdict, Verdict::kGood);
}

TEST(VerdictRules, AWallOverARoomSaysWhatTheGameDoes) {
  LevelPlan plan = oneRoom();
  tile(plan.rooms[0], 3, 3) = SectorPlan{};
  tile(plan.rooms[0], 3, 3).roomBelow = 1;
  const TileCheck check = check33(plan);
  EXPECT_EQ(check.tile.kind, TileKind::kWall);
  EXPECT_EQ(codesOf(check.tile), std::vector<ReasonCode>{ReasonCode::kWallOverRoom});
  ASSERT_TRUE(check.landsIn);
  EXPECT_EQ(check.landsIn->tile.room, 1);
  EXPECT_EQ(check.landsIn->y, 16 * 256);
}

TEST(VerdictRules, FlipsClosedRoomsAndAlternatesOfRoomOne) {
  LevelPlan plan = oneRoom();
  // Room 3 (index 2) is room 1's alternate, the same but for a pit at row 3,
  // col 3; room 4 (index 3) has no way out.
  RoomPlan alternate = walledRoom(0, 0, 6, 6, 0, -16);
  tile(alternate, 1, 3).roomAbove = 1;
  tile(alternate, 3, 3).roomBelow = 1;
  plan.rooms.push_back(alternate);
  plan.rooms.push_back(walledRoom(20, 0, 4, 4, 0, -16));
  plan.rooms[0].alternateRoom = 2;
  const LevelPtr level = loadedLevel(plan);

  const TileCheck changes = checkTile(*level, 0, 3, 3);
  EXPECT_EQ(changes.tile.verdict, Verdict::kCaution);
  EXPECT_EQ(codesOf(changes.tile), std::vector<ReasonCode>{ReasonCode::kFlipChanges});
  EXPECT_EQ(reasonTexts(changes.tile).at(0), "a flip of the room changes this tile: its kind");
  EXPECT_EQ(checkTile(*level, 0, 4, 4).tile.verdict, Verdict::kGood);

  // The alternate of room 1 (index 0) is bad everywhere and says whose it is.
  const TileCheck flipped = checkTile(*level, 2, 4, 4);
  EXPECT_EQ(flipped.tile.verdict, Verdict::kBad);
  EXPECT_EQ(reasonTexts(flipped.tile).back(),
            "alternate room of room 1: it is not there until a flip");
  const LevelSurvey survey = surveyLevel(*level, Layout::kStandard);
  EXPECT_EQ(survey.rooms[2].baseRoom, 0);
  EXPECT_EQ(survey.rooms[2].startTiles, 0);

  // And room 1 itself as the alternate of another room: its index is 0.
  LevelPlan swapped = oneRoom();
  swapped.rooms.push_back(alternate);
  swapped.rooms[2].alternateRoom = 0;
  const LevelPtr second = loadedLevel(swapped);
  const TileCheck first = checkTile(*second, 0, 4, 4);
  EXPECT_EQ(first.tile.verdict, Verdict::kBad);
  EXPECT_EQ(reasonTexts(first.tile).back(),
            "alternate room of room 3: it is not there until a flip");
  EXPECT_EQ(surveyLevel(*second, Layout::kStandard).rooms[0].startTiles, 0);

  const TileCheck closed = checkTile(*level, 3, 2, 2);
  EXPECT_EQ(closed.tile.verdict, Verdict::kBad);
  EXPECT_TRUE(closed.tile.has(ReasonCode::kClosedRoom));
  EXPECT_TRUE(survey.rooms[3].closed);
  EXPECT_FALSE(survey.rooms[0].closed);
  EXPECT_EQ(survey.rooms[3].startTiles, 0);
}

TEST(VerdictRules, StuckAndVoidFloorsArePaintedApartFromFloor) {
  const struct {
    ReasonCode code;
    Paint paint;
  } cases[] = {{ReasonCode::kLowCeiling, Paint::kStuck},
               {ReasonCode::kVoid, Paint::kVoid},
               {ReasonCode::kWallAtCorner, Paint::kFloor}};
  for (const auto& c : cases) {
    TileSurvey tile;
    tile.kind = TileKind::kFloor;
    tile.reasons = {{c.code}};
    EXPECT_EQ(paintOf(tile), c.paint) << reasonCodeName(c.code);
  }
}

// A gentle slope is a caution only where she stands on it: not where she
// swims above it, nor where she is stuck under it.
TEST(VerdictRules, AGentleSlopeIsACautionOnlyWhereSheStands) {
  const struct {
    const char* what;
    bool water;
    std::int8_t ceiling;
    bool gentle;
  } cases[] = {
      {"on land", false, -16, true},
      {"under water", true, -16, false},
      {"stuck under a low ceiling", false, -1, false},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom();
    if (c.water) plan.rooms[0].flags = 1;
    tile(plan.rooms[0], 3, 3).ceiling = c.ceiling;
    FloorDataPlan floorData;
    tile(plan.rooms[0], 3, 3).floorDataIndex = floorData.add({floorSlope(0, 1)});
    plan.floorDataWords = floorData.words;
    const TileCheck check = check33(plan);
    EXPECT_EQ(has(check, ReasonCode::kGentleSlope), c.gentle)
        << c.what << ": " << ::testing::PrintToString(reasonTexts(check.tile));
  }
}

// Every line of a check speaks of the sector she ends in and the outcome she
// meets: the tile's own words, the reasons and where the game puts her.
TEST(VerdictRules, TheCheckTellsOneStory) {
  const auto invisibleActiveBlock = [] {
    return withEntity(48, 2048 + 512, 2048 + 512,
                      [](LevelPlan& p) { p.entities[0].flags = 0x3F00; });
  };
  const struct {
    const char* what;
    std::function<void(LevelPlan&, FloorDataPlan&)> make;
    std::vector<const char*> lines;   // lines the check holds
    std::vector<const char*> absent;  // words no line holds
  } cases[] = {
      {"a doorway into a pit",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.rooms.push_back(walledRoom(0, 0, 6, 6, 0, -16));
         tile(p.rooms[0], 3, 3).floorDataIndex = f.add({doorway(2)});
         tile(p.rooms[2], 3, 3).roomBelow = 1;
       },
       {"  - doorway to room 3 and on to room 2: she would end in room 2",
        "The game puts her in room 2 (index 1), row 3, col 3, on the floor at y 4096."},
       {"she would stand in that room"}},
      {"a water room's doorway into a dry room",
       [](LevelPlan& p, FloorDataPlan& f) {
         p.rooms[0].flags = 1;
         p.rooms.push_back(walledRoom(0, 0, 6, 6, 0, -16));
         tile(p.rooms[0], 3, 3).floorDataIndex = f.add({doorway(2)});
       },
       {"  - doorway to room 3: she would stand in that room",
        "The game puts her in room 3 (index 2), row 3, col 3, on the floor at y 0."},
       {"swim", "water"}},
      {"a 3-click slope after a ceiling slope",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 3, 3).floorDataIndex = f.add({ceilingSlope(0, 1), floorSlope(3, 0)});
       },
       {"Tile: row 3, col 3: floor at y 0, ceiling at y -4096, steep slope x 3, z 0",
        "  - the current open engine reads this start otherwise: she slides",
        "The game puts her in room 1 (index 0), row 3, col 3, on the floor at y 767."},
       {"gentle"}},
      {"a wall tile with a kill",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 3, 3) = SectorPlan{};
         tile(p.rooms[0], 3, 3).floorDataIndex = f.add({kill()});
       },
       {"  - wall: there is no floor under her", "The game finds no floor for her."},
       {"edge", "-32512"}},
      {"a wall tile with a kill and a slope",
       [](LevelPlan& p, FloorDataPlan& f) {
         tile(p.rooms[0], 3, 3) = SectorPlan{};
         tile(p.rooms[0], 3, 3).floorDataIndex = f.add({floorSlope(1, 0), kill()});
       },
       {"  - wall: there is no floor under her", "The game finds no floor for her."},
       {"edge", "-32", "stuck"}},
      {"a water room open into the dry cellar",
       [](LevelPlan& p, FloorDataPlan&) {
         p.rooms[0].flags = 1;
         tile(p.rooms[0], 3, 3).roomBelow = 1;
         tile(p.rooms[1], 3, 3).roomAbove = 0;
       },
       {"  - floor open to room 2 below: she would fall through",
        "The game puts her in room 2 (index 1), row 3, col 3, on the floor at y 4096."},
       {"swim", "water"}},
      {"a low ceiling under water",
       [](LevelPlan& p, FloorDataPlan&) {
         p.rooms[0].flags = 1;
         tile(p.rooms[0], 3, 3).ceiling = -1;
       },
       {"  - stuck: 256 units from floor to ceiling at her point, she needs more than 400",
        "The game puts her in room 1 (index 0), row 3, col 3, under its floor at y 0: she rises "
        "200 a frame from y 31800."},
       {"swim", "32000."}},
      {"a low ceiling on land",
       [](LevelPlan& p, FloorDataPlan&) { tile(p.rooms[0], 3, 3).ceiling = -2; },
       {"  - stuck: 512 units from floor to ceiling at her point, she needs more than 762",
        "The game puts her in room 1 (index 0), row 3, col 3, under its floor at y 0: she stays "
        "at y 32000."},
       {"on the floor"}},
      {"an invisible block with every activation bit",
       [&](LevelPlan& p, FloorDataPlan&) { p = invisibleActiveBlock(); },
       {"Verdict: caution",
        "  - item 48, movable block 1 on her tile: she starts on top of it, 1024 units up",
        "The game puts her in room 1 (index 0), row 3, col 3, on the floor at y -1024."},
       {}},
      {"a block floating 1 above her floor",
       [](LevelPlan& p, FloorDataPlan&) {
         p = withEntity(48, 2048 + 512, 2048 + 512, [](LevelPlan& q) { q.entities[0].y = -1; });
       },
       {"Verdict: caution",
        "  - the current open engine leaves her floor at y 0: its set-up skips a movable block "
        "above its floor",
        "  - item 48, movable block 1 on her tile: she starts on top of it, 1024 units up",
        "The game puts her in room 1 (index 0), row 3, col 3, on the floor at y -1024."},
       {}},
  };
  for (const auto& c : cases) {
    LevelPlan plan = oneRoom();
    FloorDataPlan data;
    c.make(plan, data);
    plan.floorDataWords = data.words;
    const TileCheck check = check33(plan);
    const std::vector<std::string> lines = checkText(check, "x.phd", Notations{});
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    for (const char* line : c.lines)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << c.what << "\n" << all;
    for (const char* word : c.absent)
      EXPECT_EQ(all.find(word), std::string::npos) << c.what << "\n" << all;
  }
}

}  // namespace
}  // namespace startset
