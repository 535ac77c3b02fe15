// What the Qt back end's files share: fonts as the layout names them, and
// rectangles between the class library's and Qt's.
#pragma once

#include <QFont>
#include <QRect>

#include "values.h"

namespace ludoria::qt {

// The layout's font where it is installed, else the closest sans-serif:
// Liberation Sans, with Arial's metrics, or the platform's own.
QFont NativeFont(const TFont& font);

inline TRect ToRect(const QRect& at) { return {at.x(), at.y(), at.width(), at.height()}; }
inline QRect ToQRect(const TRect& at) { return {at.Left, at.Top, at.Width, at.Height}; }

}  // namespace ludoria::qt
