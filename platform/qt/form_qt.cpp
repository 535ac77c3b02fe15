// The Qt Widgets back end of forms: the native calls behind backend.h, and
// what a form answers.
//
// Layout fields honoured: every field of TFormLayout; of TControlLayout, Kind,
// Bounds, Caption, Visible, AutoSize (grown to the size hint), Alignment,
// Color (clWindow: the palette's Base and Text), Font, MaxLength (typed and
// pasted, in characters, a surrogate pair being one), TabOrder, FocusControl (a buddy, read as the field's label),
// AccessibleName, AccessibleDescription, Announced (see announcer.h) and
// OnClick; of TMenuItemLayout,
// every field (the shortcut as a QKeySequence).
// Ignored: nothing.
#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

#include "announcer.h"
#include "backend.h"
#include "character_limit_validator.h"
#include "native.h"
#include "outer_bounds_window.h"

namespace ludoria {
namespace {

// The layout's font where it is installed, else the closest sans-serif:
// Liberation Sans, with Arial's metrics, or the platform's own. Settled once,
// from the list of installed families: asking for a missing family by name
// costs a font-configuration lookup each time.
QFont NativeFont(const TFont& font) {
  static const QStringList installed = QFontDatabase::families();
  static const QString fallback = [] {
    for (const char* candidate : {"Microsoft Sans Serif", "Liberation Sans"}) {
      if (installed.contains(QLatin1String(candidate))) return QString::fromLatin1(candidate);
    }
    return QString();
  }();
  const QString wanted = QString::fromStdString(font.Name);
  QFont native;
  if (installed.contains(wanted)) {
    native.setFamily(wanted);
  } else if (!fallback.isEmpty()) {
    native.setFamily(fallback);
  }
  native.setStyleHint(QFont::SansSerif);
  // A negative height is the character height in pixels at 96 per inch.
  native.setPointSize(static_cast<int>(std::lround(std::abs(font.Height) * 72.0 / 96.0)));
  return native;
}

Qt::Alignment NativeAlignment(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taRightJustify:
      return Qt::AlignRight | Qt::AlignTop;
    case TAlignment::taCenter:
      return Qt::AlignHCenter | Qt::AlignTop;
    case TAlignment::taLeftJustify:
      break;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

QKeySequence NativeShortCut(TShortCut code) {
  if (code == 0) return {};
  int key = code & 0xFF;  // letters and digits share their codes with Qt's keys
  if (code & scShift) key |= Qt::SHIFT;
  if (code & scCtrl) key |= Qt::CTRL;
  if (code & scAlt) key |= Qt::ALT;
  return QKeySequence(key);
}

QWidget* CreateWidget(const TControlLayout& layout, QWidget* client) {
  const QString caption = QString::fromStdString(layout.Caption);
  switch (layout.Kind) {
    case TControlKind::Label: {
      auto* label = new QLabel(caption, client);
      label->setAlignment(NativeAlignment(layout.Alignment));
      return label;
    }
    case TControlKind::Edit: {
      auto* edit = new QLineEdit(client);
      if (!caption.isEmpty()) edit->setText(caption);
      if (layout.MaxLength > 0) edit->setValidator(new qt::CharacterLimitValidator(edit, layout.MaxLength));
      return edit;
    }
    case TControlKind::CheckBox:
      return new QCheckBox(caption, client);
    case TControlKind::Button: {
      auto* button = new QPushButton(caption, client);
      button->setAutoDefault(false);  // Enter in a field does not press it
      return button;
    }
  }
  throw std::logic_error("unknown control kind");
}

backend::THandle HandleOf(QObject* native) {
  return std::make_shared<TComponent::Handle>(TComponent::Handle{native});
}

}  // namespace

namespace backend {

THandle CreateFormWindow(TForm& /*form*/, const TFormLayout& layout) {
  auto* window = new qt::OuterBoundsWindow;
  THandle handle(new TComponent::Handle{window}, [](TComponent::Handle* handle) {
    delete handle->object;  // the window, and every native control with it
    delete handle;
  });
  window->setObjectName(QString::fromStdString(layout.Name));
  window->setWindowTitle(QString::fromStdString(layout.Caption));
  const TRect& outer = layout.Bounds;
  window->SetBounds(QRect(outer.Left, outer.Top, outer.Width, outer.Height));
  window->setFont(NativeFont(layout.Font));
  window->setCentralWidget(new QWidget(window));
  return handle;
}

THandle CreateControl(TForm& form, const TControlLayout& item, TButtonControl* clickable) {
  QMainWindow* window = qt::Window(&form);
  QWidget* widget = CreateWidget(item, window->centralWidget());
  widget->setObjectName(QString::fromStdString(item.Name));
  if (item.Font) widget->setFont(NativeFont(*item.Font));
  QRect bounds(item.Bounds.Left, item.Bounds.Top, item.Bounds.Width, item.Bounds.Height);
  // The design sized captions to its own font; a substitute may need more.
  if (item.AutoSize) bounds.setSize(bounds.size().expandedTo(widget->sizeHint()));
  widget->setGeometry(bounds);
  if (item.Color == TColor::clWindow) {
    // The edit fields' pair: white and black in the light design, and still
    // readable under a dark or high-contrast theme.
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Base);
    widget->setForegroundRole(QPalette::Text);
  }
  if (!item.AccessibleName.empty()) widget->setAccessibleName(QString::fromStdString(item.AccessibleName));
  if (!item.AccessibleDescription.empty()) {
    widget->setAccessibleDescription(QString::fromStdString(item.AccessibleDescription));
  }
  if (!item.Visible) widget->hide();
  if (clickable) {
    // clicked comes after a check box has changed its state.
    QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, window,
                     [clickable] { clickable->Clicked(); });
  }
  THandle handle = HandleOf(widget);
  if (item.Announced) handle->announcer = new qt::Announcer(static_cast<QLabel*>(widget));
  return handle;
}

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

THandle CreateMenuItem(TForm& form, const TMenuItemLayout& layout, TMenuItem& item, TMenuItem* parent) {
  const QString caption = QString::fromStdString(layout.Caption);
  QAction* action;
  if (!parent) {
    QMenu* submenu = qt::Window(&form)->menuBar()->addMenu(caption);
    submenu->setObjectName(QString::fromStdString(layout.Name));
    action = submenu->menuAction();
  } else {
    action = qt::Submenu(parent)->addAction(caption);
  }
  action->setObjectName(QString::fromStdString(layout.Name));
  action->setShortcut(NativeShortCut(layout.ShortCut));
  QObject::connect(action, &QAction::triggered, qt::Window(&form), [&item] { item.Clicked(); });
  return HandleOf(action);
}

void FinishMenus(TForm& /*form*/) {}

}  // namespace backend

std::string TForm::Caption() const { return qt::Window(this)->windowTitle().toStdString(); }

TRect TForm::BoundsRect() const {
  const QRect outer = qt::Window(this)->frameGeometry();
  return {outer.x(), outer.y(), outer.width(), outer.height()};
}

bool TForm::Visible() const { return qt::Window(this)->isVisible(); }
void TForm::Close() { qt::Window(this)->close(); }

namespace backend {

bool HasFocus(const TControl& control) { return qt::Native(&control) == QApplication::focusWidget(); }

}  // namespace backend

}  // namespace ludoria
