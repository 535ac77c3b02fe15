// The frame a form's outer bounds were designed with: the Windows build's
// window at 96 pixels per inch. Where a system tells a window nothing of
// the frame it gets (the page, Wayland), the client area is what those
// bounds leave inside this one.
#pragma once

#include "values.h"

namespace ludoria {

// A sizing frame of 4 and a padded border of 4 on every side, a caption of
// 23 and a one-line menu bar of 20.
inline constexpr int kDesignFrame = 8;
inline constexpr int kDesignCaption = 23;
inline constexpr int kDesignMenuBar = 20;

// The client area, below the menu bar, that outer bounds leave: at (0, 0).
constexpr TRect DesignClientArea(const TRect& outer) {
  return {0, 0, outer.Width - 2 * kDesignFrame,
          outer.Height - kDesignFrame - kDesignCaption - kDesignMenuBar - kDesignFrame};
}

}  // namespace ludoria
