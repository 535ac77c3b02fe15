// The Qt Widgets back end of forms and menus: backend.h's form and menu
// functions. A form is a QMainWindow whose central widget holds the
// controls (controls_qt.cpp).
//
// Layout fields honoured: every field of TFormLayout; of TControlLayout, Kind,
// Bounds, Caption, Visible, AutoSize (grown to the size hint), Alignment,
// Color (clWindow: the palette's Base and Text), Font, MaxLength (typed and
// pasted, in characters, a surrogate pair being one), TabOrder, FocusControl
// (a buddy, read as the field's label), AccessibleName,
// AccessibleDescription, Announced (see announcer.h) and OnClick; of
// TMenuItemLayout, every field (the shortcut as a QKeySequence).
// Ignored: nothing.
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>

#include "backend.h"
#include "form.h"
#include "native.h"
#include "outer_bounds_window.h"
#include "conversions.h"

namespace ludoria::backend {
namespace {

QKeySequence NativeShortCut(TShortCut code) {
  const TShortCutKeys keys = DecodeShortCut(code);
  if (keys.Key == 0) return {};
  int key = keys.Key;  // letters and digits share their codes with Qt's keys
  if (keys.Shift) key |= Qt::SHIFT;
  if (keys.Ctrl) key |= Qt::CTRL;
  if (keys.Alt) key |= Qt::ALT;
  return QKeySequence(key);
}

THandle HandleOf(QObject* native) { return std::make_shared<TComponent::Handle>(TComponent::Handle{native}); }

}  // namespace

THandle CreateFormWindow(TToolkit& /*toolkit*/, TForm& /*form*/, const TFormLayout& layout) {
  auto* window = new qt::OuterBoundsWindow;
  THandle handle(new TComponent::Handle{window}, [](TComponent::Handle* handle) {
    delete handle->object;  // the window, and every native control with it
    delete handle;
  });
  window->setObjectName(QString::fromStdString(layout.Name));
  window->setWindowTitle(QString::fromStdString(layout.Caption));
  const TRect& outer = layout.Bounds;
  window->SetBounds(qt::ToQRect(outer));
  window->setFont(qt::NativeFont(layout.Font));
  window->setCentralWidget(new QWidget(window));
  return handle;
}

std::string FormCaption(const TForm& form) { return qt::Window(&form)->windowTitle().toStdString(); }

TRect FormBounds(const TForm& form) {
  const QRect outer = qt::Window(&form)->frameGeometry();
  return qt::ToRect(outer);
}

bool FormVisible(const TForm& form) { return qt::Window(&form)->isVisible(); }
void CloseForm(TForm& form) { qt::Window(&form)->close(); }

void SetTabOrder(TForm& /*form*/, const std::vector<TControl*>& order) {
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(qt::Native(order[i - 1]), qt::Native(order[i]));
  if (!order.empty()) qt::Native(order.front())->setFocus();  // where the window starts
}

void LinkLabel(TForm& /*form*/, TLabel& label, TControl& control) {
  qt::Native<QLabel>(&label)->setBuddy(qt::Native(&control));
}

THandle CreateMenuBar(TForm& form, const std::string& name) {
  QMenuBar* bar = qt::Window(&form)->menuBar();
  bar->setObjectName(QString::fromStdString(name));
  return HandleOf(bar);
}

THandle CreateMenuItem(TForm& form, TMenuItem& item, TMenuItem* parent) {
  const QString caption = QString::fromStdString(item.Caption());
  QAction* action;
  if (!parent) {
    QMenu* submenu = qt::Window(&form)->menuBar()->addMenu(caption);
    submenu->setObjectName(QString::fromStdString(item.Name()));
    action = submenu->menuAction();
  } else {
    action = qt::Submenu(parent)->addAction(caption);
  }
  action->setObjectName(QString::fromStdString(item.Name()));
  action->setShortcut(NativeShortCut(item.ShortCut()));
  QObject::connect(action, &QAction::triggered, qt::Window(&form), [&item] { item.Clicked(); });
  return HandleOf(action);
}

void FinishMenus(TForm& /*form*/) {}

void ClickMenuItem(TMenuItem& item) { qt::Action(&item)->trigger(); }

}  // namespace ludoria::backend
