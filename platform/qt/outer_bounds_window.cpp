#include "outer_bounds_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "conversions.h"
#include "screen_fit.h"

namespace ludoria::qt {

void OuterBoundsWindow::SetBounds(const QRect& bounds) {
  bounds_ = bounds;
  frame_known_ = false;
  Apply();
}

QMargins OuterBoundsWindow::FrameMargins() const {
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

namespace {

// The work area of the screen the bounds start on, else of the primary one.
QRect OnItsScreen(const QRect& bounds) {
  const QScreen* screen = QGuiApplication::screenAt(bounds.topLeft());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return bounds;
  const QRect area = screen->availableGeometry();
  const TRect fitted = FitWithin(qt::ToRect(bounds), qt::ToRect(area));
  return qt::ToQRect(fitted);
}

}  // namespace

void OuterBoundsWindow::Apply() {
  applied_frame_ = FrameMargins();
  const QRect outer = OnItsScreen(bounds_);
  move(outer.topLeft());  // a window's position is its frame's
  resize(outer.size().shrunkBy(applied_frame_));
}

bool OuterBoundsWindow::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
      // Without a window manager the frame stays empty and nothing changes;
      // with one, the first non-empty frame settles the size for good.
      if (!frame_known_ && bounds_.isValid() && isVisible() &&
          windowState() == Qt::WindowNoState) {
        const QMargins frame = FrameMargins();
        if (frame != applied_frame_) Apply();
        frame_known_ = !frame.isNull();
      }
      break;
    default:
      break;
  }
  return handled;
}

}  // namespace ludoria::qt
