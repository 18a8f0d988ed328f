#include "tests/corners_field.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "tests/room_geometry.h"

namespace startset::testing {

LevelPlan cornersField(std::uint16_t facing) {
  LevelPlan plan;
  FloorDataPlan floorData;
  RoomPlan field = walledRoom(0, 0, 14, 14, 0, -16);
  for (int row = 8; row <= 11; ++row)
    for (int col = 2; col <= 5; ++col) tile(field, row, col).floor = -2;
  for (int row = 2; row <= 4; ++row)
    for (int col = 6; col <= 8; ++col) tile(field, row, col).ceiling = -2;  // she is stuck
  tile(field, 3, 11).floorDataIndex = floorData.add({floorSlope(2, 0)});
  tile(field, 10, 4).floorDataIndex = floorData.add({trigger(8, {action(0, 1)})});
  tile(field, 11, 11).floorDataIndex = floorData.add({kill()});
  tile(field, 6, 12).roomBelow = 1;
  // Statics: one with collision, one turned a quarter, one turned less, and
  // a plant.
  for (const auto& [row, col, rotation, mesh] :
       {std::tuple{5, 5, 0, kFieldStatueMesh}, std::tuple{9, 10, 0x4000, kFieldStatueMesh},
        std::tuple{12, 7, 0x1000, kFieldStatueMesh}, std::tuple{2, 3, 0, kFieldPlantMesh}}) {
    StaticPlan s;
    s.x = (col - 1) * 1024 + 300;
    s.z = (row - 1) * 1024 + 700;
    s.rotation = static_cast<std::uint16_t>(rotation);
    s.meshId = mesh;
    field.staticList.push_back(s);
  }
  // A long one whose box reaches two tiles west of its own.
  StaticPlan beam;
  beam.x = 5 * 1024 + 300;
  beam.z = 12 * 1024 + 100;
  beam.meshId = kFieldBeamMesh;
  field.staticList.push_back(beam);
  RoomPlan cellar = walledRoom(0, 0, 14, 14, 16, 0);
  cellar.flags = 1;  // water
  tile(cellar, 6, 12).roomAbove = 0;
  RoomPlan flips = walledRoom(20, 0, 8, 12, 0, -16);
  flips.alternateRoom = 3;
  RoomPlan flipped = walledRoom(20, 0, 8, 12, -1, -16);
  for (SectorPlan& sector : flipped.sectors)
    sector = SectorPlan{0, -1, 255, -1, 255, -16};  // no walls
  // A static of the room standing just outside it, before its first row.
  StaticPlan outside;
  outside.x = 24 * 1024 + 300;
  outside.z = -300;
  outside.meshId = kFieldStatueMesh;
  flipped.staticList.push_back(outside);
  // And one whose box lies farther out still: only where it stands is near.
  StaticPlan away = outside;
  away.x = 27 * 1024 + 500;
  away.z = -200;
  away.meshId = kFieldAwayMesh;
  flipped.staticList.push_back(away);
  plan.rooms = {field, cellar, flips, flipped};
  plan.floorDataWords = floorData.words;

  StaticMeshPlan statue;
  statue.id = kFieldStatueMesh;
  const std::int16_t box[6] = {-300, 300, -900, 0, -300, 300};
  std::copy(std::begin(box), std::end(box), statue.collision);
  statue.flags = 2;  // visible, with collision
  StaticMeshPlan plant;
  plant.id = kFieldPlantMesh;
  plant.flags = 3;  // visible, no collision
  StaticMeshPlan beamMesh = statue;
  beamMesh.id = kFieldBeamMesh;
  const std::int16_t long_[6] = {-2600, 2600, -900, 0, -100, 100};
  std::copy(std::begin(long_), std::end(long_), beamMesh.collision);
  StaticMeshPlan awayMesh = statue;
  awayMesh.id = kFieldAwayMesh;
  const std::int16_t far[6] = {-100, 100, -900, 0, -3000, -2500};
  std::copy(std::begin(far), std::end(far), awayMesh.collision);
  plan.staticMeshList = {statue, plant, beamMesh, awayMesh};

  plan.entities = {itemAt(48, 6, 8), itemAt(57, 9, 8, 0, 0, 0x4000),
                   itemAt(0, 12, 12, 0, 0, facing)};
  return plan;
}

}  // namespace startset::testing
