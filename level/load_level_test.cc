/*
 * Exercises loading from end to end: a plan describing a level is built into bytes, stored in an
 * in-memory file system and loaded by name into a record. The built file also knows the offsets of
 * its fields, so the record can be compared with the bytes it came from without a second
 * description of the format. Other tests damage the plan or cut the bytes short, then check the
 * refusal or I/O failure and what it leaves behind. Loads within one test share the fixture's
 * record, so what an earlier load left there must not show through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "cli/messages.h"
#include "level/level.h"
#include "tests/level_builder.h"
#include "tests/level_test_support.h"
#include "tests/memory_file_system.h"

namespace startset {
namespace {

using testing::buildLevel;
using testing::BuiltLevel;
using testing::LevelPlan;
using testing::MemoryFileSystem;

// Bytes of the built file from `field` on.
const char* at(const BuiltLevel& built, const std::string& field) {
  // The pointer leads into built.bytes, so it holds only while `built` lives and its bytes stay
  // unchanged.
  return built.bytes.data() + built.offsetOf(field);
}

// GoogleTest makes a new fixture for each test, so files and record start fresh there; between
// loads inside one test, only the loader clears the record.
class LoadLevel : public ::testing::Test {
 protected:
  // Takes no layout, so the name has to carry it. The details of an excess are dropped here; a
  // test that needs them calls loadNamed itself.
  LevelResult load(const std::string& name, const std::string& bytes) {
    files.files[name] = bytes;
    return testing::loadNamed(*level, name, files).result;
  }

  MemoryFileSystem files;
  LevelPtr level = newLevel();
};

TEST_F(LoadLevel, ReadsEveryChunkIntoItsPlaceInBothLayouts) {
  for (const bool tub : {false, true}) {
    LevelPlan plan = testing::demoLevel();
    plan.tub = tub;
    const BuiltLevel built = buildLevel(plan);
    // The layout is chosen by name: ".tub" selects the TUB layout, and a name without it the
    // standard one. It must agree with plan.tub, or the palette would be looked for in the wrong
    // place.
    const std::string name = tub ? "demo.tub" : "demo.phd";
    ASSERT_EQ(load(name, built.bytes), LevelResult::kDone) << name;

    EXPECT_EQ(level->version, 32);
    EXPECT_EQ(level->textileBytes, 65536);
    EXPECT_EQ(std::memcmp(level->textiles, at(built, "textiles"), 65536), 0);
    EXPECT_EQ(std::memcmp(&level->headerTail, at(built, "headerTail"), 6), 0);
    ASSERT_EQ(level->roomCount, 6);
    // The record counts rooms from 0 and the field names count them from 1, so rooms[1] is
    // compared with "room 2".
    const Room& room = level->rooms[1];
    EXPECT_EQ(room.info.x, plan.rooms[1].x);
    EXPECT_EQ(room.info.yTop, plan.rooms[1].yTop);
    // With no vertices the memcmp below would compare zero bytes and pass whatever the reader did.
    ASSERT_GT(plan.rooms[1].vertices, 0);
    EXPECT_EQ(room.vertexCount, plan.rooms[1].vertices);
    EXPECT_EQ(std::memcmp(room.vertices, at(built, "room 2 vertices"), room.vertexCount * 8), 0);
    EXPECT_EQ(std::memcmp(room.sectors, at(built, "room 2 sectors"), 16 * 8), 0);
    // The flags are the last field of a room, so a match here also shows that the chunks before
    // them took up their proper lengths.
    EXPECT_EQ(std::memcmp(&room.roomFlags, at(built, "room 2 roomFlags"), 2), 0);
    // Zones have no count of their own in the file; their number is boxCount, here nine boxes,
    // giving 9 * 12 = 108 bytes.
    EXPECT_EQ(std::memcmp(level->zones, at(built, "zones"), 9 * 12), 0);
    ASSERT_EQ(level->entityCount, 4);
    EXPECT_EQ(level->entities[1].typeId, 0);
    EXPECT_EQ(level->entities[3].angle, plan.entities[3].angle);
    // The palette comes before the cameras in the TUB layout and after the light map in the
    // standard one, yet lands in the same field. The sound map and samples checked next would be
    // shifted if it were read at the wrong point.
    EXPECT_EQ(std::memcmp(&level->palette, at(built, "palette"), 768), 0);
    EXPECT_EQ(std::memcmp(&level->soundMap, at(built, "soundMap"), 512), 0);
    EXPECT_EQ(level->sampleBytes, 2048u);
    EXPECT_EQ(std::memcmp(level->samples, at(built, "samples"), 2048), 0);
    EXPECT_EQ(level->sampleIndexCount, 4u);
    EXPECT_EQ(std::memcmp(level->sampleIndices, at(built, "sampleIndices"), 16), 0);
  }
}

TEST_F(LoadLevel, EveryLevelChunkLandsInItsOwnField) {
  const BuiltLevel built = buildLevel(testing::largestLevel());
  ASSERT_EQ(load("largest.phd", built.bytes), LevelResult::kDone);
  const Level& l = *level;
  const struct {
    const char* field;
    std::int64_t count;
    const void* data;
    // Signed 64 bits hold both the unsigned 32-bit counts and the signed entityCount without
    // changing their values.
    std::size_t elementSize;
  } chunks[] = {
      {"floorData", l.floorDataCount, l.floorData, 2},
      {"meshData", l.meshDataCount, l.meshData, 2},
      {"meshPointers", l.meshPointerCount, l.meshPointers, 4},
      {"animations", l.animationCount, l.animations, 32},
      {"stateChanges", l.stateChangeCount, l.stateChanges, 6},
      {"animDispatches", l.animDispatchCount, l.animDispatches, 8},
      {"animCommands", l.animCommandCount, l.animCommands, 2},
      {"meshTrees", l.meshTreeCount, l.meshTrees, 4},
      {"frames", l.frameCount, l.frames, 2},
      {"models", l.modelCount, l.models, 18},
      {"staticMeshes", l.staticMeshCount, l.staticMeshes, 32},
      {"objectTextures", l.objectTextureCount, l.objectTextures, 20},
      {"spriteTextures", l.spriteTextureCount, l.spriteTextures, 16},
      {"spriteSequences", l.spriteSequenceCount, l.spriteSequences, 8},
      {"cameras", l.cameraCount, l.cameras, 16},
      {"soundSources", l.soundSourceCount, l.soundSources, 16},
      {"boxes", l.boxCount, l.boxes, 20},
      {"overlaps", l.overlapCount, l.overlaps, 2},
      {"zones", l.boxCount, l.zones, 12},
      {"animatedTextures", l.animatedTextureCount, l.animatedTextures, 2},
      {"entities", l.entityCount, l.entities, 22},
      {"lightMap", 1, &l.lightMap, 8192},
      {"palette", 1, &l.palette, 768},
      {"cinematicFrames", l.cinematicFrameCount, l.cinematicFrames, 16},
      {"demoData", l.demoDataCount, l.demoData, 1},
      {"soundMap", 1, &l.soundMap, 512},
      {"soundDetails", l.soundDetailCount, l.soundDetails, 8},
      {"samples", l.sampleBytes, l.samples, 1},
      {"sampleIndices", l.sampleIndexCount, l.sampleIndices, 4},
  };
  for (const auto& chunk : chunks) {
    const std::size_t begin = built.offsetOf(chunk.field);
    // The last chunk, the sample indices, has no mark after it and so runs to the end of the file.
    std::size_t end = built.bytes.size();
    for (const auto& mark : built.marks) {
      const bool entityField = mark.field.rfind("entity ", 0) == 0;
      // The nearest later mark ends the chunk. Marks named "entity ..." are passed over because
      // they lie inside the entities chunk and would cut it short; 200 entities must span 200 * 22
      // = 4400 bytes.
      if (mark.offset > begin && !entityField) end = std::min(end, mark.offset);
    }
    const std::size_t bytes = static_cast<std::size_t>(chunk.count) * chunk.elementSize;
    // An assertion, since comparing with a wrong length could run past the chunk or the file.
    ASSERT_EQ(bytes, end - begin) << chunk.field;
    EXPECT_EQ(std::memcmp(chunk.data, built.bytes.data() + begin, bytes), 0) << chunk.field;
  }
}

TEST_F(LoadLevel, LeavesEverySlotPastItsCountZero) {
  const LevelPlan plan = testing::demoLevel();
  ASSERT_EQ(load("demo.phd", buildLevel(plan).bytes), LevelResult::kDone);
  const Room empty{};
  // The demo level has six rooms, in slots 0 to 5, so the first unused slot is 6.
  for (int i = 6; i < 150; ++i)
    ASSERT_EQ(std::memcmp(&level->rooms[i], &empty, sizeof empty), 0) << "room slot " << i;
  const Bytes<8> zero8{};
  // Indexing by the count itself gives the first slot past the vertices that were read. The zone
  // and entity checks below do the same with 9 and 4.
  EXPECT_EQ(std::memcmp(&level->rooms[0].vertices[plan.rooms[0].vertices], &zero8, 8), 0);
  const Bytes<12> zero12{};
  EXPECT_EQ(std::memcmp(&level->zones[9], &zero12, 12), 0);
  const Entity noEntity{};
  EXPECT_EQ(std::memcmp(&level->entities[4], &noEntity, sizeof noEntity), 0);
}

// Reads the largest level into the record, then writes over every byte past
// the counts as well, as a caller may have done.
void fillCompletely(Level& level, MemoryFileSystem& files) {
  files.files["largest.phd"] = buildLevel(testing::largestLevel()).bytes;
  // ASSERT_EQ needs a function returning void, and its failure leaves only this helper: the
  // calling test carries on.
  ASSERT_EQ(testing::loadNamed(level, "largest.phd", files).result, LevelResult::kDone);
  // The last vertex slot of the first room, far from what a small level writes, so only clearing
  // the record can remove it.
  std::memset(&level.rooms[0].vertices[1999], 0x11, sizeof(Bytes<8>));
  std::memset(&level.rooms[149].roomFlags, 0x22, 2);
  std::memset(&level.sampleIndices[254], 0x33, 4);
  // Covers slots 150 to 199, which is 50 * 22 = 1100 bytes up to the end of the array.
  std::memset(&level.entities[150], 0x44, 50 * sizeof(Entity));
}

TEST_F(LoadLevel, ASecondLoadLeavesTheRecordAsAFreshOneWould) {
  const BuiltLevel demo = buildLevel(testing::demoLevel());
  LevelPtr fresh = newLevel();
  files.files["demo.phd"] = demo.bytes;
  ASSERT_EQ(testing::loadNamed(*fresh, "demo.phd", files).result, LevelResult::kDone);

  fillCompletely(*level, files);
  ASSERT_EQ(testing::loadNamed(*level, "demo.phd", files).result, LevelResult::kDone);

  // Every byte alike, padding included, apart from where the blocks are.
  ASSERT_EQ(level->textileBytes, fresh->textileBytes);
  // The blocks are compared by content here because the comparison of whole records sees only
  // their addresses.
  EXPECT_EQ(std::memcmp(level->textiles, fresh->textiles, 65536), 0);
  ASSERT_EQ(level->sampleBytes, fresh->sampleBytes);
  EXPECT_EQ(std::memcmp(level->samples, fresh->samples, 2048), 0);
  // Lends the fresh record's pointers to the other one, so that the two differing addresses do not
  // fail the comparison of whole records.
  std::uint8_t* const textiles = std::exchange(level->textiles, fresh->textiles);
  std::uint8_t* const samples = std::exchange(level->samples, fresh->samples);
  // Must stay an EXPECT: an ASSERT would return before the pointers are put back, and both records
  // would then free the same blocks while the lent-out ones leaked.
  EXPECT_EQ(std::memcmp(level.get(), fresh.get(), sizeof(Level)), 0);
  level->textiles = textiles;
  level->samples = samples;
}

TEST_F(LoadLevel, EveryRefusalAfterALoadLeavesTheRecordZero) {
  LevelPlan otherVersion = testing::demoLevel();
  otherVersion.version = 33;
  LevelPlan tooManyLights = testing::demoLevel();
  // One light over the limit of 10, in the third room. By then the textile block and two rooms
  // have been read, so the refusal has a half-filled record to clear, whereas a wrong version
  // stops at the first field.
  tooManyLights.rooms[2].lights = 11;
  const struct {
    const char* name;
    std::string bytes;
    LevelResult result;
  } refusals[] = {
      {"other.phd", buildLevel(otherVersion).bytes, LevelResult::kWrongVersion},
      {"lights.phd", buildLevel(tooManyLights).bytes, LevelResult::kBeyondCapacity},
  };
  for (const auto& refusal : refusals) {
    // Filled again on each round, because the refusal before it left the record zero and there
    // would be nothing to clear.
    fillCompletely(*level, files);
    files.files[refusal.name] = refusal.bytes;
    EXPECT_EQ(testing::loadNamed(*level, refusal.name, files).result, refusal.result)
        << refusal.name;
    EXPECT_TRUE(testing::isAllZero(*level)) << refusal.name;
    EXPECT_EQ(files.openFiles(), 0u) << refusal.name;
  }
}

TEST_F(LoadLevel, AMissingFileFailsWithFileNotFoundAndTheRecordZero) {
  level->version = 7;  // a record that held something before
  EXPECT_EQ(testing::ioFailureCode([&] { testing::loadNamed(*level, "missing.phd", files); }),
            kIoFileNotFound);
  // Holds because loadLevel clears the record before it tries to open the file.
  EXPECT_TRUE(testing::isAllZero(*level));
  // No close follows the open: the constructor of FileForReading throws, so its destructor never
  // runs.
  EXPECT_EQ(files.operations, std::vector<std::string>{"open missing.phd"});
}

TEST_F(LoadLevel, AnotherVersionIsRefusedWithTheRecordZero) {
  // Both neighbours of 32, the two ends of the 16-bit range, and 0x2000, which is 32 with its two
  // bytes swapped.
  for (const int version : {0, 1, 31, 33, 0x2000, 0xFFFF}) {
    LevelPlan plan = testing::demoLevel();
    plan.version = static_cast<std::uint16_t>(version);
    EXPECT_EQ(load("other.phd", buildLevel(plan).bytes), LevelResult::kWrongVersion) << version;
    EXPECT_TRUE(testing::isAllZero(*level)) << version;
  }
}

TEST_F(LoadLevel, AFileThatEndsEarlyFailsWithReadBeyondEndOfFile) {
  LevelPlan plan = testing::demoLevel();
  plan.textileBytes = 1024;  // keeps the sweep quick
  const BuiltLevel built = buildLevel(plan);
  // Every field boundary, and one byte into every field.
  std::vector<std::size_t> lengths = {0, 1};
  for (const auto& mark : built.marks) {
    // A cut at or past the end of the file would shorten nothing.
    if (mark.offset >= built.bytes.size()) continue;
    if (mark.offset > 2) lengths.push_back(mark.offset);
    lengths.push_back(mark.offset + 1);
  }
  for (const std::size_t length : lengths) {
    // One byte into a field can already be the whole file when that field is the last byte, and a
    // whole file loads without failure.
    if (length >= built.bytes.size()) continue;
    files.files["short.phd"] = built.bytes.substr(0, length);
    EXPECT_EQ(testing::ioFailureCode([&] { testing::loadNamed(*level, "short.phd", files); }),
              kIoReadBeyondEnd)
        << "file cut to " << length << " bytes";
    // The failure leaves loadLevel as an exception, so the file is closed by the destructor of
    // FileForReading.
    EXPECT_EQ(files.openFiles(), 0u) << "file cut to " << length << " bytes";
  }
}

TEST_F(LoadLevel, ReadsByCountsAloneAndIgnoresTrailingBytes) {
  LevelPlan plan = testing::demoLevel();
  plan.rooms[0].storedDataWords = 12345;  // disagrees with its counts
  plan.trailing = "extra bytes after the level";
  ASSERT_EQ(load("odd.phd", buildLevel(plan).bytes), LevelResult::kDone);
  // The stored word count is kept as it was read but steers nothing: the reader finds its way by
  // the element counts alone.
  EXPECT_EQ(level->rooms[0].dataWords, 12345u);
  EXPECT_EQ(level->rooms[0].vertexCount, plan.rooms[0].vertices);
  // This is the last count in the file, so reading it correctly shows that the walk stayed in
  // step. Only readsToItsEnd asks whether bytes remain; loadLevel does not.
  EXPECT_EQ(level->sampleIndexCount, 4u);
}

TEST_F(LoadLevel, EmptyChunksTakeOnlyTheirCountsAndLeaveBlocksNull) {
  LevelPlan plan;  // no textiles, rooms, boxes, entities or samples
  ASSERT_EQ(load("bare.phd", buildLevel(plan).bytes), LevelResult::kDone);
  // A length of zero is expected to give no block at all. The reader then moves zero bytes to a
  // null pointer, which returns before any copy or file read.
  EXPECT_EQ(level->textiles, nullptr);
  EXPECT_EQ(level->samples, nullptr);
  EXPECT_EQ(level->roomCount, 0);
  EXPECT_EQ(level->boxCount, 0u);
}

TEST_F(LoadLevel, ANegativeEntityCountReadsNoEntities) {
  LevelPlan plan = testing::demoLevel();
  plan.entities.clear();
  plan.storedEntityCount = -3;
  ASSERT_EQ(load("negative.phd", buildLevel(plan).bytes), LevelResult::kDone);
  // The count is stored as found, while elementsOf turns it into zero elements to read.
  EXPECT_EQ(level->entityCount, -3);
  // The samples come after the entities in the file, so their correct length shows that -3 moved
  // the reader neither forwards nor back.
  EXPECT_EQ(level->sampleBytes, 2048u);
}

TEST_F(LoadLevel, RefusesACountBeyondItsCapacityWithTheRecordZero) {
  // Each line is the full message expected, so it checks chunk name, room number, count and limit
  // together. Block lengths are compared as unsigned: 0x80000000 is reported as 2147483648, not as
  // a negative number, although textileBytes is signed.
  const struct {
    const char* line;
    void (*damage)(LevelPlan&);
  } cases[] = {
      {"Too many rooms: 151, the limit is 150.", [](LevelPlan& s) { s.rooms.resize(151); }},
      {"Too many vertices in room 2: 2001, the limit is 2000.",
       [](LevelPlan& s) { s.rooms[1].vertices = 2001; }},
      {"Too many rectangles in room 1: 3001, the limit is 3000.",
       [](LevelPlan& s) { s.rooms[0].rectangles = 3001; }},
      {"Too many triangles in room 3: 1251, the limit is 1250.",
       [](LevelPlan& s) { s.rooms[2].triangles = 1251; }},
      {"Too many sprites in room 1: 51, the limit is 50.",
       [](LevelPlan& s) { s.rooms[0].sprites = 51; }},
      {"Too many portals in room 1: 11, the limit is 10.",
       [](LevelPlan& s) { s.rooms[0].portals = 11; }},
      {"Too many sectors in room 1: 1056, the limit is 1024.",
       [](LevelPlan& s) {
         // The limit applies to the product and not to either side: 33 * 32 = 1056 is over 1024.
         s.rooms[0].zSectors = 33;
         s.rooms[0].xSectors = 32;
         s.rooms[0].sectors.clear();
       }},
      {"Too many lights in room 1: 11, the limit is 10.",
       [](LevelPlan& s) { s.rooms[0].lights = 11; }},
      {"Too many static meshes in room 1: 51, the limit is 50.",
       [](LevelPlan& s) {
         s.rooms[0].staticList.clear();  // opaque statics in place of the statue
         s.rooms[0].statics = 51;
       }},
      {"Too many floor data words: 18002, the limit is 18001.",
       [](LevelPlan& s) {
         s.floorDataWords.clear();
         s.floorData = 18002;
       }},
      {"Too many frame words: 203001, the limit is 203000.",
       [](LevelPlan& s) { s.frames = 203001; }},
      {"Too many cameras: 16, the limit is 15.", [](LevelPlan& s) { s.cameras = 16; }},
      {"Too many boxes: 2501, the limit is 2500.", [](LevelPlan& s) { s.boxes = 2501; }},
      {"Too many entities: 201, the limit is 200.", [](LevelPlan& s) { s.entities.resize(201); }},
      {"Too many cinematic frames: 91, the limit is 90.",
       [](LevelPlan& s) { s.cinematicFrames = 91; }},
      {"Too many demo data bytes: 16001, the limit is 16000.",
       [](LevelPlan& s) { s.demoDataBytes = 16001; }},
      {"Too many sample indices: 256, the limit is 255.",
       [](LevelPlan& s) { s.sampleIndices = 256; }},
      {"Too many textile bytes: 2147483648, the limit is 2147483647.",
       [](LevelPlan& s) { s.storedTextileBytes = 0x80000000u; }},
      {"Too many sample bytes: 4294967295, the limit is 2147483647.",
       [](LevelPlan& s) { s.storedSampleBytes = 0xFFFFFFFFu; }},
  };
  for (const auto& c : cases) {
    // A new plan for each case, so that one case's damage cannot be the cause of the next refusal.
    LevelPlan plan = testing::demoLevel();
    c.damage(plan);
    files.files["big.phd"] = buildLevel(plan).bytes;
    const LevelOutcome outcome = testing::loadNamed(*level, "big.phd", files);
    EXPECT_EQ(outcome.result, LevelResult::kBeyondCapacity) << c.line;
    EXPECT_EQ(messages::describeExcess(outcome.excess), c.line);
    EXPECT_TRUE(testing::isAllZero(*level)) << c.line;
  }
}

// The other side of the refusals above: a limit refuses only counts greater than the capacity, so
// 150 rooms pass where 151 do not.
TEST_F(LoadLevel, EveryCountAtItsCapacityIsAccepted) {
  const std::string bytes = buildLevel(testing::largestLevel()).bytes;
  ASSERT_EQ(load("largest.phd", bytes), LevelResult::kDone);
  EXPECT_EQ(level->roomCount, 150);
  EXPECT_EQ(level->rooms[149].zSectors * level->rooms[149].xSectors, 1024);
  EXPECT_EQ(level->entityCount, 200);
  EXPECT_EQ(level->sampleIndexCount, 255u);
}

}  // namespace
}  // namespace startset
