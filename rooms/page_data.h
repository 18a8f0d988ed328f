// The data of the page of rooms/html_page.h: one JSON object that the page's
// script reads. Everything is computed here, words and commands included; the
// script only joins numbers into texts and commands that this side wrote.
//
// The largest levels have 150,000 tiles, so tiles are stored compactly: per
// room one character per tile for its kind, paint and verdict, and strings of
// tiles separated by ';' for reasons and landings, their numbers in base 36.
// A tile's reasons are the texts of one shared list with a placeholder (\u0001)
// for each number that differs between tiles; its numbers fill them in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process.h"
#include "rooms/room_survey.h"

namespace startset {

std::string pageDataJson(const LevelSurvey& survey, const std::vector<RoomSurvey>& rooms,
                         const std::string& level, Shell nativeShell);

// A text with its numbers taken out: `words` holds kNumberMark where each
// number stood. Only numbers written the one way a number prints (no leading
// zero, no "-0") are taken, so that putting them back gives the text again.
inline constexpr char kNumberMark = '\x01';
struct Skeleton {
  std::string words;
  std::vector<std::int64_t> numbers;
};
Skeleton skeletonOf(const std::string& text);

// `value` in base 36, lower case, '-' before a negative one.
std::string base36(std::int64_t value);

// The startset command of one shell as the two pieces around "ROOM ROW COL",
// so that the page joins numbers to words the C++ side wrote and quotes
// nothing itself: startsetCommand(level, {r, z, x}, shell) equals
// before + "R Z X" + after for every tile.
struct CommandTemplate {
  std::string before;
  std::string after;
};
CommandTemplate commandTemplate(const std::string& level, Shell shell);

}  // namespace startset
