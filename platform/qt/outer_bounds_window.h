// The native window behind a form: a main window whose bounds are given as
// outer (frame) bounds, as a form designer records them.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>

namespace ludoria::qt {

class OuterBoundsWindow final : public QMainWindow {
 public:
  OuterBoundsWindow() = default;

  // Places the window so that its frame, title bar included, covers bounds,
  // moved just enough to lie on its screen's work area where it would not
  // (screen_fit.h). A window manager tells the frame only once the window is
  // mapped, so the size is settled again as soon as the frame is known, once.
  // Under Wayland, which tells a window no frame and lets it choose no
  // place, the window holds the client area that bounds leave inside the
  // design's frame (design_frame.h), sized again once shown with its menus;
  // the compositor places it, and its outer size follows its title bar.
  void SetBounds(const QRect& bounds);

 protected:
  bool event(QEvent* event) override;

 private:
  QMargins FrameMargins() const;
  void Apply();

  QRect bounds_;
  QMargins applied_frame_;
  bool frame_known_ = false;
  bool sized_when_shown_ = false;
};

}  // namespace ludoria::qt
