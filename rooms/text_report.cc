/*
 * Turns survey results into the plain text output, as lists of lines that the functions return
 * without printing. It covers a table of rooms, a room drawn as a character grid, the check of one
 * start, a level within a pack, and the places that hold a position. Surveys count rooms, rows and
 * columns from 0 and the text counts from 1, so the conversion is made here, where values are
 * printed. Small helpers pad, wrap and build grid cells, and the grid's alignment depends on their
 * fixed widths.
 */
#include "rooms/text_report.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>

#include "cli/shell_quote.h"
#include "level/units.h"
#include "rooms/words.h"

namespace startset {
namespace {

// The 7 is one space, the four characters of cellMain and the two of cellMarks. Around the cells
// stand the row number at the left, 4 wide, and again at the right, 5 wide. Changing one of these
// widths means changing columnNumbers too.
constexpr int kBandColumns = 10;  // 4 + 10 × 7 + 5 columns: fits 80

// Text already as wide as asked comes back whole: padding never cuts, so a value that is too long
// pushes the rest of its line to the right.
std::string padLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string padRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string number(std::int64_t value) { return std::to_string(value); }

// Room numbers from 1 for the room indexes given.
std::string joined(const std::vector<int>& indexes) {
  // Indexes 0 and 4 give "1, 5"; an empty list gives a dash, so that the table cell is never
  // blank.
  std::string text;
  for (int index : indexes) text += (text.empty() ? "" : ", ") + number(index + 1);
  return text.empty() ? "-" : text;
}

// Row and column are set together, so testing zi is enough before reading xi. They are empty when
// the start item names a room the level lacks; the raw position is printed even then.
std::string laraLine(const std::optional<LaraPlace>& lara) {
  if (!lara) return "This level has no start item for Lara.";
  std::string line = "Lara starts in " + roomName(lara->room);
  if (lara->zi)
    line += ", row " + number(*lara->zi + 1) + ", col " + number(*lara->xi + 1);
  else
    line += ", a room the level does not have";
  return line + " (x " + number(lara->x) + ", y " + number(lara->y) + ", z " + number(lara->z) +
         ").";
}

// The main part of a tile's cell: four characters.
std::string cellMain(const TileSurvey& tile) {
  // Damage is tested first, so the optional values read below are needed from undamaged tiles
  // alone. Each kind must carry its own: a door doorTo, a pit roomBelow, a floor its height. A
  // door to index 6 gives "  >7".
  if (!tile.damage.empty()) return "   ?";
  switch (tile.kind) {
    case TileKind::kWall:
      return "####";
    case TileKind::kDoor:
      return padLeft(std::string(1, '>').append(number(*tile.doorTo + 1)), 4);
    case TileKind::kPit:
      return padLeft(std::string(1, 'v').append(number(*tile.roomBelow + 1)), 4);
    case TileKind::kFloor:
      // Integer division drops the remainder toward zero, so a height between two clicks shows the
      // click nearer to 0.
      return padLeft(number(*tile.floor / kClick), 4);
    case TileKind::kOutside:
      break;
  }
  return "    ";
}

// True when the cell's main part already says the tile is bad.
bool mainSaysBad(const TileSurvey& tile) {
  // Both the '!' mark and the list under the grid use this test, so a tile marked '!' is also
  // explained below.
  return !tile.damage.empty() || tile.kind == TileKind::kWall || tile.kind == TileKind::kDoor ||
         tile.kind == TileKind::kPit;
}

// The worst verdict among the tile's reasons with one of `codes`; good when none.
Verdict worstOf(const TileSurvey& tile, std::initializer_list<ReasonCode> codes) {
  // std::max compares the enum values themselves, so Verdict must be declared in rising order from
  // good to bad. A code absent from the tile's reasons has no influence.
  Verdict worst = Verdict::kGood;
  for (const Reason& reason : tile.reasons)
    for (const ReasonCode code : codes)
      if (reason.code == code) worst = std::max(worst, verdictOf(code));
  return worst;
}

// Up to two marks after the main part, the worst fact first: '!' on a bad tile
// whose main part looks harmless, then bad facts, Lara, then the rest.
std::string cellMarks(const TileSurvey& tile, bool water) {
  struct Mark {
    char mark;
    int rank;  // higher first
  };
  // Lara's fixed rank 2 falls between bad (3) and caution (1): her mark gives way to a bad fact
  // but goes before a caution or a harmless one.
  const auto rankOf = [](Verdict verdict) {
    return verdict == Verdict::kBad ? 3 : verdict == Verdict::kCaution ? 1 : 0;
  };
  std::vector<Mark> marks;
  if (tile.lara) marks.push_back({'@', 2});
  if (tile.kill) marks.push_back({'K', rankOf(worstOf(tile, {ReasonCode::kKill}))});
  if (tile.trigger) {
    // One letter stands for the trigger, and ending the level outranks a current. The rank comes
    // from the verdict's reasons, so a trigger without any such reason ranks 0.
    const char mark = tile.trigger->endsLevel ? 'E' : tile.trigger->current ? 'C' : 'T';
    marks.push_back({mark, rankOf(worstOf(tile, {ReasonCode::kEndsLevel, ReasonCode::kCurrent,
                                                 ReasonCode::kTriggerFires}))});
  }
  if (tile.has(ReasonCode::kSteepSlope))
    marks.push_back({'^', rankOf(verdictOf(ReasonCode::kSteepSlope))});
  if (tile.has(ReasonCode::kGentleSlope))
    marks.push_back({'/', rankOf(verdictOf(ReasonCode::kGentleSlope))});
  if (tile.has(ReasonCode::kLowCeiling))
    marks.push_back({'c', rankOf(verdictOf(ReasonCode::kLowCeiling))});
  if (tile.has(ReasonCode::kVoid)) marks.push_back({'x', rankOf(verdictOf(ReasonCode::kVoid))});
  if (water && tile.kind == TileKind::kFloor)
    marks.push_back({'~', rankOf(worstOf(tile, {ReasonCode::kWater}))});
  // The sort must be stable: marks of equal rank keep the order in which they were added, so the
  // same tile always shows the same two.
  std::stable_sort(marks.begin(), marks.end(),
                   [](const Mark& a, const Mark& b) { return a.rank > b.rank; });
  std::string text;
  // This mark uses up one of the two places. On a bad floor tile with Lara and a kill of rank 3,
  // the text grows to "!K@" and is cut to "!K".
  if (tile.verdict == Verdict::kBad && !mainSaysBad(tile)) text += '!';
  for (const Mark& mark : marks) text += mark.mark;
  // Exactly two characters come back, cut or padded, since the columns of the grid depend on it.
  return padRight(text.substr(0, 2), 2);
}

// `text` broken at spaces into lines of at most `width` columns; the lines
// after the first start with `indent`. A word longer than a line is cut.
std::vector<std::string> wrapped(const std::string& text, std::size_t width,
                                 const std::string& indent) {
  // Starts with one empty line so that back() is valid and even an empty text gives one line. The
  // width must be larger than the indent, or a fresh line has no room for a word and the loop
  // cannot advance.
  std::vector<std::string> lines{""};
  std::size_t at = 0;
  // The position ends one past the text's length after the last word, which is why equality still
  // enters the loop.
  while (at <= text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (true) {
      std::string& line = lines.back();
      const std::string lead = lines.size() == 1 ? "" : indent;
      const bool fresh = line.empty();
      // A word costs the indent on a fresh line and one space on a started one. With width 10 and
      // a two-space indent, "aaaa bbbb" fills 9; adding "cccc" would need 14, so it goes to the
      // next line as "  cccc".
      if ((fresh ? lead.size() : line.size() + 1) + word.size() <= width) {
        line += (fresh ? lead : " ") + word;
        break;
      }
      // Reached when the word does not fit even on a line of its own: the line is filled, and the
      // rest goes round again on a new one.
      if (fresh) {
        const std::size_t fits = width - lead.size();
        line = lead + word.substr(0, fits);
        word.erase(0, fits);
        if (word.empty()) break;
      }
      lines.emplace_back();
    }
  }
  return lines;
}

// The four spaces stand over the row numbers. Each column number is right-aligned in 5, ending
// above the last character of the cell's main part, and the 2 spaces cover the marks. The last
// pair is cut off to leave no trailing blanks.
std::string columnNumbers(int first, int last) {
  std::string line = "    ";
  for (int col = first; col <= last; ++col) line += padLeft(number(col), 5) + "  ";
  return line.substr(0, line.size() - 2);
}

// Why the console has no line for the tile she lands on.
const char* noConsoleLine(NoNotation why) {
  // The switch has no default; a missing floor breaks out to the closing return, which also serves
  // as the function's final value.
  switch (why) {
    case NoNotation::kNoFloor:
      break;
    case NoNotation::kOutOfReach:
      return "No console line: the console reaches no point of her tile, at the edge of 32 bits.";
    case NoNotation::kInexactHeight:
      return "No console line: the console's float cannot hold her floor's y exactly.";
  }
  return "No console line: the game finds no floor for her there.";
}

// The tile in the other tools' notations, indented by `indent`.
void addNotations(std::vector<std::string>& lines, const Notations& notations,
                  const std::string& indent) {
  // The reason in whyNone is read just when there are no notations. One line then takes the place
  // of all three.
  if (!notations.named) {
    lines.push_back(indent + noConsoleLine(notations.whyNone));
    return;
  }
  const TileNotations& n = *notations.named;
  lines.push_back(indent + "Console: " + n.console);
  lines.push_back(indent + "Location: " + n.location);
  lines.push_back(indent + "World: x " + number(n.x) + ", y " + number(n.y) + ", z " + number(n.z) +
                  " in " + roomName(n.room));
}

}  // namespace

std::vector<std::string> levelText(const LevelSurvey& level) {
  std::vector<std::string> lines;
  lines.push_back(laraLine(level.lara));
  lines.push_back("");
  // Returning here leaves out the table and its legend, which would have nothing to explain.
  if (level.rooms.empty()) {
    lines.push_back("The level has no rooms.");
    return lines;
  }
  // Each column as wide as its widest value; two spaces between columns, so
  // that no two values ever touch.
  struct Column {
    const char* title;
    bool right;  // numbers align right
    std::vector<std::string> cells;
  };
  // The order of these columns must match the values array in the loop below, which is read by the
  // same position and needs an entry for each column.
  std::vector<Column> table{{"Room", true, {}},          {"Index", true, {}},
                            {"Origin x,z", true, {}},    {"Rows x cols", true, {}},
                            {"y top..bottom", true, {}}, {"Start", true, {}},
                            {"Notes", false, {}},        {"Doors to", false, {}}};
  for (const RoomSummary& room : level.rooms) {
    std::vector<std::string> notes;
    if (level.lara && level.lara->room == room.index) notes.push_back("Lara");
    if (room.water) notes.push_back("water");
    if (room.baseRoom) notes.push_back("alternate of " + number(*room.baseRoom + 1));
    if (room.alternate) notes.push_back("flips to " + number(*room.alternate + 1));
    if (room.closed) notes.push_back("closed");
    std::string note;
    for (const std::string& part : notes) note += (note.empty() ? "" : ", ") + part;
    const std::string values[] = {number(room.index + 1),
                                  number(room.index),
                                  number(room.originX) + "," + number(room.originZ),
                                  number(room.rows) + " x " + number(room.cols),
                                  number(room.yTop) + ".." + number(room.yBottom),
                                  number(room.startTiles),
                                  note.empty() ? "-" : note,
                                  joined(room.doorsTo)};
    for (std::size_t i = 0; i < table.size(); ++i) table[i].cells.push_back(values[i]);
  }
  std::vector<std::size_t> widths;
  for (const Column& column : table) {
    std::size_t width = std::string(column.title).size();
    for (const std::string& cell : column.cells) width = std::max(width, cell.size());
    widths.push_back(width);
  }
  // Takes a function from column number to cell text, so that the title line and the data lines
  // share one layout and cannot drift apart.
  const auto row = [&](const std::function<std::string(std::size_t)>& cellOf) {
    std::string line;
    for (std::size_t i = 0; i < table.size(); ++i) {
      const bool last = i + 1 == table.size();
      if (i > 0) line += "  ";
      const std::string cell = cellOf(i);
      // The last column is left unpadded, so that no line ends in blanks. Elsewhere a value is
      // padded to its column's width: room 1 under the title "Room" becomes "   1".
      line += table[i].right ? padLeft(cell, widths[i]) : last ? cell : padRight(cell, widths[i]);
    }
    return line;
  };
  lines.push_back(row([&](std::size_t i) { return std::string(table[i].title); }));
  for (std::size_t r = 0; r < level.rooms.size(); ++r)
    lines.push_back(row([&](std::size_t i) { return table[i].cells[r]; }));
  lines.push_back("");
  lines.push_back("Origins x,z are in world units (" + number(kTileSize) +
                  " a tile); y is height, " + number(kClick) + " a click, up is negative.");
  lines.push_back("Start: tiles a start may use (verdict good or caution).");
  return lines;
}

std::vector<std::string> roomText(const RoomSurvey& room) {
  const RoomSummary& s = room.summary;
  std::vector<std::string> lines;
  std::string head = "Room " + number(s.index + 1) + " (index " + number(s.index) +
                     "): " + number(s.rows) + " rows x " + number(s.cols) + " cols, origin x " +
                     number(s.originX) + ", z " + number(s.originZ);
  if (s.water) head += ", water";
  if (s.baseRoom) head += ", alternate of room " + number(*s.baseRoom + 1);
  if (s.alternate) head += ", flips to room " + number(*s.alternate + 1);
  if (s.closed) head += ", closed: no way out";
  for (const std::string& line : wrapped(head + ".", 80, "  ")) lines.push_back(line);
  // Must come before the grid, which reads a tile for each row and column of the summary without
  // testing the pointer. A room with any tiles therefore needs all of them.
  if (room.tiles.empty()) {
    lines.push_back("The room has no tiles.");
    return lines;
  }
  // Wide rooms are printed in bands one below another: 23 columns give 1 to 10, 11 to 20 and 21 to
  // 23, each with its own column numbers and all rows.
  for (int first = 1; first <= s.cols; first += kBandColumns) {
    const int last = std::min(s.cols, first + kBandColumns - 1);
    lines.push_back("");
    lines.push_back(columnNumbers(first, last));
    for (int row = s.rows; row >= 1; --row) {  // north (+z) up
      std::string line = padLeft(number(row), 4);
      for (int col = first; col <= last; ++col) {
        const TileSurvey& tile = *room.at(row - 1, col - 1);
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
  lines.push_back("A number is the floor's height in clicks of " + number(kClick) +
                  " units (negative is up).");
  lines.push_back("#### wall   >N doorway to room N   vN open to room N below   ? damaged data");
  lines.push_back("! bad (why: below)   @ Lara now   K kill   T trigger   E end-level trigger");
  lines.push_back(
      "C current trigger   ^ steep slope   / gentle slope   c stuck   x void   ~ water");
  lines.push_back("A tile shows at most two marks, the worst first.");
  // The order matters: the place must exist before zi is read, and zi must be set before it is
  // used to look up a tile. The last case reports a start in this room whose tile lookup finds
  // nothing.
  if (!room.lara)
    lines.push_back("This level has no start item for Lara.");
  else if (!room.lara->zi)
    lines.push_back("Lara's start item names a room the level does not have.");
  else if (room.lara && room.lara->room == s.index && !room.at(*room.lara->zi, *room.lara->xi))
    lines.push_back("Lara starts in this room outside its tiles, at row " +
                    number(*room.lara->zi + 1) + ", col " + number(*room.lara->xi + 1) + ".");
  // Why each tile marked '!' is bad: its main part does not say.
  bool listed = false;
  // Runs through the tiles from north to south and west to east, as the grid shows them but across
  // all bands at once. The heading is added at the first hit, so a room without such tiles gets no
  // empty list.
  for (int row = s.rows; row >= 1; --row) {
    for (int col = 1; col <= s.cols; ++col) {
      const TileSurvey& tile = *room.at(row - 1, col - 1);
      if (tile.verdict != Verdict::kBad || mainSaysBad(tile)) continue;
      if (!listed) {
        lines.push_back("");
        lines.push_back("Bad tiles marked !:");
        listed = true;
      }
      std::string text = "Row " + number(row) + ", col " + number(col) + ": ";
      std::string why;
      // Only reasons that are bad in themselves are named; cautions on the same tile are left out,
      // since they do not explain the mark.
      for (const Reason& reason : tile.reasons)
        if (verdictOf(reason.code) == Verdict::kBad)
          why += (why.empty() ? "" : "; ") + reasonText(reason, tile);
      for (const std::string& line : wrapped(text + why + ".", 80, "    ")) lines.push_back(line);
    }
  }
  return lines;
}

// Goes from what would be written, through the tile it falls on and its verdict, to where the game
// puts her and a better tile if there is one.
std::vector<std::string> checkText(const TileCheck& check, const std::string& level,
                                   const Notations& notations) {
  std::vector<std::string> lines;
  const StartWrite& w = check.writes;
  // The check counts row and column from 1 and the command takes a place counted from 0. Widening
  // comes before the subtraction, so it is done in 64 bits.
  lines.push_back(startsetCommand(level, {check.room, std::int64_t{check.row} - 1,
                                          std::int64_t{check.col} - 1}) +
                  " would write:");
  lines.push_back("  " + roomName(w.room) + ", x " + number(w.x) + ", y " + number(w.y) + ", z " +
                  number(w.z));
  std::string tile =
      "Tile: row " + number(check.tile.zi + 1) + ", col " + number(check.tile.xi + 1);
  // The tile examined can differ from the one asked for when the written position wraps round.
  // Saying so keeps the two different row and column numbers from looking like a mistake.
  if (check.tile.zi + 1 != check.row || check.tile.xi + 1 != check.col)
    tile += " (where the written position wraps to)";
  lines.push_back(tile + ": " + describeTile(check.tile));
  lines.push_back(std::string("Verdict: ") + verdictName(check.tile.verdict));
  for (const std::string& reason : reasonTexts(check.tile)) lines.push_back("  - " + reason);
  if (check.landsIn) {
    const Landing& l = check.landsIn.value();
    // Three cases, with y growing downward. With the floor at y -256, a stuck start resting at y 0
    // is below it, as 0 > -256. It then stays there if clampLift is 0, and otherwise rises by that
    // much each frame. All other landings are reported as on the floor.
    const std::string where = "The game puts her in " + roomName(l.tile.room) + ", row " +
                              number(l.tile.zi + 1) + ", col " + number(l.tile.xi + 1);
    // Stuck on her floor where the first frames moved her, she stays on it.
    if (l.outcome != StartOutcome::kStuck || l.restY <= l.y)
      lines.push_back(where + ", on the floor at y " + number(l.y) + ".");
    else if (l.clampLift == 0)
      lines.push_back(where + ", under its floor at y " + number(l.y) + ": she stays at y " +
                      number(l.restY) + ".");
    else
      lines.push_back(where + ", under its floor at y " + number(l.y) + ": she rises " +
                      number(l.clampLift) + " a frame from y " + number(l.restY) + ".");
    lines.push_back("The tile in other tools, at its centre on that floor:");
    addNotations(lines, notations, "  ");
  } else {
    lines.push_back("The game finds no floor for her.");
  }
  // A suggestion is printed whenever there is one. Its absence is mentioned just for a bad tile;
  // with a good or caution verdict nothing is added.
  if (check.suggestion)
    lines.push_back("Nearest good tile: " + startsetCommand(level, *check.suggestion));
  else if (check.tile.verdict == Verdict::kBad)
    lines.push_back("The room has no good tile.");
  return lines;
}

// Reports as far as the level allows: each missing piece (a readable file, a start item, a tile
// under it) adds its own line and ends the text, so later steps can read what the earlier ones
// tested.
std::vector<std::string> packLevelText(const PackLevel& level) {
  std::vector<std::string> lines{shownName(level.name)};
  if (!level.readable()) {
    // Wrapped to 78 because two spaces are put before each line, which makes 80. Continuation
    // lines thus stand four columns in.
    for (const std::string& line : wrapped("Cannot be read: " + level.damage, 78, "  "))
      lines.push_back("  " + line);
    return lines;
  }
  std::string facts = level.layout == Layout::kTub ? "TUB layout" : "standard layout";
  if (level.size) facts += ", " + number(static_cast<std::int64_t>(*level.size)) + " bytes";
  facts += ", " + number(level.rooms) + (level.rooms == 1 ? " room" : " rooms") + ", " +
           number(level.goodTiles) + " good and " + number(level.cautionTiles) + " caution tiles";
  lines.push_back("  " + facts);
  if (!level.lara) {
    lines.push_back("  This level has no start item for Lara: bad.");
    return lines;
  }
  lines.push_back("  " + laraLine(level.lara));
  if (!level.start) {
    lines.push_back("  Her start lies on no tile of a room: bad.");
    return lines;
  }
  const TileSurvey& tile = *level.start;
  std::string game = "  The game: ";
  // Without a landing there is no outcome to name, so the missing floor is stated in its place.
  game += tile.landing ? outcomeWord(tile.landing->outcome) : "no floor for her";
  lines.push_back(game + "; verdict " + verdictName(tile.verdict));
  for (const std::string& reason : reasonTexts(tile)) lines.push_back("  - " + reason);
  addNotations(lines, level.notations, "  ");
  return lines;
}

std::string packSummaryText(const PackSummary& summary) {
  return number(summary.levels) + (summary.levels == 1 ? " level: " : " levels: ") +
         number(summary.good) + " good, " + number(summary.caution) + " caution, " +
         number(summary.bad) + " bad, " + number(summary.unreadable) + " cannot be read.";
}

// Several rooms can hold the same x and z, one above another or as alternates, so each hit gets
// its own line and its own command. Height is not part of the question; a floor's y is added where
// the tile has one, which helps to tell the rooms apart.
std::vector<std::string> positionText(const std::vector<PositionHit>& hits, std::int32_t x,
                                      std::int32_t z, const std::string& level) {
  const std::string where = "x " + number(x) + ", z " + number(z);
  if (hits.empty()) return {"No room holds " + where + "."};
  std::vector<std::string> lines{where + " lies in:"};
  for (const PositionHit& hit : hits) {
    std::string line = "  " + roomName(hit.place.room) + ", row " + number(hit.place.zi + 1) +
                       ", col " + number(hit.place.xi + 1) + ": " + tileKindName(hit.kind);
    if (hit.floor) line += " at y " + number(*hit.floor);
    lines.push_back(line);
    lines.push_back("    " + startsetCommand(level, hit.place));
  }
  return lines;
}

}  // namespace startset
