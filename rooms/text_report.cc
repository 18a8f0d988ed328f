#include "rooms/text_report.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "cli/messages.h"
#include "cli/shell_quote.h"

namespace startset {
namespace {

constexpr int kBandColumns = 10;  // 4 + 10 × 7 + 5 columns: fits 80

std::string padLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string padRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string number(std::int64_t value) { return std::to_string(value); }

std::string roomName(int room) {
  return "room " + number(room) + " (index " + number(room - 1) + ")";
}

std::string joined(const std::vector<int>& values) {
  std::string text;
  for (int value : values) text += (text.empty() ? "" : ", ") + number(value);
  return text.empty() ? "-" : text;
}

std::string laraLine(const std::optional<LaraPlace>& lara) {
  if (!lara) return "This level has no start item for Lara.";
  std::string line = "Lara starts in " + roomName(lara->room);
  if (lara->row)
    line += ", row " + number(*lara->row) + ", col " + number(*lara->col);
  else
    line += ", a room the level does not have";
  return line + " (x " + number(lara->x) + ", y " + number(lara->y) + ", z " + number(lara->z) +
         ").";
}

// The main part of a tile's cell: four characters.
std::string cellMain(const TileSurvey& tile) {
  if (!tile.damage.empty()) return "   ?";
  switch (tile.kind) {
    case TileKind::kWall:
      return "####";
    case TileKind::kDoor:
      return padLeft(std::string(1, '>').append(number(*tile.doorTo)), 4);
    case TileKind::kPit:
      return padLeft(std::string(1, 'v').append(number(*tile.roomBelow)), 4);
    case TileKind::kFloor:
      return padLeft(number(*tile.floor / 256), 4);
    case TileKind::kOutside:
      break;
  }
  return "    ";
}

// Up to two marks after the main part, the most important first.
std::string cellMarks(const TileSurvey& tile, bool water) {
  std::string marks;
  if (tile.lara) marks += '@';
  if (tile.kill) marks += 'K';
  if (tile.trigger) marks += tile.trigger->endsLevel ? 'E' : tile.trigger->current ? 'C' : 'T';
  if (tile.slope && (std::abs(tile.slope->x) > 2 || std::abs(tile.slope->z) > 2)) marks += '^';
  if (tile.slope && std::abs(tile.slope->x) <= 2 && std::abs(tile.slope->z) <= 2 &&
      (tile.slope->x != 0 || tile.slope->z != 0))
    marks += '/';
  if (tile.floor && tile.ceiling && *tile.floor - *tile.ceiling < 768) marks += 'c';
  if (water && tile.kind == TileKind::kFloor) marks += '~';
  return padRight(marks.substr(0, 2), 2);
}

std::string columnNumbers(int first, int last) {
  std::string line = "    ";
  for (int col = first; col <= last; ++col) line += padLeft(number(col), 5) + "  ";
  return line.substr(0, line.size() - 2);
}

std::string describeSlope(const Slope& slope) {
  const bool steep = std::abs(slope.x) > 2 || std::abs(slope.z) > 2;
  return std::string(steep ? "steep" : "gentle") + " slope x " + number(slope.x) + ", z " +
         number(slope.z);
}

}  // namespace

std::string startsetCommand(const std::string& level, const TilePlace& place, Shell shell) {
  std::string numbers;
  for (const std::int64_t value : {std::int64_t{place.room}, place.row, place.col})
    numbers.append(" ").append(number(value));
  if (const std::optional<std::string> quoted = quoteForShell(shell, level))
    return "startset " + *quoted + numbers;
  // No command would be safe to paste: the words say why, in its place.
  return "startset LEVEL" + numbers + " (" +
         messages::nameUnsafeForShell(shell == Shell::kCmd ? "cmd.exe" : "the shell") + ")";
}

std::string startsetCommand(const std::string& level, const TilePlace& place) {
  return startsetCommand(level, place, nativeShell());
}

std::string describeTile(const TileSurvey& tile) {
  std::string text = tileKindName(tile.kind);
  if (tile.kind == TileKind::kOutside) return "outside the room";
  if (tile.doorTo) text += " to room " + number(*tile.doorTo);
  if (tile.floor)
    text += (tile.kind == TileKind::kDoor ? ", floor at y " : " at y ") + number(*tile.floor);
  if (tile.ceiling) text += ", ceiling at y " + number(*tile.ceiling);
  if (tile.slope) text += ", " + describeSlope(*tile.slope);
  if (tile.roomBelow) text += ", room " + number(*tile.roomBelow) + " below";
  if (tile.roomAbove) text += ", room " + number(*tile.roomAbove) + " above";
  if (tile.kill) text += ", kill";
  if (tile.trigger) {
    text += ", " + tile.trigger->kind + " trigger";
    if (tile.trigger->endsLevel) text += " that ends the level";
    if (tile.trigger->current) text += " with a current";
  }
  if (!tile.damage.empty()) text += ", damaged: " + tile.damage;
  return text;
}

std::vector<std::string> levelText(const LevelSurvey& level) {
  std::vector<std::string> lines;
  lines.push_back(laraLine(level.lara));
  lines.push_back("");
  if (level.rooms.empty()) {
    lines.push_back("The level has no rooms.");
    return lines;
  }
  lines.push_back(
      "Room Index  Origin x,z  Rows x cols  y top..bottom  Water  Alt  Start  Doors to");
  for (const RoomSummary& room : level.rooms) {
    std::string line = padLeft(number(room.room), 4) + padLeft(number(room.index), 6);
    line += padLeft(number(room.x) + "," + number(room.z), 12);
    line += padLeft(number(room.rows) + " x " + number(room.cols), 13);
    line += padLeft(number(room.yTop) + ".." + number(room.yBottom), 15);
    line += padLeft(room.water ? "water" : "-", 7);
    line += padLeft(room.alternate ? number(*room.alternate) : "-", 5);
    line += padLeft(number(room.startTiles), 7);
    line += "  " + joined(room.doorsTo);
    lines.push_back(line);
  }
  lines.push_back("");
  lines.push_back(
      "Origins are in tiles of 1024 units; y is height, 256 units a click, up is negative.");
  lines.push_back("Start: tiles a start may use (verdict good or caution).");
  return lines;
}

std::vector<std::string> roomText(const RoomSurvey& room) {
  const RoomSummary& s = room.summary;
  std::vector<std::string> lines;
  std::string head = "Room " + number(s.room) + " (index " + number(s.index) +
                     "): " + number(s.rows) + " rows x " + number(s.cols) + " cols, origin x " +
                     number(s.x) + ", z " + number(s.z) + " tiles";
  if (s.water) head += ", water";
  lines.push_back(head + ".");
  if (room.tiles.empty()) {
    lines.push_back("The room has no tiles.");
    return lines;
  }
  for (int first = 1; first <= s.cols; first += kBandColumns) {
    const int last = std::min(s.cols, first + kBandColumns - 1);
    lines.push_back("");
    lines.push_back(columnNumbers(first, last));
    for (int row = s.rows; row >= 1; --row) {  // north (+z) up
      std::string line = padLeft(number(row), 4);
      for (int col = first; col <= last; ++col) {
        const TileSurvey& tile = *room.at(row, col);
        line += ' ';
        line += cellMain(tile);
        line += cellMarks(tile, s.water);
      }
      lines.push_back(line + padLeft(number(row), 5));
    }
    lines.push_back(columnNumbers(first, last));
  }
  lines.push_back("");
  lines.push_back("North (+z) is up. Rows run along z, columns along x, as startset takes them.");
  lines.push_back("A number is the floor's height in clicks of 256 units (negative is up).");
  lines.push_back("#### wall   >N doorway to room N   vN open to room N below   ? damaged data");
  lines.push_back("@ Lara now   K kill   T trigger   E end-level trigger   C current trigger");
  lines.push_back("^ steep slope   / gentle slope   c low ceiling   ~ water");
  if (room.lara && !room.lara->row)
    lines.push_back("Lara's start item names a room the level does not have.");
  else if (room.lara && room.lara->room == s.room && !room.at(*room.lara->row, *room.lara->col))
    lines.push_back("Lara starts in this room outside its tiles, at row " +
                    number(*room.lara->row) + ", col " + number(*room.lara->col) + ".");
  return lines;
}

std::vector<std::string> checkText(const TileCheck& check, const std::string& level) {
  std::vector<std::string> lines;
  const StartWrite& w = check.writes;
  lines.push_back(startsetCommand(level, {check.room, check.row, check.col}) + " would write:");
  lines.push_back("  " + roomName(w.room) + ", x " + number(w.x) + ", y " + number(w.y) + ", z " +
                  number(w.z));
  std::string tile = "Tile: row " + number(check.tile.row) + ", col " + number(check.tile.col);
  if (check.tile.row != check.row || check.tile.col != check.col)
    tile += " (where the written position wraps to)";
  lines.push_back(tile + ": " + describeTile(check.tile));
  lines.push_back(std::string("Verdict: ") + verdictName(check.tile.verdict));
  for (const std::string& reason : check.tile.reasons) lines.push_back("  - " + reason);
  if (check.landsIn) {
    const Landing& l = check.landsIn.value();
    lines.push_back("The game puts her in " + roomName(l.room) + ", row " + number(l.row) +
                    ", col " + number(l.col) + ", on the floor at y " + number(l.y) + ".");
  } else {
    lines.push_back("The game finds no floor for her.");
  }
  if (check.suggestion)
    lines.push_back("Nearest good tile: " + startsetCommand(level, *check.suggestion));
  else if (check.tile.verdict == Verdict::kBad)
    lines.push_back("The room has no good tile.");
  return lines;
}

std::vector<std::string> positionText(const std::vector<PositionHit>& hits, std::int32_t x,
                                      std::int32_t z, const std::string& level) {
  const std::string where = "x " + number(x) + ", z " + number(z);
  if (hits.empty()) return {"No room holds " + where + "."};
  std::vector<std::string> lines{where + " lies in:"};
  for (const PositionHit& hit : hits) {
    std::string line = "  " + roomName(hit.place.room) + ", row " + number(hit.place.row) +
                       ", col " + number(hit.place.col) + ": " + tileKindName(hit.kind);
    if (hit.floor) line += " at y " + number(*hit.floor);
    lines.push_back(line);
    lines.push_back("    " + startsetCommand(level, hit.place));
  }
  return lines;
}

}  // namespace startset
