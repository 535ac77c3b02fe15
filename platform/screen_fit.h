// Keeping a window on its screen: the designed place stands wherever the
// window fits there, since a design may mean it exactly.
#pragma once

#include <algorithm>

#include "values.h"

namespace ludoria {

// outer where it lies wholly inside area (a monitor's work area), else moved
// just enough, along each axis on its own, to lie inside it; along an axis
// where it is larger than area, to area's start. Its size never changes.
constexpr TRect FitWithin(const TRect& outer, const TRect& area) {
  const auto fit = [](int start, int size, int area_start, int area_size) {
    if (size >= area_size) return area_start;
    return std::clamp(start, area_start, area_start + area_size - size);
  };
  return {fit(outer.Left, outer.Width, area.Left, area.Width), fit(outer.Top, outer.Height, area.Top, area.Height),
          outer.Width, outer.Height};
}

}  // namespace ludoria
