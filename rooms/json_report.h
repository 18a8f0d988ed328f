// The survey as JSON for scripts: one object, UTF-8, LF line ends, the names
// scripts rely on. Room numbers are startset's (from 1); heights are world y.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rooms/room_survey.h"

namespace startset {

std::string levelJson(const LevelSurvey& level);
std::string roomJson(const RoomSurvey& room);
std::string checkJson(const TileCheck& check);
std::string positionJson(const std::vector<PositionHit>& hits, std::int32_t x, std::int32_t z);

// A run that did not finish its work: {"error": {"code": "notFound", "text":
// "File x.phd Not Found!."}}, with its lines joined by LF in `text`.
std::string errorJson(const std::string& code, const std::string& text);

}  // namespace startset
