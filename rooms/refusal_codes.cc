/*
 * Turns a refused level or a caught failure into a fixed word. Both functions return string
 * literals, so a caller has nothing to free.
 */
#include "rooms/refusal_codes.h"

namespace startset {

const char* refusalCode(LevelRefusal refusal) {
  switch (refusal) {
    case LevelRefusal::kNotFound:
      return "notFound";
    case LevelRefusal::kNotRegular:
      return "notRegular";
    case LevelRefusal::kTooManyLinks:
      return "tooManyLinks";
    case LevelRefusal::kWrongVersion:
      return "wrongVersion";
    case LevelRefusal::kBeyondCapacity:
      return "beyondCapacity";
    // Falls to the return below, which also answers for a value outside the enum.
    case LevelRefusal::kOpened:
      break;
  }
  return "opened";
}

const char* failureCode(const Failure& failure) {
  if (dynamic_cast<const EInOutError*>(&failure) != nullptr) return "ioError";
  if (dynamic_cast<const EConvertError*>(&failure) != nullptr) return "badNumber";
  return "outOfMemory";
}

}  // namespace startset
