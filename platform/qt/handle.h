// What a component's handle is on Qt: the native object behind it.
#pragma once

#include <QObject>

#include "values.h"

namespace ludoria::qt {
class Announcer;
}

struct ludoria::TNativeHandle {
  QObject* object = nullptr;  // a QWidget for controls and forms, a QAction for menu items
  qt::Announcer* announcer = nullptr;  // an announced label's
};
