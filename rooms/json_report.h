// The survey as JSON for scripts: one object, UTF-8, LF line ends, the names
// scripts rely on. Room numbers are startset's (from 1); heights are world y.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rooms/notations.h"
#include "rooms/pack_survey.h"
#include "rooms/room_survey.h"

namespace startset {

// Every document starts with "formatVersion": {"major": 1, "minor": 2}. A
// minor step only adds fields; a major one may remove or change them.
inline constexpr int kJsonFormatMajor = 1;
inline constexpr int kJsonFormatMinor = 2;

std::string levelJson(const LevelSurvey& level);
std::string roomJson(const RoomSurvey& room);
// `notations` name the tile the check lands on.
std::string checkJson(const TileCheck& check, const Notations& notations);
std::string positionJson(const std::vector<PositionHit>& hits, std::int32_t x, std::int32_t z);

// The pack's one document, written as its levels are surveyed: the head,
// each level (`first` for the first one), then the tail with the summary
// (`empty` when no level came before it) and the page's files, if asked for.
std::string packJsonHead();
std::string packLevelJson(const PackLevel& level, bool first);
std::string packJsonTail(const PackSummary& summary, bool empty,
                         const std::optional<PackPageFiles>& page);

// A run that did not finish its work: {"error": {"code": "notFound", "text":
// "File x.phd Not Found!."}}, with its lines joined by LF in `text`.
std::string errorJson(const std::string& code, const std::string& text);

}  // namespace startset
