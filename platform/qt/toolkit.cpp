#include "toolkit.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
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

// What the libraries below Qt write straight to stderr while it starts
// (libwayland-client's "error: XDG_RUNTIME_DIR is invalid ...", say), held in
// an anonymous memory file instead, so that a failed start stays one line.
class StderrHold {
 public:
  StderrHold() {
    std::fflush(stderr);
    held_ = memfd_create("ludoria-startup-stderr", MFD_CLOEXEC);
    saved_ = held_ < 0 ? -1 : dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(held_, STDERR_FILENO) < 0) Close();  // not held: written as it comes
  }
  ~StderrHold() { Close(); }

  StderrHold(const StderrHold&) = delete;
  StderrHold& operator=(const StderrHold&) = delete;

  // Puts stderr back and returns what was written to it meanwhile.
  std::string Release() {
    std::string text;
    if (saved_ < 0) return text;
    std::fflush(stderr);
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t got = pread(held_, buffer, sizeof buffer, at);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
    Close();
    return text;
  }

 private:
  void Close() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
    if (held_ >= 0) close(held_);
    saved_ = held_ = -1;
  }

  int held_ = -1;
  int saved_ = -1;
};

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
    std::string written;
    {
      const std::lock_guard lock(mutex_);
      qInstallMessageHandler(previous_);
      active_ = nullptr;
      held.swap(lines_);
      written = stderr_.Release();
    }
    std::fputs(written.c_str(), stderr);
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
    const QString written = QString::fromLocal8Bit(active_->stderr_.Release());
    std::fprintf(stderr, "ludoria: cannot open a window: %s\n", qPrintable(active_->Cause(message, written)));
    std::fflush(stderr);
    std::_Exit(1);
  }

  // No display at all, else what went wrong: what the libraries below the
  // toolkit wrote, then the toolkit's warnings, which name the cause (a
  // missing plugin, a display it could not reach); its fatal message only
  // says that it gave up.
  QString Cause(const QString& fatal, const QString& written) const {
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
      return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    QStringList causes;
    for (const QString& line : written.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      causes.append(line.trimmed());
    }
    causes.append(causes_);
    if (!causes.isEmpty()) return causes.join(QStringLiteral("; "));
    return fatal.trimmed().section(QLatin1Char('\n'), 0, 0);
  }

  static inline std::mutex mutex_;
  static inline StartupMessageHold* active_ = nullptr;
  static inline QtMessageHandler previous_ = nullptr;
  QStringList lines_;
  QStringList causes_;
  StderrHold stderr_;
};

}  // namespace

std::unique_ptr<QApplication> StartQApplication(UncaughtExceptionHandler on_uncaught) {
  // The program reads no command line, so the toolkit is shown none either.
  static int argc = 1;
  static char program[] = "ludoria";
  static char* argv[] = {program, nullptr};

  const StartupMessageHold hold;
  return std::make_unique<CatchingApplication>(argc, argv, std::move(on_uncaught));
}

}  // namespace ludoria
