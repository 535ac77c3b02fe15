// What the Qt back end's form and controls share: fonts as the layout names them.
#pragma once

#include <QFont>

#include "values.h"

namespace ludoria::qt {

// The layout's font where it is installed, else the closest sans-serif:
// Liberation Sans, with Arial's metrics, or the platform's own.
QFont NativeFont(const TFont& font);

}  // namespace ludoria::qt
