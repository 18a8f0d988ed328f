// The texts of a room or level picture: XML escaping and the one-line
// descriptions that the pictures show as <title>s.
#pragma once

#include <string>

#include "rooms/room_survey.h"

namespace startset {

// `text` as XML character data or attribute value. Bytes that XML 1.0 does not
// allow (control characters) and bytes outside ASCII become '?', so that no
// input makes the document ill-formed.
std::string xmlEscape(const std::string& text);

// "Row 3, col 5: floor at y -512, ...; good", the tile in the words of the
// text output, with Lara's start and the verdict's reasons.
std::string tileTitle(const TileSurvey& tile);

// "Room 2 (index 1): x 4, z 0, 3 rows x 5 cols, y -2048 to 0, ..."
std::string describeRoom(const RoomSummary& room);

// "Lara's start: room 2, row 3, col 5 (x 2048, y 32000, z 3072)"
std::string describeLara(const LaraPlace& lara);

}  // namespace startset
