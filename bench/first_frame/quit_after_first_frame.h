// Ends the event loop once the first window has painted its first frame, so
// that a whole-process run measures start-up up to a visible window.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

class QuitAfterFirstFrame final : public QObject {
 public:
  QuitAfterFirstFrame() { QCoreApplication::instance()->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      QCoreApplication::instance()->removeEventFilter(this);
      // Queued: the quit runs once this frame has been painted and flushed.
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                Qt::QueuedConnection);
    }
    return false;
  }
};
