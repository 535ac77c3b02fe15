#include "toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include <QStringList>

namespace ludoria {
namespace {

// Qt does not let exceptions pass through its event loop; every event is
// delivered through notify, so catching here covers every handler.
class CatchingApplication final : public QApplication {
 public:
  CatchingApplication(int& argc, char** argv, UncaughtExceptionHandler on_uncaught)
      : QApplication(argc, argv), on_uncaught_(std::move(on_uncaught)) {}

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      on_uncaught_(std::current_exception());
      return false;
    }
  }

 private:
  UncaughtExceptionHandler on_uncaught_;
};

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// While the toolkit starts, its messages are held back. If it cannot open a
// window, they become one line naming the cause, where Qt would abort with a
// core dump; otherwise they are printed as they came once the toolkit is up.
// Qt may log from its own threads meanwhile, hence the lock.
class StartupMessageHold {
 public:
  StartupMessageHold() {
    const std::lock_guard lock(mutex_);
    active_ = this;
    previous_ = qInstallMessageHandler(Handle);
  }

  // Also on the way out of a throwing constructor: nothing points here after.
  ~StartupMessageHold() {
    QStringList held;
    {
      const std::lock_guard lock(mutex_);
      qInstallMessageHandler(previous_);
      active_ = nullptr;
      held.swap(lines_);
    }
    for (const QString& line : held) std::fprintf(stderr, "%s\n", qPrintable(line));
  }

  StartupMessageHold(const StartupMessageHold&) = delete;
  StartupMessageHold& operator=(const StartupMessageHold&) = delete;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::unique_lock lock(mutex_);
    if (!active_) {  // came in while the hold was being lifted
      const QtMessageHandler previous = previous_;
      lock.unlock();
      if (previous) previous(type, context, message);
      return;
    }
    if (type != QtFatalMsg) {
      active_->lines_.append(qFormatLogMessage(type, context, message));
      if (type != QtInfoMsg && type != QtDebugMsg) active_->causes_.append(message.trimmed());
      return;
    }
    std::fprintf(stderr, "ludoria: cannot open a window: %s\n", qPrintable(active_->Cause(message)));
    std::fflush(stderr);
    std::_Exit(1);
  }

  // No display at all, else what the toolkit said went wrong: its warnings
  // name the cause (a missing plugin, a display it could not reach), and its
  // fatal message only that it gave up.
  QString Cause(const QString& fatal) const {
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
      return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    if (!causes_.isEmpty()) return causes_.join(QStringLiteral("; "));
    return fatal.trimmed().section(QLatin1Char('\n'), 0, 0);
  }

  static inline std::mutex mutex_;
  static inline StartupMessageHold* active_ = nullptr;
  static inline QtMessageHandler previous_ = nullptr;
  QStringList lines_;
  QStringList causes_;
};

}  // namespace

std::unique_ptr<QApplication> StartToolkit(UncaughtExceptionHandler on_uncaught) {
  // The program reads no command line, so the toolkit is shown none either.
  static int argc = 1;
  static char program[] = "ludoria";
  static char* argv[] = {program, nullptr};

  const StartupMessageHold hold;
  return std::make_unique<CatchingApplication>(argc, argv, std::move(on_uncaught));
}

}  // namespace ludoria
