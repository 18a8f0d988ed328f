// The words of startset-rooms, in one place for every view: the names of
// kinds and verdicts, the reasons' phrases filled in, a tile, a room and
// Lara's start described, and the startset command for a tile in each shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process.h"
#include "rooms/room_survey.h"

namespace startset {

// "wall", "floor", "door", "pit", "outside"; "good", "caution", "bad".
const char* tileKindName(TileKind kind);
const char* verdictName(Verdict verdict);

// "trigger", "pad", ... "dummy", or "type N" for a type the game does not have.
std::string triggerKindName(int type);

// The same in three capitals for a label: "TRI", "PAD", ... or "T12".
std::string triggerKindTag(int type);

// "room 2 (index 1)" for the room at index 1.
std::string roomName(int index);

// A reason's words with its numbers kept apart: `words` holds kNumberMark
// where each of `numbers` goes, so that a page can share the words between
// tiles and put in each tile's numbers.
inline constexpr char kNumberMark = '\x01';
struct Phrase {
  std::string words;
  std::vector<std::int64_t> numbers;
};
Phrase reasonPhrase(const Reason& reason, const TileSurvey& tile);

// Damaged data in words: "room 3: floor-data index 9 is past the end (8 words)".
Phrase damagePhrase(const Damage& damage);
std::string damageText(const Damage& damage);

// The phrase with its numbers put in.
std::string filledIn(const Phrase& phrase);

// A reason of `tile` in words, such as "gentle slope (x 1, z 0 clicks)".
std::string reasonText(const Reason& reason, const TileSurvey& tile);

// Every reason of `tile` in words, in order.
std::vector<std::string> reasonTexts(const TileSurvey& tile);

// One tile in words, such as "floor at y -1024, ceiling at y -3072, gentle slope x 1, z 0".
std::string describeTile(const TileSurvey& tile);

// "Row 3, col 5: floor at y -512, ...; good", the tile in words with Lara's
// start and the verdict's reasons.
std::string tileTitle(const TileSurvey& tile);

// "Room 2 (index 1): origin x 4, z 0, 3 rows x 5 cols, y -2048 to 0, ..."
std::string describeRoom(const RoomSummary& room);

// "Lara's start: room 2, row 3, col 5 (x 2048, y 32000, z 3072)"
std::string describeLara(const LaraPlace& lara);

// The startset command of one shell as the pieces before and after
// "ROOM ROW COL": before + "R Z X" + after is the command for every tile.
// Where the name cannot be written safely, LEVEL stands in its place and
// `after` says why.
struct CommandPieces {
  std::string before;
  std::string after;
};
CommandPieces commandPieces(const std::string& level, Shell shell);

// A startset command line for `place` that is safe to paste into `shell`.
std::string startsetCommand(const std::string& level, const TileAddress& place, Shell shell);

// The same for the shell of this system.
std::string startsetCommand(const std::string& level, const TileAddress& place);

}  // namespace startset
