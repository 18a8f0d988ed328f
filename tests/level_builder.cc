/*
 * Turns a plan of a level into the bytes of a level file, plus a list that names each field and
 * tells where it begins. buildLevel walks the plan in file order and hands it to a Writer, which
 * can only append, so the order of the calls is the file layout. Rooms and entities have helpers
 * of their own that write through the same Writer. Where the plan holds real content it is written
 * element by element; otherwise seeded filler of the same element size takes its place. Counts can
 * be overridden without changing the bytes behind them, and offsetOf later finds a field by its
 * name.
 */
#include "tests/level_builder.h"

#include <stdexcept>

namespace startset::testing {
namespace {

// Appends little-endian fields and notes where each begins.
class Writer {
 public:
  // Keeps a reference to `out`, so the level must outlive the writer.
  Writer(BuiltLevel& out, std::uint32_t seed) : out_(out), seed_(seed) {}

  // The offset is the current length, so the mark must come before the field's bytes. An empty
  // field gets the same offset as the field after it.
  void mark(const std::string& field) { out_.marks.push_back({field, out_.bytes.size()}); }

  void u16(const std::string& field, std::uint16_t value) {
    mark(field);
    little(value, 2);
  }
  void u32(const std::string& field, std::uint32_t value) {
    mark(field);
    little(value, 4);
  }
  // The cast keeps the two's complement pattern: -1024 becomes 0xFFFFFC00 and is stored as 00 FC
  // FF FF.
  void i32(const std::string& field, std::int32_t value) {
    u32(field, static_cast<std::uint32_t>(value));
  }
  // Parts of a field already marked.
  void raw8(std::uint8_t value) { little(value, 1); }
  void raw16(std::uint16_t value) { little(value, 2); }

  // Opaque bytes: content the tool must carry without looking at it, made
  // varied so that a misplaced byte shows. Each field's bytes depend on its
  // name only, so both layouts hold the same bytes in every field.
  void opaque(const std::string& field, std::size_t bytes) {
    mark(field);
    // The generator restarts for every field, so resizing one chunk leaves the bytes of the others
    // alone, and a longer field begins with the same bytes as a shorter one of that name and seed.
    std::uint32_t noise = seed_ * 2654435761u + 1u;
    for (char c : field) noise = (noise ^ static_cast<unsigned char>(c)) * 16777619u;
    // The shifts and XORs below turn zero into zero again, so a zero start would fill the field
    // with zero bytes.
    if (noise == 0) noise = 1;
    for (std::size_t i = 0; i < bytes; ++i) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      out_.bytes += static_cast<char>(noise & 0xFF);
    }
  }

  // A count field followed by that many elements of `size` bytes.
  void counted32(const std::string& field, std::uint32_t count, std::size_t size) {
    u32(field + " count", count);
    // Widened before multiplying, so that where size_t has 64 bits a large count cannot wrap round
    // in 32.
    opaque(field, std::size_t{count} * size);
  }
  void counted16(const std::string& field, std::uint16_t count, std::size_t size) {
    u16(field + " count", count);
    opaque(field, std::size_t{count} * size);
  }

 private:
  // Lowest byte first, whatever the byte order of the machine: 0x0102 with two bytes gives 02 01.
  void little(std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  }

  BuiltLevel& out_;
  std::uint32_t seed_;
};

// `index` counts from 0 but the names count from 1: the first room's fields are "room 1 x" and so
// on.
void writeRoom(Writer& w, const RoomPlan& room, std::size_t index) {
  const std::string name = "room " + std::to_string(index + 1) + " ";
  // RoomInfo: where the room stands in the world.
  w.i32(name + "x", room.x);
  w.i32(name + "z", room.z);
  w.i32(name + "yBottom", room.yBottom);
  w.i32(name + "yTop", room.yTop);
  // The geometry, preceded by its length in 16-bit words.
  w.u32(name + "dataWords", room.storedDataWords.value_or(dataWordsFor(room)));
  // A count changed after the lists were made (a damaged file) gives that
  // many opaque elements instead.
  const bool realMesh = !room.vertexList.empty() && room.vertexList.size() == room.vertices &&
                        room.rectangleList.size() == room.rectangles &&
                        room.triangleList.size() == room.triangles;
  // One mismatch turns all three lists opaque: with 4 vertices listed and the count set to 5, 40
  // filler bytes stand for the vertices, and the faces become filler too. The element sizes stay
  // 8, 10 and 8 bytes, so dataWordsFor still fits what is written.
  if (!realMesh) {
    w.counted16(name + "vertices", room.vertices, 8);
    w.counted16(name + "rectangles", room.rectangles, 10);
    w.counted16(name + "triangles", room.triangles, 8);
  } else {
    // Named as counted16 names it, so offsetOf finds the count and the elements whichever branch
    // wrote them.
    w.u16(name + "vertices count", room.vertices);
    w.mark(name + "vertices");
    for (const VertexPlan& v : room.vertexList) {
      for (std::int16_t c : {v.x, v.y, v.z}) w.raw16(static_cast<std::uint16_t>(c));
      w.raw16(v.lighting);
    }
    w.u16(name + "rectangles count", room.rectangles);
    w.mark(name + "rectangles");
    for (const FacePlan& f : room.rectangleList) {
      for (std::uint16_t c : f.corners) w.raw16(c);
      w.raw16(f.texture);
    }
    w.u16(name + "triangles count", room.triangles);
    w.mark(name + "triangles");
    for (const FacePlan& f : room.triangleList) {
      // A FacePlan has room for four corners; a triangle stores three and its texture, 8 bytes in
      // all.
      for (int c = 0; c < 3; ++c) w.raw16(f.corners[c]);
      w.raw16(f.texture);
    }
  }
  w.counted16(name + "sprites", room.sprites, 4);
  // Judged apart from the mesh, so real portals can stand beside opaque geometry. Each portal
  // takes 2 + 6 + 24 = 32 bytes, the size the filler uses.
  if (room.portalList.empty() || room.portalList.size() != room.portals) {
    w.counted16(name + "portals", room.portals, 32);
  } else {
    w.u16(name + "portals count", room.portals);
    w.mark(name + "portals");
    for (const PortalPlan& portal : room.portalList) {
      w.raw16(portal.room);
      for (std::int16_t c : portal.normal) w.raw16(static_cast<std::uint16_t>(c));
      for (const auto& corner : portal.corners)
        for (std::int16_t c : corner) w.raw16(static_cast<std::uint16_t>(c));
    }
  }
  // Sectors: zSectors × xSectors of 8 bytes, z the inner index: the sector
  // at (zi, xi) is the (zi + xi × zSectors)-th, so a column of constant x
  // (running along z) comes first.
  w.u16(name + "zSectors", room.zSectors);
  w.u16(name + "xSectors", room.xSectors);
  if (room.sectors.empty()) {
    w.opaque(name + "sectors", std::size_t{room.zSectors} * room.xSectors * 8);
  } else {
    // The file stores only the two dimensions, not a sector count, so a table of another length
    // would shift every field after it for a reader.
    if (room.sectors.size() != std::size_t{room.zSectors} * room.xSectors)
      throw std::invalid_argument(name + "sectors: the table does not match the room's size");
    w.mark(name + "sectors");
    for (const SectorPlan& sector : room.sectors) {
      w.raw16(sector.floorDataIndex);
      w.raw16(static_cast<std::uint16_t>(sector.box));
      w.raw8(sector.roomBelow);
      w.raw8(static_cast<std::uint8_t>(sector.floor));
      w.raw8(sector.roomAbove);
      w.raw8(static_cast<std::uint8_t>(sector.ceiling));
    }
  }
  w.opaque(name + "ambient", 2);
  w.counted16(name + "lights", room.lights, 18);
  // Unlike the portals, a list given here sets the count itself and `statics` is ignored.
  if (room.staticList.empty()) {
    w.counted16(name + "static meshes", room.statics, 18);
  } else {
    w.u16(name + "static meshes count", static_cast<std::uint16_t>(room.staticList.size()));
    w.mark(name + "static meshes");
    for (const StaticPlan& placed : room.staticList) {
      for (std::int32_t v : {placed.x, placed.y, placed.z}) {
        // The low half goes first, which makes the two words one little-endian 32-bit value: 70000
        // is 0x00011170, written as 0x1170 and then 0x0001.
        w.raw16(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFF));
        w.raw16(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) >> 16));
      }
      w.raw16(placed.rotation);
      w.raw16(placed.intensity);
      w.raw16(placed.meshId);
    }
  }
  // Given as -1 for no room, the value is stored as 0xFFFF.
  if (room.alternateRoom)
    w.u16(name + "alternateRoom", static_cast<std::uint16_t>(*room.alternateRoom));
  else
    w.opaque(name + "alternateRoom", 2);
  if (room.flags)
    w.u16(name + "roomFlags", *room.flags);
  else
    w.opaque(name + "roomFlags", 2);
}

// Writes 22 bytes: two 16-bit fields, three 32-bit coordinates and three more 16-bit fields. The
// order of the calls is the order in the file.
void writeEntity(Writer& w, const EntityPlan& entity, std::size_t index) {
  const std::string name = "entity " + std::to_string(index + 1) + " ";
  w.u16(name + "typeId", entity.typeId);
  w.u16(name + "room", entity.room);
  w.i32(name + "x", entity.x);
  w.i32(name + "y", entity.y);
  w.i32(name + "z", entity.z);
  w.u16(name + "angle", entity.angle);
  w.u16(name + "intensity", entity.intensity);
  w.u16(name + "flags", entity.flags);
}

}  // namespace

// The last 4 words are the four counts themselves. Four vertices and one rectangle give 16 + 5 + 4
// = 25 words. The unsigned factors keep the sum in 32 bits, where even four counts of 65,535 fit.
std::uint32_t dataWordsFor(const RoomPlan& room) {
  return room.vertices * 4u + room.rectangles * 5u + room.triangles * 4u + room.sprites * 2u + 4u;
}

SectorPlan& sectorOf(RoomPlan& room, int zi, int xi) {
  // The bounds check of at() would miss an index that runs into the next column: with 3 z sectors,
  // (3, 0) would land on element 3, which is (0, 1). at() still throws when the table has not been
  // filled in.
  if (zi < 0 || xi < 0 || zi >= room.zSectors || xi >= room.xSectors)
    throw std::out_of_range("no sector " + std::to_string(zi) + "," + std::to_string(xi));
  return room.sectors.at(static_cast<std::size_t>(zi) +
                         static_cast<std::size_t>(xi) * static_cast<std::size_t>(room.zSectors));
}

// Searches from the front and returns the first match, so names have to be unique to be reachable.
std::size_t BuiltLevel::offsetOf(const std::string& field) const {
  for (const Mark& mark : marks)
    if (mark.field == field) return mark.offset;
  throw std::out_of_range("no field " + field);
}

// Throws std::invalid_argument when textile pages, a sector table or a palette have the wrong
// size; no partly built level reaches the caller.
BuiltLevel buildLevel(const LevelPlan& plan) {
  BuiltLevel level;
  Writer w(level, plan.seed);

  if (plan.textilePages.empty()) {
    // Header: version, textile bytes, the textiles, six opaque bytes, rooms.
    w.u16("version", plan.version);
    w.u32("textileBytes", plan.storedTextileBytes.value_or(plan.textileBytes));
    w.opaque("textiles", plan.textileBytes);
    w.opaque("headerTail", 6);
  } else {
    // The game's header: a 32-bit version, a 32-bit page count, the pages and
    // a 32-bit field; the marks name the fields as the tools read them.
    if (plan.textilePages.size() % 65536 != 0)
      throw std::invalid_argument("textile pages: not a whole number of pages");
    // With one page, the 16-bit version 32 is followed by 0x00010000, stored as 00 00 01 00. Read
    // as 32-bit fields, that is version 32 and the lower half of page count 1; read the other way,
    // it is 65,536 textile bytes.
    w.u16("version", plan.version);
    // The upper half of the 32-bit version and the lower half of the count.
    w.u32("textileBytes", plan.storedTextileBytes.value_or(
                              static_cast<std::uint32_t>(plan.textilePages.size() / 65536) << 16));
    w.mark("textiles");
    w.raw16(0);  // the upper half of the page count
    // Stops two bytes short because the zero word above already took two of the declared textile
    // bytes. The last two page bytes and the four zero bytes then make up the six of the header
    // tail.
    for (std::size_t i = 0; i + 2 < plan.textilePages.size(); ++i) w.raw8(plan.textilePages[i]);
    w.mark("headerTail");
    w.raw8(plan.textilePages[plan.textilePages.size() - 2]);
    w.raw8(plan.textilePages.back());
    w.raw16(0);  // the 32-bit field after the pages
    w.raw16(0);
  }
  // An override changes only the number stored; the rooms written are still those in the plan.
  w.u16("roomCount", plan.storedRoomCount.value_or(static_cast<std::uint16_t>(plan.rooms.size())));
  for (std::size_t i = 0; i < plan.rooms.size(); ++i) writeRoom(w, plan.rooms[i], i);

  // The level's chunks, each a 32-bit count and its elements.
  if (plan.floorDataWords.empty()) {
    w.counted32("floorData", plan.floorData, 2);
  } else {
    w.u32("floorData count", static_cast<std::uint32_t>(plan.floorDataWords.size()));
    w.mark("floorData");
    for (std::uint16_t word : plan.floorDataWords) w.raw16(word);
  }
  // As with the floor data, a list given here supplies its own count and the plain `meshData`
  // number is ignored.
  if (plan.meshDataWords.empty()) {
    w.counted32("meshData", plan.meshData, 2);
  } else {
    w.u32("meshData count", static_cast<std::uint32_t>(plan.meshDataWords.size()));
    w.mark("meshData");
    for (std::uint16_t word : plan.meshDataWords) w.raw16(word);
  }
  if (plan.meshPointerList.empty()) {
    w.counted32("meshPointers", plan.meshPointers, 4);
  } else {
    w.u32("meshPointers count", static_cast<std::uint32_t>(plan.meshPointerList.size()));
    w.mark("meshPointers");
    for (std::uint32_t pointer : plan.meshPointerList) {
      w.raw16(static_cast<std::uint16_t>(pointer & 0xFFFF));
      w.raw16(static_cast<std::uint16_t>(pointer >> 16));
    }
  }
  w.counted32("animations", plan.animations, 32);
  w.counted32("stateChanges", plan.stateChanges, 6);
  w.counted32("animDispatches", plan.animDispatches, 8);
  w.counted32("animCommands", plan.animCommands, 2);
  w.counted32("meshTrees", plan.meshTrees, 4);
  w.counted32("frames", plan.frames, 2);
  w.counted32("models", plan.models, 18);
  if (plan.staticMeshList.empty()) {
    w.counted32("staticMeshes", plan.staticMeshes, 32);
  } else {
    w.u32("staticMeshes count", static_cast<std::uint32_t>(plan.staticMeshList.size()));
    w.mark("staticMeshes");
    // Each entry is 4 + 2 + 12 + 12 + 2 = 32 bytes, matching the opaque element size above.
    for (const StaticMeshPlan& mesh : plan.staticMeshList) {
      w.raw16(static_cast<std::uint16_t>(mesh.id & 0xFFFF));
      w.raw16(static_cast<std::uint16_t>(mesh.id >> 16));
      w.raw16(mesh.firstMesh);
      for (std::int16_t v : mesh.visibility) w.raw16(static_cast<std::uint16_t>(v));
      for (std::int16_t v : mesh.collision) w.raw16(static_cast<std::uint16_t>(v));
      w.raw16(mesh.flags);
    }
  }
  if (plan.objectTextureList.empty()) {
    w.counted32("objectTextures", plan.objectTextures, 20);
  } else {
    w.u32("objectTextures count", static_cast<std::uint32_t>(plan.objectTextureList.size()));
    w.mark("objectTextures");
    for (const ObjectTexturePlan& texture : plan.objectTextureList) {
      w.raw16(texture.drawType);
      w.raw16(texture.page);
      for (int c = 0; c < 4; ++c) {
        w.raw16(texture.u[c]);
        w.raw16(texture.v[c]);
      }
    }
  }
  w.counted32("spriteTextures", plan.spriteTextures, 16);
  w.counted32("spriteSequences", plan.spriteSequences, 8);
  // Called at one of two places, chosen by `tub`, so a level has one palette and one mark of that
  // name.
  const auto palette = [&] {
    if (plan.paletteBytes.empty()) {
      w.opaque("palette", 768);
      return;
    }
    // No count precedes the palette in the file, so any other length would displace all that
    // follows.
    if (plan.paletteBytes.size() != 768) throw std::invalid_argument("palette: not 768 bytes");
    w.mark("palette");
    for (std::uint8_t byte : plan.paletteBytes) w.raw8(byte);
  };
  if (plan.tub) palette();  // the TUB variant keeps its palette here
  w.counted32("cameras", plan.cameras, 16);
  w.counted32("soundSources", plan.soundSources, 16);
  w.counted32("boxes", plan.boxes, 20);
  w.counted32("overlaps", plan.overlaps, 2);
  w.opaque("zones", std::size_t{plan.boxes} * 12);  // one per box, no count of their own
  w.counted32("animatedTextures", plan.animatedTextures, 2);
  w.i32("entities count",
        plan.storedEntityCount.value_or(static_cast<std::int32_t>(plan.entities.size())));
  w.mark("entities");
  for (std::size_t i = 0; i < plan.entities.size(); ++i) writeEntity(w, plan.entities[i], i);
  w.opaque("lightMap", 8192);
  if (!plan.tub) palette();  // the standard place of the palette
  // These two chunks have 16-bit counts, unlike the 32-bit ones around them.
  w.counted16("cinematicFrames", plan.cinematicFrames, 16);
  w.counted16("demoData", plan.demoDataBytes, 1);
  w.opaque("soundMap", 512);
  w.counted32("soundDetails", plan.soundDetails, 8);
  w.u32("sampleBytes", plan.storedSampleBytes.value_or(plan.sampleBytes));
  w.opaque("samples", plan.sampleBytes);
  w.counted32("sampleIndices", plan.sampleIndices, 4);
  // Marked before the trailing bytes are added, so offsetOf("end") gives the length of the level
  // proper.
  w.mark("end");
  level.bytes += plan.trailing;
  return level;
}

}  // namespace startset::testing
