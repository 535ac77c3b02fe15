// The Qt objects behind the class library's, for Qt-only tests and tools.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "controls.h"
#include "form.h"
#include "handle.h"

namespace ludoria::qt {

template <class TWidget = QWidget>
TWidget* Native(const TComponent* component) {
  return qobject_cast<TWidget*>(component->NativeHandle()->object);
}

inline QMainWindow* Window(const TForm* form) { return Native<QMainWindow>(form); }
inline QAction* Action(const TMenuItem* item) { return Native<QAction>(item); }
inline QMenu* Submenu(const TMenuItem* item) { return Action(item)->menu(); }
inline QMenuBar* Bar(const TMainMenu* menu) { return Native<QMenuBar>(menu); }

}  // namespace ludoria::qt
