// Display density: the design is drawn at 96 pixels per inch, and a back end
// whose pixels are the screen's own scales it by the screen's density / 96,
// as the class library behind the design scales its forms.
#pragma once

#include "values.h"

namespace ludoria {

inline constexpr int kDesignPixelsPerInch = 96;

// value × pixels_per_inch / 96, rounded to the nearest pixel, halves away
// from zero (so -11 at 144 per inch is -17, not -16).
constexpr int ScaleToDensity(int value, int pixels_per_inch) {
  const long long scaled = static_cast<long long>(value) * pixels_per_inch;
  const long long half = kDesignPixelsPerInch / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kDesignPixelsPerInch
                                      : (scaled - half) / kDesignPixelsPerInch);
}

// Each of left, top, width and height scaled on its own, so that neighbours
// keep their gaps in proportion.
constexpr TRect ScaleToDensity(const TRect& design, int pixels_per_inch) {
  return {ScaleToDensity(design.Left, pixels_per_inch), ScaleToDensity(design.Top, pixels_per_inch),
          ScaleToDensity(design.Width, pixels_per_inch), ScaleToDensity(design.Height, pixels_per_inch)};
}

inline TFont ScaleToDensity(const TFont& design, int pixels_per_inch) {
  return {design.Name, ScaleToDensity(design.Height, pixels_per_inch)};
}

}  // namespace ludoria
