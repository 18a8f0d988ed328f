#include "level/statics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "level/sectors.h"
#include "rooms/words.h"  // damage in the words users read
#include "tests/loaded_level.h"
#include "tests/room_geometry.h"

namespace startset {
namespace {

using namespace testing;

// A mesh whose collision box is 200 wide along x, 40 deep along z, 400 high,
// off-centre so that each quarter turn puts it elsewhere: x 100..300,
// y -400..0, z -20..20 before rotation.
constexpr std::uint32_t kPillar = 7;
constexpr std::uint32_t kBush = 8;  // the same box, without collision

// Both meshes share one box and differ only in id and flags, so a different answer for the bush
// can come only from its collision flag. The bush is listed first, and the test for duplicate ids
// relies on that order.
LevelPlan levelWithStatics(std::vector<StaticPlan> statics) {
  LevelPlan plan;
  RoomPlan room = walledRoom(0, 0, 6, 6, 0, -16);
  room.staticList = std::move(statics);
  plan.rooms = {room};
  StaticMeshPlan pillar;
  pillar.id = kPillar;
  pillar.firstMesh = 3;
  // The two boxes hold different numbers, so reading one at the other's offset would fail the
  // field checks.
  const std::int16_t visibility[6] = {-9, 9, -8, 8, -7, 7};
  const std::int16_t collision[6] = {100, 300, -400, 0, -20, 20};
  std::copy_n(visibility, 6, pillar.visibility);
  std::copy_n(collision, 6, pillar.collision);
  pillar.flags = kStaticVisible;
  StaticMeshPlan bush = pillar;
  bush.id = kBush;
  bush.flags = kStaticVisible | kStaticNotCollidable;
  plan.staticMeshList = {bush, pillar};
  return plan;
}

TEST(RoomStatics, AreDecodedFieldByFieldAndTheCountIsClamped) {
  // The fields all get different values, and 70000 does not fit in 16 bits, so a wrong offset or
  // width changes what is decoded.
  LevelPtr level = loadedLevel(levelWithStatics({{-5000, -256, 70000, 0xC000, 0x1234, kPillar}}));
  const auto statics = roomStatics(level->rooms[0]);
  ASSERT_EQ(statics.size(), 1u);
  EXPECT_EQ(statics[0].x, -5000);
  EXPECT_EQ(statics[0].y, -256);
  EXPECT_EQ(statics[0].z, 70000);
  EXPECT_EQ(statics[0].rotation, 0xC000);
  EXPECT_EQ(statics[0].intensity, 0x1234);
  EXPECT_EQ(statics[0].meshId, kPillar);

  // Only the count in memory changes. The other 49 records are decoded whatever they contain, so
  // just the number of results is checked.
  level->rooms[0].roomStaticCount = 0xFFFF;  // more than the record holds
  EXPECT_EQ(roomStaticCount(level->rooms[0]), 50);
  EXPECT_EQ(roomStatics(level->rooms[0]).size(), 50u);
}

TEST(StaticMeshTable, FindsAnEntryByIdWithEveryField) {
  LevelPtr level = loadedLevel(levelWithStatics({}));
  const auto pillar = staticMeshById(*level, kPillar);
  ASSERT_TRUE(pillar);
  EXPECT_EQ(pillar->firstMesh, 3);
  EXPECT_EQ(pillar->visibility.minX, -9);
  EXPECT_EQ(pillar->visibility.maxZ, 7);
  EXPECT_EQ(pillar->collision.minX, 100);
  EXPECT_EQ(pillar->collision.maxX, 300);
  EXPECT_EQ(pillar->collision.minY, -400);
  EXPECT_EQ(pillar->collision.maxY, 0);
  EXPECT_EQ(pillar->collision.minZ, -20);
  EXPECT_EQ(pillar->collision.maxZ, 20);
  EXPECT_TRUE(pillar->collidable());
  EXPECT_FALSE(staticMeshById(*level, kBush)->collidable());
  EXPECT_FALSE(staticMeshById(*level, 9));
  // 0xDEAD matches neither the bush nor the pillar, so the lookup has to run to the capped end of
  // the table before it gives up.
  level->staticMeshCount = 0xFFFFFFFF;  // a count past the table is read only to its end
  EXPECT_FALSE(staticMeshById(*level, 0xDEAD));
}

TEST(StaticMeshTable, OfTwoEntriesWithOneIdTheLaterCounts) {
  LevelPlan plan = levelWithStatics({});
  plan.staticMeshList[0].id = kPillar;  // the bush now says it is the pillar too
  LevelPtr level = loadedLevel(plan);
  EXPECT_TRUE(staticMeshById(*level, kPillar)->collidable());
  // With the order reversed, the entry without collision comes last and now decides the answer,
  // which shows that position matters and not the flags.
  std::swap(plan.staticMeshList[0], plan.staticMeshList[1]);
  level = loadedLevel(plan);
  EXPECT_FALSE(staticMeshById(*level, kPillar)->collidable());
}

// The table that looks each room's statics up once finds what the search
// by id finds: the later of two entries with one id, and none for an id the
// level lacks.
TEST(StaticMeshTable, ARoomsStaticsComeWithTheMeshesTheSearchFinds) {
  for (const bool pillarLast : {true, false}) {
    LevelPlan plan = levelWithStatics({{0, 0, 0, 0, 0, kPillar},
                                       {0, 0, 0, 0, 0, 9},
                                       {0, 0, 0, 0, 0, kBush},
                                       {0, 0, 0, 0, 0, 5}});  // below every id: not the next one's
    plan.staticMeshList.push_back(plan.staticMeshList[0]);    // a second bush
    plan.staticMeshList[0].id = kPillar;                      // the first says it is the pillar
    if (!pillarLast) std::swap(plan.staticMeshList[0], plan.staticMeshList[1]);
    LevelPtr level = loadedLevel(plan);
    const std::vector<PlacedStatic> placed = StaticMeshTable(*level).placed(level->rooms[0]);
    ASSERT_EQ(placed.size(), 4u);
    for (const PlacedStatic& one : placed) {
      const auto searched = staticMeshById(*level, one.placed.meshId);
      ASSERT_EQ(one.mesh.has_value(), searched.has_value()) << one.placed.meshId;
      if (!searched) continue;
      EXPECT_EQ(one.mesh->collidable(), searched->collidable()) << one.placed.meshId;
      EXPECT_EQ(one.mesh->collision.maxX, searched->collision.maxX);
    }
    EXPECT_EQ(placed[0].mesh->collidable(), pillarLast);
    EXPECT_FALSE(placed[1].mesh);
    EXPECT_FALSE(placed[2].mesh->collidable());
    EXPECT_FALSE(placed[3].mesh);
  }
}

TEST(StaticContact, EachQuarterTurnTheBoundaryAndMeshesWithoutCollision) {
  // The static stands at x 2048, z 2048, y 0; Lara's feet at y 0.
  const struct {
    const char* what;
    std::uint16_t rotation;
    std::uint32_t mesh;
    std::int32_t x, y, z;
    bool blocks;
    const char* damage;
  } cases[] = {
      // Unturned: x 2148..2348, z 2028..2068.
      {"unturned, box overlapping her square", 0, kPillar, 2060, 0, 2048, true, ""},
      {"unturned, edge exactly at her radius", 0, kPillar, 2048, 0, 2048, false, ""},
      {"unturned, one unit inside her radius", 0, kPillar, 2049, 0, 2048, true, ""},
      {"unturned, her square reaches a corner beyond the radius circle", 0, kPillar, 2060, 0, 2160,
       true, ""},
      {"unturned, past the far side along z", 0, kPillar, 2200, 0, 2168, false, ""},
      // 0x4000: x 2028..2068, z 1748..1948.
      {"quarter turn, where it now stands", 0x4000, kPillar, 2048, 0, 1900, true, ""},
      {"quarter turn, where it stood unturned", 0x4000, kPillar, 2200, 0, 2048, false, ""},
      {"quarter turn, edge exactly at her radius", 0x4000, kPillar, 2048, 0, 2048, false, ""},
      // 0x8000: x 1748..1948, z 2028..2068.
      {"half turn, where it now stands", 0x8000, kPillar, 1900, 0, 2048, true, ""},
      {"half turn, edge exactly at her radius", 0x8000, kPillar, 2048, 0, 2048, false, ""},
      {"half turn, where it stood unturned", 0x8000, kPillar, 2200, 0, 2048, false, ""},
      // 0xC000: x 2028..2068, z 2148..2348.
      {"three quarters, where it now stands", 0xC000, kPillar, 2048, 0, 2200, true, ""},
      {"three quarters, edge exactly at her radius", 0xC000, kPillar, 2048, 0, 2048, false, ""},
      {"three quarters, where a quarter turn puts it", 0xC000, kPillar, 2048, 0, 1900, false, ""},
      {"near a quarter turn is no turn for the game", 0x4001, kPillar, 2200, 0, 2048, true, ""},
      // Heights: the box spans y -400..0; her body y - 762..y.
      {"her feet on its top", 0, kPillar, 2200, -400, 2048, false, ""},
      {"her feet just below its top", 0, kPillar, 2200, -399, 2048, true, ""},
      {"her head exactly at its bottom", 0, kPillar, 2200, 762, 2048, false, ""},
      {"her head just above its bottom", 0, kPillar, 2200, 761, 2048, true, ""},
      {"no collision flag", 0, kBush, 2200, 0, 2048, false, ""},
      {"a mesh the table lacks", 0, 9, 2200, 0, 2048, false, "static mesh 9"},
  };
  for (const auto& c : cases) {
    LevelPtr level = loadedLevel(
        levelWithStatics({{2048, 0, 2048, c.rotation, 0, static_cast<std::uint16_t>(c.mesh)}}));
    const PlacedStatic placed = StaticMeshTable(*level).placed(level->rooms[0]).at(0);
    const StaticContact contact = staticContact(placed, c.x, c.y, c.z);
    EXPECT_EQ(contact.blocks, c.blocks) << c.what;
    if (*c.damage == '\0')
      EXPECT_TRUE(contact.damage.empty()) << c.what;
    else
      EXPECT_NE(damageText(contact.damage).find(c.damage), std::string::npos)
          << c.what << ": " << damageText(contact.damage);
  }
}

}  // namespace
}  // namespace startset
