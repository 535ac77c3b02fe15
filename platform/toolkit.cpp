#include "toolkit.h"

#include <cstdio>
#include <cstdlib>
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

// While the platform plugin starts, its messages are held back: if it cannot
// open a display they are replaced by one clear line instead of Qt's abort.
QtMessageHandler previous_handler = nullptr;
QStringList* held_messages = nullptr;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    held_messages->append(qFormatLogMessage(type, context, message));
    return;
  }
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr, "ludoria: cannot open a window: no display could be opened (DISPLAY=%s)\n",
               display && *display ? display : "unset");
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> StartToolkit(UncaughtExceptionHandler on_uncaught) {
  // The program reads no command line, so the toolkit is shown none either.
  static int argc = 1;
  static char program[] = "ludoria";
  static char* argv[] = {program, nullptr};

  QStringList messages;
  held_messages = &messages;
  previous_handler = qInstallMessageHandler(HoldStartupMessage);
  auto toolkit = std::make_unique<CatchingApplication>(argc, argv, std::move(on_uncaught));
  qInstallMessageHandler(previous_handler);
  held_messages = nullptr;
  for (const QString& line : messages) std::fprintf(stderr, "%s\n", qPrintable(line));
  return toolkit;
}

}  // namespace ludoria
