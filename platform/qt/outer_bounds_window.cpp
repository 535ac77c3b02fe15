#include "outer_bounds_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "conversions.h"
#include "design_frame.h"
#include "screen_fit.h"

namespace ludoria::qt {

void OuterBoundsWindow::SetBounds(const QRect& bounds) {
  bounds_ = bounds;
  frame_known_ = sized_when_shown_ = false;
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

// Under Wayland a window is told nothing of its frame (the compositor's title
// bar lies outside it; Qt's own, where the compositor draws none, is drawn
// around it) and cannot place itself.
bool SizedByClientArea() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

void OuterBoundsWindow::Apply() {
  if (SizedByClientArea()) {
    // The design's client area, with the menu bar as this toolkit draws it above.
    const TRect client = DesignClientArea(qt::ToRect(bounds_));
    const QWidget* bar = menuWidget();
    const int bar_height = !bar || bar->isHidden() ? 0
                           : bar->hasHeightForWidth() ? bar->heightForWidth(client.Width)
                                                      : bar->sizeHint().height();
    resize(client.Width, client.Height + bar_height);
    return;
  }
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
      if (SizedByClientArea()) {
        // The menu bar is filled after the bounds are set: sized again once shown.
        if (!sized_when_shown_ && event->type() == QEvent::Show && bounds_.isValid()) {
          sized_when_shown_ = true;
          Apply();
        }
        break;
      }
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
