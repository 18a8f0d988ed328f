// What must hold for any picture startset-rooms draws, whatever the level:
// an XML declaration and one <svg> element whose tags balance, a width and a
// height within the bound, and a size within the bound. Shared by the fuzz
// target and the tests of hostile levels.
#pragma once

#include <string>

namespace startset::testing {

// Empty when `svg` keeps every property; otherwise what did not hold.
std::string pictureViolation(const std::string& svg);

}  // namespace startset::testing
