/*
 * Turns survey results into English text. Reasons and damage first become a Phrase: its words
 * carry a mark byte where a number belongs, the numbers sit in a separate list in the same order,
 * and filledIn walks the words to put them back. Tiles, rooms and Lara's start are built as plain
 * strings from optional parts, with a tile's reasons and damage coming through the phrase
 * functions. Rooms, rows and columns are held from 0 and printed from 1.
 */
#include "rooms/words.h"

#include <cctype>
#include <iterator>
#include <optional>

#include "cli/messages.h"
#include "cli/shell_quote.h"
#include "level/first_frames.h"
#include "level/items.h"
#include "level/units.h"

namespace startset {
namespace {

std::string number(std::int64_t value) { return std::to_string(value); }

// The separator goes in only once `out` holds text, so an empty list gives an empty string and a
// leading empty part adds no separator.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

// The position is the trigger type: 0 is "trigger", 8 is "dummy", and reordering renames types.
// The name and tag functions both take their bound from the array's size. A tag is the first three
// letters, so these must differ between entries to tell types apart.
const char* const kTriggerKinds[] = {"trigger", "pad",     "switch", "key",  "pickup",
                                     "heavy",   "antipad", "combat", "dummy"};

// `changes` is a set of bits, each tested alone: kFlipKind | kFlipWater gives "its kind, the
// water". With none of the three set the result is empty.
std::string flipText(std::int64_t changes) {
  std::vector<std::string> parts;
  if ((changes & kFlipKind) != 0) parts.emplace_back("its kind");
  if ((changes & kFlipFloor) != 0) parts.emplace_back("its floor");
  if ((changes & kFlipWater) != 0) parts.emplace_back("the water");
  return joined(parts, ", ");
}

// One slot of a phrase into `phrase`: a number as a mark, a name as words.
void putSlot(Slot slot, std::int64_t value, const TileSurvey& tile, Phrase& phrase) {
  // Mark and number are added together, so the nth mark belongs to the nth number; filledIn pairs
  // them by order alone.
  const auto mark = [&](std::int64_t n) {
    phrase.words += kNumberMark;
    phrase.numbers.push_back(n);
  };
  switch (slot) {
    case Slot::kNone:
      break;
    case Slot::kRoom:
      mark(value + 1);
      break;
    case Slot::kNumber:
      mark(value);
      break;
    case Slot::kTrigger:
      // A name goes into the words even when it holds digits: type 12 adds "type 12" and no
      // number.
      phrase.words += triggerKindName(static_cast<int>(value));
      break;
    case Slot::kItem: {
      // "item 48, movable block 1".
      phrase.words += "item ";
      mark(value);
      // The lookup takes the low 16 bits, while the mark above keeps the full value. An item with
      // no known type reads just "item 48".
      const auto known = floorItemType(static_cast<std::uint16_t>(value));
      if (known) phrase.words += std::string(", ") + known->name;
      break;
    }
    case Slot::kFlip:
      phrase.words += flipText(value);
      break;
    case Slot::kDamage: {
      // This slot ignores `value` and reads the tile's damage. The inner phrase's words and
      // numbers are both appended at the end, which keeps marks and numbers in step with what the
      // phrase already holds.
      Phrase damage = damagePhrase(tile.damage);
      phrase.words += damage.words;
      phrase.numbers.insert(phrase.numbers.end(), damage.numbers.begin(), damage.numbers.end());
      break;
    }
    case Slot::kOutcome:
      phrase.words += outcomeWord(static_cast<StartOutcome>(value));
      break;
  }
}

// Needs `tile.slope` to be set, since it is read unchecked; describeTile tests it first.
std::string describeSlope(const TileSurvey& tile) {
  // By its clicks, whether or not the game lets her slide on it.
  const bool steep = steepSlope(tile.slope->x, tile.slope->z);
  return std::string(steep ? "steep" : "gentle") + " slope x " + number(tile.slope->x) + ", z " +
         number(tile.slope->z);
}

}  // namespace

// kOutside leaves the switch for the last return, so a value that matches no case also reads
// "outside".
const char* tileKindName(TileKind kind) {
  switch (kind) {
    case TileKind::kWall:
      return "wall";
    case TileKind::kFloor:
      return "floor";
    case TileKind::kDoor:
      return "door";
    case TileKind::kPit:
      return "pit";
    case TileKind::kOutside:
      break;
  }
  return "outside";
}

const char* verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kGood:
      return "good";
    case Verdict::kCaution:
      return "caution";
    case Verdict::kBad:
      break;
  }
  return "bad";
}

std::string triggerKindName(int type) {
  if (type >= 0 && type < static_cast<int>(std::size(kTriggerKinds))) return kTriggerKinds[type];
  // Appended: MinGW's GCC 12 misreads a literal plus a temporary as an
  // overlapping copy.
  return std::string("type ").append(number(type));
}

std::string triggerKindTag(int type) {
  if (type < 0 || type >= static_cast<int>(std::size(kTriggerKinds)))
    return std::string("T").append(number(type));  // appended, as above
  std::string tag = std::string(kTriggerKinds[type]).substr(0, 3);
  // toupper is defined only for EOF and unsigned char values, and a plain char may be negative,
  // hence the inner cast.
  for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tag;
}

std::string roomName(int index) {
  return "room " + number(index + 1) + " (index " + number(index) + ")";
}

// What `a` and `b` mean depends on the code, and the numbers follow the order of the sentence, not
// of the fields. kNone without a room gives an empty phrase.
Phrase damagePhrase(const Damage& damage) {
  Phrase phrase;
  const auto words = [&](const char* text) { phrase.words += text; };
  const auto mark = [&](std::int64_t n) {
    phrase.words += kNumberMark;
    phrase.numbers.push_back(n);
  };
  // Ends in "room ", so the caller must mark the room number next. A step other than the three
  // named falls to "the point lies in room ".
  const auto step = [&] {
    words(damage.step == WalkStep::kDoorway     ? "a doorway leads to room "
          : damage.step == WalkStep::kOpening   ? "the floor opens into room "
          : damage.step == WalkStep::kOpeningUp ? "the ceiling opens into room "
                                                : "the point lies in room ");
  };
  // Tests whether a room is given, not its value: index 0 still gives "room 1: ".
  if (damage.room) {
    words("room ");
    mark(*damage.room + 1);
    words(": ");
  }
  switch (damage.code) {
    case DamageCode::kNone:
      break;
    case DamageCode::kIndexPastEnd:
      words("floor-data index ");
      mark(damage.a);
      words(" is past the end (");
      mark(damage.b);
      words(" words)");
      break;
    case DamageCode::kWordPastEnd:
      // `b`, the end, comes before `a`, the word wanted: a = 12 and b = 11 give the numbers {11,
      // 12}.
      words("floor data ends at word ");
      mark(damage.b);
      words(" where word ");
      mark(damage.a);
      words(" is needed");
      break;
    case DamageCode::kChainTooLong:
      words("the floor data at word ");
      mark(damage.a);
      words(" runs on past ");
      mark(damage.b);
      words(" words");
      break;
    case DamageCode::kNoLastEntry:
      words("floor data has no last entry before its end (");
      mark(damage.a);
      words(" words)");
      break;
    case DamageCode::kUnknownFunction:
      words("unknown floor-data function ");
      mark(damage.a);
      words(" at word ");
      mark(damage.b);
      break;
    case DamageCode::kRoomMissing:
      step();
      mark(damage.a + 1);
      words(", which the level does not have");
      break;
    case DamageCode::kOutsideTiles:
      step();
      mark(damage.a + 1);
      words(" outside its tiles");
      break;
    case DamageCode::kDoorwaysLoop:
      words("the doorways loop back to room ");
      mark(damage.a + 1);
      break;
    case DamageCode::kRoomsBelowLoop:
      words("the rooms below loop back to room ");
      mark(damage.a + 1);
      break;
    case DamageCode::kRoomsAboveLoop:
      words("the rooms above loop back to room ");
      mark(damage.a + 1);
      break;
    case DamageCode::kStaticNotInTable:
      words("static mesh ");
      mark(damage.a);
      words(" is not in the level's table");
      break;
  }
  return phrase;
}

std::string damageText(const Damage& damage) { return filledIn(damagePhrase(damage)); }

Phrase reasonPhrase(const Reason& reason, const TileSurvey& tile) {
  const ReasonRow& row = reasonRow(reason.code);
  Phrase phrase;
  for (const char* c = row.phrase; *c != '\0'; ++c) {
    // The tests stop at the first failure, so a '{' at the end of the phrase meets the closing
    // null at c[1] and c[2] is not read. Braces other than {a} and {b} are copied as they are.
    if (c[0] == '{' && (c[1] == 'a' || c[1] == 'b') && c[2] == '}') {
      const bool a = c[1] == 'a';
      putSlot(a ? row.a : row.b, a ? reason.a : reason.b, tile, phrase);
      // Skips two of the three characters; the loop's ++c takes the third.
      c += 2;
    } else {
      phrase.words += *c;
    }
  }
  return phrase;
}

std::string filledIn(const Phrase& phrase) {
  std::string text;
  std::size_t next = 0;
  for (const char c : phrase.words) {
    // The bound keeps a mark with no number left from reading past the list; such a mark is copied
    // as a plain character.
    if (c == kNumberMark && next < phrase.numbers.size())
      text += number(phrase.numbers[next++]);
    else
      text += c;
  }
  return text;
}

std::string reasonText(const Reason& reason, const TileSurvey& tile) {
  return filledIn(reasonPhrase(reason, tile));
}

std::vector<std::string> reasonTexts(const TileSurvey& tile) {
  std::vector<std::string> texts;
  for (const Reason& reason : tile.reasons) texts.push_back(reasonText(reason, tile));
  return texts;
}

std::string describeTile(const TileSurvey& tile) {
  std::string text = tileKindName(tile.kind);
  // Returns before the optional parts are added, so an outside tile shows none of them.
  if (tile.kind == TileKind::kOutside) return "outside the room";
  if (tile.doorTo) text += " to room " + number(*tile.doorTo + 1);
  // Presence is tested, not the number, so a floor at y 0 is printed: "door to room 4, floor at y
  // 0".
  if (tile.floor)
    text += (tile.kind == TileKind::kDoor ? ", floor at y " : " at y ") + number(*tile.floor);
  if (tile.ceiling) text += ", ceiling at y " + number(*tile.ceiling);
  if (tile.slope) text += ", " + describeSlope(tile);
  if (tile.roomBelow) text += ", room " + number(*tile.roomBelow + 1) + " below";
  if (tile.roomAbove) text += ", room " + number(*tile.roomAbove + 1) + " above";
  if (tile.kill) text += ", kill";
  if (tile.trigger) {
    text += ", " + triggerKindName(tile.trigger->type) + " trigger";
    if (tile.trigger->endsLevel) text += " that ends the level";
    if (tile.trigger->current) text += " with a current";
  }
  if (!tile.damage.empty()) text += ", damaged: " + damageText(tile.damage);
  return text;
}

std::string tileTitle(const TileSurvey& tile) {
  std::string out =
      "Row " + number(tile.zi + 1) + ", col " + number(tile.xi + 1) + ": " + describeTile(tile);
  if (tile.lara) out += ", Lara's start";
  out += std::string("; ") + verdictName(tile.verdict);
  if (!tile.reasons.empty()) out += ": " + joined(reasonTexts(tile), "; ");
  return out;
}

std::string describeRoom(const RoomSummary& room) {
  std::string out = "Room " + number(room.index + 1) + " (index " + number(room.index) +
                    "): origin x " + number(room.originX) + ", z " + number(room.originZ) + ", " +
                    number(room.rows) + " rows x " + number(room.cols) + " cols, y " +
                    number(room.yTop) + " to " + number(room.yBottom);
  if (room.water) out += ", water";
  if (room.baseRoom) out += ", alternate of room " + number(*room.baseRoom + 1);
  if (room.alternate) out += ", flips to room " + number(*room.alternate + 1);
  if (room.closed) out += ", closed: no way out";
  if (!room.doorsTo.empty()) {
    std::vector<std::string> doors;
    for (const int door : room.doorsTo) doors.push_back(number(door + 1));
    out += ", doorways to " + joined(doors, ", ");
  }
  out += "; " + number(room.startTiles) + " start tiles";
  return out;
}

std::string describeLara(const LaraPlace& lara) {
  std::string out = "Lara's start: room " + number(lara.room + 1);
  // Row and column are shown only when both are known.
  if (lara.zi && lara.xi) out += ", row " + number(*lara.zi + 1) + ", col " + number(*lara.xi + 1);
  out += " (x " + number(lara.x) + ", y " + number(lara.y) + ", z " + number(lara.z) + ")";
  return out;
}

CommandPieces commandPieces(const std::string& level, Shell shell) {
  // `before` ends in a space so that the room number can follow it directly.
  if (const std::optional<std::string> quoted = quoteForShell(shell, level))
    return {"startset " + *quoted + " ", ""};
  // No command would be safe to paste: the words say why, in its place.
  return {
      "startset LEVEL ",
      " (" + messages::nameUnsafeForShell(shell == Shell::kCmd ? "cmd.exe" : "the shell") + ")"};
}

std::string startsetCommand(const std::string& level, const TileAddress& place, Shell shell) {
  const CommandPieces pieces = commandPieces(level, shell);
  // The room is widened before 1 is added, so that sum is made in 64 bits. The address {1, 2, 6}
  // gives "2 3 7".
  return pieces.before + number(std::int64_t{place.room} + 1) + " " + number(place.zi + 1) + " " +
         number(place.xi + 1) + pieces.after;
}

std::string startsetCommand(const std::string& level, const TileAddress& place) {
  return startsetCommand(level, place, nativeShell());
}

}  // namespace startset
