#include "rooms/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace startset {
namespace {

// Colours are told apart by people with every kind of colour vision: the
// paints are compared as CIELAB colours in normal vision and as a dichromat
// sees them. A dichromat's view is the linear-RGB simulation of Machado,
// Oliveira and Fernandes, "A Physiologically-based Model for Simulation of
// Color Vision Deficiency", IEEE TVCG 15(6), 2009, at severity 1.0.
using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
  const char* name;
  Matrix matrix;
};

constexpr Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

// The least CIEDE2000 difference between two colours seen side by side. One
// unit is about the least difference seen between two large patches that
// touch; tiles are 24 pixels and marks a few, and small fields hide colour,
// so two colours must stand ten units apart to be named apart at a glance.
constexpr double kLeastDifference = 10.0;

// The least contrast of the labels and marks drawn over a paint, in the
// ratio of relative luminances that graphical objects need to be seen (3:1).
constexpr double kLeastContrast = 3.0;

using Rgb = std::array<double, 3>;  // linear, 0 to 1

double channel(const std::string& hex, std::size_t at) {
  const double value =
      static_cast<double>(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16)) / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

Rgb linearRgb(const std::string& hex) {
  EXPECT_EQ(hex.size(), 7U) << hex;
  return {channel(hex, 1), channel(hex, 3), channel(hex, 5)};
}

Rgb seenWith(const Vision& vision, const Rgb& rgb) {
  Rgb seen{};
  for (std::size_t row = 0; row < 3; ++row) {
    double sum = 0;
    for (std::size_t col = 0; col < 3; ++col) sum += vision.matrix[row][col] * rgb[col];
    seen[row] = std::clamp(sum, 0.0, 1.0);
  }
  return seen;
}

double luminance(const Rgb& rgb) { return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]; }

struct Lab {
  double l, a, b;
};

// sRGB's primaries and the D65 white.
Lab labOf(const Rgb& rgb) {
  const double x = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
  const double y = luminance(rgb);
  const double z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
  const auto f = [](double t) {
    constexpr double kDelta = 6.0 / 29.0;
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
  };
  const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// CIEDE2000, as Sharma, Wu and Dalal set it out with their test data (Color
// Research and Application 30(1), 2005).
double ciede2000(const Lab& one, const Lab& two) {
  const double c7 = std::pow((std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2, 7);
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * one.a, a2 = (1 + g) * two.a;
  const double c1 = std::hypot(a1, one.b), c2 = std::hypot(a2, two.b);
  const auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(one.b, a1), h2 = hue(two.b, a2);
  double dh = 0;
  if (c1 * c2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dL = two.l - one.l, dC = c2 - c1;
  const double dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
  const double lMean = (one.l + two.l) / 2, cMean = (c1 + c2) / 2;
  double hMean = h1 + h2;
  if (c1 * c2 != 0) {
    if (std::abs(h1 - h2) <= 180)
      hMean = (h1 + h2) / 2;
    else if (h1 + h2 < 360)
      hMean = (h1 + h2 + 360) / 2;
    else
      hMean = (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
                   0.32 * std::cos(radians(3 * hMean + 6)) -
                   0.20 * std::cos(radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cMean7 = std::pow(cMean, 7);
  const double rC = 2 * std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7)));
  const double sL = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sC = 1 + 0.045 * cMean, sH = 1 + 0.015 * cMean * t;
  const double rT = -std::sin(radians(2 * dTheta)) * rC;
  return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) +
                   rT * (dC / sC) * (dH / sH));
}

TEST(PaintDifference, MeasuresAsThePublishedTestPairs) {
  const struct {
    Lab one, two;
    double difference;
  } pairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const auto& pair : pairs) {
    EXPECT_NEAR(ciede2000(pair.one, pair.two), pair.difference, 5e-5);
    EXPECT_NEAR(ciede2000(pair.two, pair.one), pair.difference, 5e-5);
  }
  // White and black are as far apart as lightness goes.
  EXPECT_NEAR(labOf(linearRgb("#ffffff")).l, 100, 1e-3);
  EXPECT_NEAR(ciede2000(labOf(linearRgb("#000000")), labOf(linearRgb("#ffffff"))), 100, 1e-2);
  // A dichromat cannot tell red from green where a trichromat can.
  const Rgb red = linearRgb("#e00000"), green = linearRgb("#6b7d00");
  EXPECT_GT(ciede2000(labOf(red), labOf(green)), 30);
  EXPECT_LT(ciede2000(labOf(seenWith(kVisions[2], red)), labOf(seenWith(kVisions[2], green))), 10);
}

struct SideBySide {
  std::string what;
  const char* one;
  const char* two;
};

// Every two colours that can touch: the tiles of a map, each tile and the
// marks drawn over it (its labels, the bad cross and the square of an
// opening above in its ink, the caution corner, Lara's dot), the marks next
// to each other, and the rooms of the plan with their outlines.
std::vector<SideBySide> colourPairs() {
  std::vector<SideBySide> pairs;
  const auto rows = paintRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PaintRow& tile = rows[i];
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      pairs.push_back(
          {std::string(tile.name) + " beside " + rows[j].name, tile.colour, rows[j].colour});
    pairs.push_back({std::string("labels and marks on ") + tile.name, tile.colour, inkOn(tile)});
    pairs.push_back(
        {std::string("the caution corner on ") + tile.name, tile.colour, kMarks.caution});
    pairs.push_back({std::string("Lara's dot on ") + tile.name, tile.colour, kMarks.lara});
  }
  for (const char* ink : {"#000000", "#ffffff"}) {
    pairs.push_back({std::string("the caution corner beside ") + ink, kMarks.caution, ink});
    pairs.push_back({std::string("Lara's dot beside ") + ink, kMarks.lara, ink});
  }
  pairs.push_back({"the caution corner beside Lara's dot", kMarks.caution, kMarks.lara});
  pairs.push_back({"a dry room beside a water room", kMarks.dryRoom, kMarks.waterRoom});
  for (const char* room : {kMarks.dryRoom, kMarks.waterRoom}) {
    pairs.push_back({std::string("a closed room's outline on ") + room, kMarks.closed, room});
    pairs.push_back({std::string("Lara's room and dot on ") + room, kMarks.lara, room});
  }
  pairs.push_back({"Lara's room beside a closed one", kMarks.lara, kMarks.closed});
  return pairs;
}

TEST(Paint, EveryTwoColoursSideBySideStayApartInEveryColourVision) {
  for (const SideBySide& pair : colourPairs()) {
    for (const Vision& vision : kVisions) {
      const double difference = ciede2000(labOf(seenWith(vision, linearRgb(pair.one))),
                                          labOf(seenWith(vision, linearRgb(pair.two))));
      EXPECT_GE(difference, kLeastDifference)
          << pair.what << " (" << pair.one << ", " << pair.two << ") in " << vision.name;
    }
  }
}

TEST(Paint, LabelsAndMarksStandOutFromTheirTile) {
  for (const PaintRow& tile : paintRows()) {
    const double one = luminance(linearRgb(tile.colour)), two = luminance(linearRgb(inkOn(tile)));
    const double contrast = (std::max(one, two) + 0.05) / (std::min(one, two) + 0.05);
    EXPECT_GE(contrast, kLeastContrast) << inkOn(tile) << " on " << tile.name << " " << tile.colour;
  }
}

}  // namespace
}  // namespace startset
