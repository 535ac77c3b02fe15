// The controls on Qt Widgets.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "announcer.h"
#include "controls.h"
#include "native.h"

namespace ludoria {

using qt::Native;

bool TControl::Visible() const { return !Native(this)->isHidden(); }
void TControl::SetVisible(bool visible) { Native(this)->setVisible(visible); }

TRect TControl::BoundsRect() const {
  const QRect at = Native(this)->geometry();
  return {at.x(), at.y(), at.width(), at.height()};
}

std::string TLabel::Caption() const { return Native<QLabel>(this)->text().toStdString(); }
void TLabel::SetCaption(const std::string& caption) {
  Native<QLabel>(this)->setText(QString::fromStdString(caption));
  if (NativeHandle()->announcer) NativeHandle()->announcer->Announce();
}

std::string TEdit::Text() const { return Native<QLineEdit>(this)->text().toStdString(); }
void TEdit::SetText(const std::string& text) {
  Native<QLineEdit>(this)->setText(QString::fromStdString(text));
}

std::string TButtonControl::Caption() const { return Native<QAbstractButton>(this)->text().toStdString(); }
// QAbstractButton::click toggles a check box, then emits clicked.
void TButtonControl::Click() { Native<QAbstractButton>(this)->click(); }
bool TCheckBox::Checked() const { return Native<QCheckBox>(this)->isChecked(); }

std::string TMenuItem::Caption() const { return qt::Action(this)->text().toStdString(); }

TShortCut TMenuItem::ShortCut() const {
  const QKeyCombination key = qt::Action(this)->shortcut()[0];
  TShortCut code = static_cast<TShortCut>(key.key() & 0xFF);
  if (key.keyboardModifiers() & Qt::ShiftModifier) code |= scShift;
  if (key.keyboardModifiers() & Qt::ControlModifier) code |= scCtrl;
  if (key.keyboardModifiers() & Qt::AltModifier) code |= scAlt;
  return qt::Action(this)->shortcut().isEmpty() ? 0 : code;
}

void TMenuItem::Click() { qt::Action(this)->trigger(); }

}  // namespace ludoria
