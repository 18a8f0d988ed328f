/*
 * Runs pictureViolation over one picture that passes and a set of broken ones, matching part of
 * each message. The broken ones each fail a single check, because the function returns at the
 * first failure and a second fault would stay hidden.
 */
#include "fuzz/picture_check.h"

#include <gtest/gtest.h>

namespace startset::testing {
namespace {

TEST(PictureViolation, FindsEachBrokenPropertyAndPassesAWholePicture) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string svg = "<svg xmlns=\"x\" width=\"40\" height=\"30\">";
  const struct {
    std::string picture;
    const char* violation;  // a part of it; "" for none
  } cases[] = {
      {head + svg + "<rect/><g><title>a</title></g></svg>\n", ""},
      {head + svg + "<g><title>a</g></title></svg>\n", "</g> closes <title>"},
      {head + svg + "<g>\n", "<g> is never closed"},
      {head + svg + "</svg><rect/>\n", "an element after the root"},
      {head + svg + "<rect\n", "a tag without its '>'"},
      {svg + "</svg>\n", "no XML declaration"},
      {head + "<svg width=\"4097\" height=\"30\"></svg>\n", "width 4097 outside"},
      {head + "<svg width=\"40\" height=\"0\"></svg>\n", "height 0 outside"},
      {head + "<svg width=\"40\"></svg>\n", "height -1 outside"},
      {head + svg + std::string(9 << 20, ' ') + "</svg>\n", "bytes, more than"},
  };
  for (const auto& c : cases) {
    const std::string violation = pictureViolation(c.picture);
    // An empty string is found in every string, so the picture without a violation needs an
    // equality test.
    if (*c.violation == '\0')
      EXPECT_EQ(violation, "") << c.picture.substr(0, 200);
    else
      EXPECT_NE(violation.find(c.violation), std::string::npos) << violation << "\n"
                                                                << c.picture.substr(0, 200);
  }
}

}  // namespace
}  // namespace startset::testing
