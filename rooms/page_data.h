// The data of the page of rooms/html_page.h: one JSON object that the page's
// script reads. Everything is computed here, words and commands included; the
// script only joins numbers into texts and commands that this side wrote.
//
// The largest levels have 150,000 tiles, so tiles are stored compactly: per
// room one character per tile for its kind, paint and verdict, and strings of
// tiles separated by ';' for reasons and landings, their numbers in base 36.
// A tile's reasons are the phrases of one shared list with a placeholder
// (\u0001) for each number that differs between tiles; its numbers fill them
// in order. The names and colours the script shows come with the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "rooms/room_survey.h"

namespace startset {

// One room's survey, asked for by its index as the page is made; it need
// last only until the next room is asked for (its storage may be reused).
using PageRoom = std::function<const RoomSurvey&(int room)>;

// The data of rooms 0 to `roomCount` - 1, each surveyed by `room` and let go
// once its part is made, in pieces, in order, to `write`, so that the whole
// of it need be held only where it goes; `expect` is told first about how
// many bytes will come. `survey` gives the layout and Lara; its rooms are
// replaced by the summaries of the rooms surveyed.
using PageWrite = std::function<void(std::string_view piece)>;
void writePageData(LevelSurvey survey, int roomCount, const PageRoom& room,
                   const std::string& level, Shell nativeShell,
                   const std::function<void(std::size_t)>& expect, const PageWrite& write);

// `value` in base 36, lower case, '-' before a negative one.
std::string base36(std::int64_t value);
void appendBase36(std::string& out, std::int64_t value);

}  // namespace startset
