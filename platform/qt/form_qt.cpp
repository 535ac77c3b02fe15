// Forms on Qt Widgets: the window and its controls built from the layout.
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

#include "form.h"
#include "form_window.h"
#include "native.h"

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
      if (layout.MaxLength > 0) edit->setMaxLength(layout.MaxLength);  // holds for pasted text too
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

template <class TNative>
std::shared_ptr<TComponent::Handle> HandleOf(TNative* native) {
  return std::make_shared<TComponent::Handle>(TComponent::Handle{native});
}

}  // namespace

TForm::TForm(const TFormLayout& layout, std::vector<TPublishedMethod> methods)
    : TComponent(layout.Name) {
  auto* window = new qt::FormWindow;
  handle_ = std::shared_ptr<Handle>(new Handle{window}, [](Handle* handle) {
    delete handle->object;  // the window, and every native control with it
    delete handle;
  });
  Build(layout, methods);
}

TForm::~TForm() { handle_.reset(); }

void TForm::Build(const TFormLayout& layout, const std::vector<TPublishedMethod>& methods) {
  auto* window = static_cast<qt::FormWindow*>(qt::Window(this));
  window->setObjectName(QString::fromStdString(layout.Name));
  window->setWindowTitle(QString::fromStdString(layout.Caption));
  const TRect& outer = layout.Bounds;
  window->SetBounds(QRect(outer.Left, outer.Top, outer.Width, outer.Height));
  window->setFont(NativeFont(layout.Font));
  auto* client = new QWidget(window);
  window->setCentralWidget(client);

  std::vector<std::pair<int, QWidget*>> tab_order;
  for (const TControlLayout& item : layout.Controls) {
    QWidget* widget = CreateWidget(item, client);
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
    if (item.TabOrder >= 0) tab_order.emplace_back(item.TabOrder, widget);

    auto* control = static_cast<TControl*>(Add(NewControl(item)));
    control->handle_ = HandleOf(widget);
    TNotifyEvent handler = MethodNamed(methods, item.OnClick);
    // The check box has changed its state by the time clicked is emitted.
    if (auto* box = dynamic_cast<TCheckBox*>(control)) {
      box->OnClick = handler;
      QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, window,
                       [box] { if (box->OnClick) box->OnClick(box); });
    } else if (auto* button = dynamic_cast<TButton*>(control)) {
      button->OnClick = handler;
      QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, window,
                       [button] { if (button->OnClick) button->OnClick(button); });
    } else if (handler) {
      throw std::logic_error(item.Name + " cannot be clicked");
    }
  }
  for (const TControlLayout& item : layout.Controls) {
    if (item.FocusControl.empty()) continue;
    // The field is announced with its label.
    qt::Native<QLabel>(Find<TLabel>(item.Name))->setBuddy(qt::Native(Find<TControl>(item.FocusControl)));
  }
  std::sort(tab_order.begin(), tab_order.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tab_order.size(); ++i) {
    QWidget::setTabOrder(tab_order[i - 1].second, tab_order[i].second);
  }
  if (!tab_order.empty()) tab_order.front().second->setFocus();  // where the window starts

  if (layout.MenuName.empty()) return;
  QMenuBar* bar = window->menuBar();
  bar->setObjectName(QString::fromStdString(layout.MenuName));
  menu_ = static_cast<TMainMenu*>(Add(std::make_unique<TMainMenu>(layout.MenuName)));
  menu_->handle_ = HandleOf(bar);
  for (const TMenuItemLayout& item : layout.MenuItems) {
    const QString caption = QString::fromStdString(item.Caption);
    auto* menu_item = static_cast<TMenuItem*>(Add(std::make_unique<TMenuItem>(item.Name)));
    QAction* action;
    if (item.Parent.empty()) {
      QMenu* submenu = bar->addMenu(caption);
      submenu->setObjectName(QString::fromStdString(item.Name));
      action = submenu->menuAction();
      menu_->Items.push_back(menu_item);
    } else {
      auto* parent = Find<TMenuItem>(item.Parent);
      action = qt::Submenu(parent)->addAction(caption);
      parent->Items.push_back(menu_item);
    }
    action->setObjectName(QString::fromStdString(item.Name));
    action->setShortcut(NativeShortCut(item.ShortCut));
    menu_item->handle_ = HandleOf(action);
    menu_item->OnClick = MethodNamed(methods, item.OnClick);
    QObject::connect(action, &QAction::triggered, window,
                     [menu_item] { if (menu_item->OnClick) menu_item->OnClick(menu_item); });
  }
}

std::string TForm::Caption() const { return qt::Window(this)->windowTitle().toStdString(); }

TRect TForm::BoundsRect() const {
  const QRect outer = qt::Window(this)->frameGeometry();
  return {outer.x(), outer.y(), outer.width(), outer.height()};
}

bool TForm::Visible() const { return qt::Window(this)->isVisible(); }
void TForm::Close() { qt::Window(this)->close(); }

TControl* TForm::ActiveControl() const {
  const QWidget* focus = QApplication::focusWidget();
  for (const auto& component : components_) {
    auto* control = dynamic_cast<TControl*>(component.get());
    if (control && qt::Native(control) == focus) return control;
  }
  return nullptr;
}

}  // namespace ludoria
