// The Qt Widgets back end of controls: backend.h's control functions. A
// label is a QLabel, an edit a QLineEdit with a character-limit validator, a
// check box a QCheckBox, a button a QPushButton.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "announcer.h"
#include "backend.h"
#include "character_limit_validator.h"
#include "form.h"
#include "native.h"
#include "conversions.h"

namespace ludoria {

namespace backend {
namespace {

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

QWidget* ClientArea(TForm& form) { return qt::Window(&form)->centralWidget(); }

// What every kind honours alike: name, font, place, colours, names for
// screen readers, visibility.
THandle Placed(QWidget* widget, const TControlLayout& item) {
  widget->setObjectName(QString::fromStdString(item.Name));
  if (item.Font) widget->setFont(qt::NativeFont(*item.Font));
  QRect bounds = qt::ToQRect(item.Bounds);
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
  return std::make_shared<TComponent::Handle>(TComponent::Handle{widget});
}

// clicked comes after a check box has changed its state.
template <class TNative>
THandle Clickable(TNative* native, const TControlLayout& item, TForm& form, TButtonControl& control) {
  QObject::connect(native, &QAbstractButton::clicked, qt::Window(&form), [&control] { control.Clicked(); });
  return Placed(native, item);
}

QString CaptionOf(const TControlLayout& item) { return QString::fromStdString(item.Caption); }

}  // namespace

THandle CreateLabel(TForm& form, const TControlLayout& item, TLabel& /*label*/) {
  auto* native = new QLabel(CaptionOf(item), ClientArea(form));
  native->setAlignment(NativeAlignment(item.Alignment));
  THandle handle = Placed(native, item);
  if (item.Announced) handle->announcer = new qt::Announcer(native);
  return handle;
}

THandle CreateEdit(TForm& form, const TControlLayout& item, TEdit& /*edit*/) {
  auto* native = new QLineEdit(ClientArea(form));
  if (!item.Caption.empty()) native->setText(CaptionOf(item));
  if (item.MaxLength > 0) native->setValidator(new qt::CharacterLimitValidator(native, item.MaxLength));
  return Placed(native, item);
}

THandle CreateCheckBox(TForm& form, const TControlLayout& item, TCheckBox& check_box) {
  return Clickable(new QCheckBox(CaptionOf(item), ClientArea(form)), item, form, check_box);
}

THandle CreateButton(TForm& form, const TControlLayout& item, TButton& button) {
  auto* native = new QPushButton(CaptionOf(item), ClientArea(form));
  native->setAutoDefault(false);  // Enter in a field does not press it
  return Clickable(native, item, form, button);
}

bool ControlVisible(const TControl& control) { return !qt::Native(&control)->isHidden(); }
void SetControlVisible(TControl& control, bool visible) { qt::Native(&control)->setVisible(visible); }

TRect ControlBounds(const TControl& control) {
  return qt::ToRect(qt::Native(&control)->geometry());
}

bool HasFocus(const TControl& control) { return qt::Native(&control) == QApplication::focusWidget(); }

std::string ControlText(const TControl& control) {
  QWidget* native = qt::Native(&control);
  if (auto* label = qobject_cast<QLabel*>(native)) return label->text().toStdString();
  if (auto* edit = qobject_cast<QLineEdit*>(native)) return edit->text().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(native)) return button->text().toStdString();
  return {};
}

void SetControlText(TControl& control, const std::string& text) {
  QWidget* native = qt::Native(&control);
  const QString value = QString::fromStdString(text);
  if (auto* label = qobject_cast<QLabel*>(native)) label->setText(value);
  if (auto* edit = qobject_cast<QLineEdit*>(native)) edit->setText(value);
  if (auto* button = qobject_cast<QAbstractButton*>(native)) button->setText(value);
}

void Announce(TLabel& label) {
  if (qt::Announcer* announcer = label.NativeHandle()->announcer) announcer->Announce();
}

// QAbstractButton::click toggles a check box, then emits clicked.
void ClickButton(TButtonControl& control) { qt::Native<QAbstractButton>(&control)->click(); }
bool Checked(const TButtonControl& control) { return qt::Native<QAbstractButton>(&control)->isChecked(); }

}  // namespace backend
}  // namespace ludoria
