#include "form.h"

#include <QShowEvent>

namespace ludoria {

void TForm::SetBounds(const QRect& bounds) {
  bounds_ = bounds;
  const QSize frame = frameGeometry().size() - geometry().size();
  move(bounds.topLeft());  // a window's position is its frame's
  resize(bounds.size() - frame);
}

void TForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (settled_ || !bounds_.isValid()) return;
  settled_ = true;
  if (windowState() == Qt::WindowNoState) SetBounds(bounds_);
}

}  // namespace ludoria
