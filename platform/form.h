// The window class that forms derive from: a main window whose bounds are
// given as outer (frame) bounds, as a form designer records them.
#pragma once

#include <QMainWindow>
#include <QRect>

namespace ludoria {

class TForm : public QMainWindow {
 public:
  explicit TForm(QWidget* owner = nullptr) : QMainWindow(owner) {}

  // Places the window so that its frame, title bar included, covers bounds.
  // The frame is known only once the platform has created the window, so the
  // size is settled again when the window is first shown.
  void SetBounds(const QRect& bounds);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QRect bounds_;
  bool settled_ = false;
};

}  // namespace ludoria
