// The stable names scripts read for why a run or a level stopped short.
#pragma once

#include "cli/open_level.h"
#include "platform/failure.h"

namespace startset {

// "notFound", "notRegular", "tooManyLinks", "wrongVersion", "beyondCapacity".
const char* refusalCode(LevelRefusal refusal);

// "ioError", "badNumber" or "outOfMemory".
const char* failureCode(const Failure& failure);

}  // namespace startset
