// The application object and start-up: boxes, the application-wide handler,
// show states, what the libraries write while the toolkit starts. Each test
// starts its own application, as the program does.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "ludoria_version.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "application.h"
#include "exceptions.h"
#include "expected_layout.h"
#include "native.h"
#include "random_source.h"
#include "startup.h"
#include "window_fixture.h"

// Lets QTest carry the show state in a data column and QFETCH read it back. The macro has to stand
// at global scope, outside the namespaces.
Q_DECLARE_METATYPE(ludoria::TShowState)

using namespace ludoria;
using namespace ludoria::testing;

// Qt Test runs the private slots in the order declared here, and a slot ending in _data only
// supplies the rows for the slot it is named after. Q_OBJECT in a .cpp file is why the .moc is
// included at the end.
class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before each test, and before each row of a test with data. That puts the
  // pinned clock back after a start-up failure row has installed one that throws.
  void init() { RandomSource.SetClock(PinnedClock); }
  void exceptionBoxHasTheStopIconAndTheTitle();
  void handlerExceptionIsShownAndTheLoopGoesOn();
  void startUpShowsTheMainWindowAndReturnsZero();
  void startUpHonoursTheShowState_data();
  void startUpHonoursTheShowState();
  void startUpFailureIsShownThenReturnsZero_data();
  void startUpFailureIsShownThenReturnsZero();
  void whatTheLibrariesWroteWhileAStartSucceededIsShown();
};

void ApplicationTest::exceptionBoxHasTheStopIconAndTheTitle() {
  TApplication application;
  application.Initialize();
  application.SetTitle("Ludoria");
  BoxWatcher boxes;
  application.ShowException(EConvertError("'q' is not a valid integer value"));
  QCOMPARE(boxes.Seen().size(), 1);
  QCOMPARE(boxes.Seen()[0].text, QString("'q' is not a valid integer value."));
  QCOMPARE(boxes.Seen()[0].caption, QString("Ludoria"));
  QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
  QCOMPARE(boxes.Seen()[0].buttons, 1);
  QVERIFY(boxes.Seen()[0].ok_button);
}

void ApplicationTest::handlerExceptionIsShownAndTheLoopGoesOn() {
  TApplication application;
  application.Initialize();
  application.SetTitle("Ludoria");
  BoxWatcher boxes;
  QPushButton button("Fail");
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, &button, [&clicks] {
    // Counted before the throw, so clicks tells that the handler ran even though it never returns
    // normally.
    ++clicks;
    throw Exception("The handler failed");
  });
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));

  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);  // the loop still delivers input

  QCOMPARE(clicks, 2);
  QCOMPARE(boxes.Seen().size(), 2);
  QCOMPARE(boxes.Seen()[0].text, QString("The handler failed."));
  QCOMPARE(boxes.Seen()[0].caption, QString("Ludoria"));
  QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);

  bool later_event_ran = false;
  // This exception leaves a timer's callback instead of a click, and is not of the library's own
  // class. The second timer, due 1 ms later, shows that events are still delivered after it.
  QTimer::singleShot(0, &button, [] { throw std::runtime_error("not one of ours"); });
  QTimer::singleShot(1, &button, [&later_event_ran] { later_event_ran = true; });
  // Neither timer can fire until events are processed, which the QTRY macros do while they wait.
  // The two clicks made boxes 0 and 1, so this one is at index 2.
  QTRY_VERIFY(later_event_ran);
  QTRY_COMPARE(boxes.Seen().size(), 3);
  QCOMPARE(boxes.Seen()[2].text, QString("not one of ours."));
}

void ApplicationTest::startUpShowsTheMainWindowAndReturnsZero() {
  TApplication application;
  application.Initialize();
  QString caption, task_bar_text;
  bool shown = false;
  // StartUp blocks in the event loop, so the checks are queued beforehand and run once the loop
  // turns. They only fill locals, because a failing QCOMPARE in the lambda would return from the
  // lambda alone. Closing the form ends the loop and lets StartUp return.
  QTimer::singleShot(0, [&] {
    shown = Form1 && Form1->Visible() && application.MainForm() == Form1;
    caption = Form1 ? QString::fromStdString(Form1->Caption()) : QString();
    task_bar_text = Form1 ? qt::Window(Form1)->windowIconText() : QString();
    if (Form1) Form1->Close();
  });
  QCOMPARE(StartUp(), 0);
  QVERIFY(shown);
  QCOMPARE(caption, QString::fromStdString(Expected().caption));  // the window's, and the title below
  QCOMPARE(application.Title(), Expected().title);
  QCOMPARE(task_bar_text, QString::fromStdString(Expected().title));
  QCOMPARE(QApplication::applicationName(), QString::fromStdString(Expected().title));
  QCOMPARE(QApplication::applicationVersion(), QString(LUDORIA_VERSION));  // as CMake declares it
  QCOMPARE(QGuiApplication::desktopFileName(), QString("org.ludoria.Ludoria"));
  const QIcon icon = QApplication::windowIcon();
  // QIcon may return a pixmap smaller than asked for but does not enlarge one, so an exact match
  // at 64 means the icon really provides that size.
  for (const int size : {16, 32, 64}) {
    QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
  }
}

void ApplicationTest::startUpHonoursTheShowState_data() {
  QTest::addColumn<TShowState>("state");
  QTest::addColumn<Qt::WindowStates>("window_state");
  QTest::newRow("normal") << TShowState::Normal << Qt::WindowStates(Qt::WindowNoState);
  QTest::newRow("maximized") << TShowState::Maximized << Qt::WindowStates(Qt::WindowMaximized);
  QTest::newRow("minimized") << TShowState::MinimizedNoActivate
                             << Qt::WindowStates(Qt::WindowMinimized);
}

void ApplicationTest::startUpHonoursTheShowState() {
  QFETCH(TShowState, state);
  QFETCH(Qt::WindowStates, window_state);
  TApplication application;
  application.Initialize();
  // Has to be set before StartUp, which shows the main window in this state.
  application.StartupShowState = state;
  Qt::WindowStates seen_state;
  // The state is read while the window is still open, then the form is closed so that StartUp can
  // return.
  QTimer::singleShot(0, [&] {
    seen_state = qt::Window(Form1)->windowState();
    Form1->Close();
  });
  QCOMPARE(StartUp(), 0);
  QCOMPARE(seen_state, window_state);
}

// The window seeds while it is built, so a failing clock fails start-up.
std::uint32_t ClockThrowingOurs() { throw Exception("The calendar clock could not be read"); }
// Its what() text is "std::bad_alloc", and the box adds a full stop because 'c' sorts after '.'.
std::uint32_t ClockOutOfMemory() { throw std::bad_alloc(); }
std::uint32_t ClockThrowingStd() { throw std::runtime_error("clock device missing"); }
// An int has no message to show, so the box falls back to a fixed text.
std::uint32_t ClockThrowingOther() { throw 42; }

void ApplicationTest::startUpFailureIsShownThenReturnsZero_data() {
  // The clocks travel as void*, a type QTest columns already know, and are cast back to
  // CalendarClock before use. A function pointer survives that round trip on POSIX systems.
  QTest::addColumn<void*>("clock");
  QTest::addColumn<QString>("shown");
  QTest::newRow("ours") << reinterpret_cast<void*>(&ClockThrowingOurs)
                        << "The calendar clock could not be read.";
  QTest::newRow("out of memory") << reinterpret_cast<void*>(&ClockOutOfMemory)
                                 << "std::bad_alloc.";
  QTest::newRow("standard") << reinterpret_cast<void*>(&ClockThrowingStd)
                            << "clock device missing.";
  QTest::newRow("not an exception class") << reinterpret_cast<void*>(&ClockThrowingOther)
                                          << "Unknown exception.";
}

void ApplicationTest::startUpFailureIsShownThenReturnsZero() {
  QFETCH(void*, clock);
  QFETCH(QString, shown);
  TApplication application;
  application.Initialize();
  // Replaces the pinned clock that init set. It must be in place before StartUp, as the seed is
  // taken while the window is being built.
  RandomSource.SetClock(reinterpret_cast<CalendarClock>(clock));
  BoxWatcher boxes;
  // A failed start still returns 0, so the box is the only sign of the failure that this test can
  // look for.
  QCOMPARE(StartUp(), 0);
  QCOMPARE(boxes.Seen().size(), 1);
  QCOMPARE(boxes.Seen()[0].text, shown);
  // The test sets no title itself, so the box must already have one although the main window was
  // never finished.
  QCOMPARE(boxes.Seen()[0].caption, QString("Ludoria"));
  QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
  QVERIFY(application.MainForm() == nullptr);
}

// An environment variable set while it lives, then put back as it was.
class EnvironmentVariable {
 public:
  // The old value is copied into a string before setenv, which may invalidate the pointer getenv
  // returned. old_ stays without a value when the variable was not set, which differs from being
  // set to an empty text.
  EnvironmentVariable(const char* name, const QString& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, qPrintable(value), 1);
  }
  ~EnvironmentVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, perhaps after someone else had changed the
  // variable.
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The process's stderr, file descriptor 2 itself (where the libraries below
// Qt write), into a memory file while it lives.
class StderrCapture {
 public:
  // Flushing first sends text already buffered to the real stderr, not into the capture. The real
  // one is then duplicated into saved_ before dup2 points descriptor 2 at the memory file.
  StderrCapture() {
    std::fflush(stderr);
    captured_ = memfd_create("application-test-stderr", MFD_CLOEXEC);
    saved_ = dup(STDERR_FILENO);
    if (captured_ < 0 || saved_ < 0 || dup2(captured_, STDERR_FILENO) < 0) qFatal("stderr cannot be captured");
  }
  ~StderrCapture() { Release(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts stderr back; what was written to it meanwhile.
  std::string Release() {
    // saved_ is -1 once stderr has been put back, so a second call, such as the destructor's after
    // an explicit Release, only returns the text already read.
    if (saved_ < 0) return text_;
    // Text still buffered belongs to the capture, so it is flushed before descriptor 2 is switched
    // back.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    char buffer[4096];
    // The writes left the file's own offset at its end, where a plain read would find nothing.
    // pread takes its position from at, starting at 0 and moving on by what it got, until it
    // returns 0 at the end or fails.
    for (off_t at = 0;;) {
      const ssize_t got = pread(captured_, buffer, sizeof buffer, at);
      if (got <= 0) break;
      text_.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
    close(captured_);
    return text_;
  }

 private:
  int captured_ = -1;
  int saved_ = -1;
  std::string text_;
};

// A Wayland display that cannot be reached, then a platform that opens:
// Qt's Wayland plugin (which the package recommends) fails, libwayland writes
// its own line straight to stderr (here of a socket path too long, so that
// the runtime folder can be the test's own), and the start goes on. That line
// is held while the toolkit starts; once it is up, it must still reach stderr.
void ApplicationTest::whatTheLibrariesWroteWhileAStartSucceededIsShown() {
  const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
  QVERIFY2(QFileInfo::exists(plugin), qPrintable(plugin + ", Qt's Wayland plugin, which the test packages install"));
  QTemporaryDir runtime;
  QVERIFY(runtime.isValid());
  // These must be set before Initialize, when Qt picks its platform. Being locals, they are put
  // back in reverse order when the test ends, also when a check fails and returns early.
  const EnvironmentVariable runtime_dir("XDG_RUNTIME_DIR", runtime.path());
  // A Unix socket path on Linux has room for 108 bytes, terminator included, so 120 characters are
  // too many however short the runtime folder's path is.
  const EnvironmentVariable wayland("WAYLAND_DISPLAY", QString(120, QLatin1Char('w')));
  // Qt tries the platforms in the order listed, so offscreen is used only after wayland has
  // failed.
  const EnvironmentVariable platforms("QT_QPA_PLATFORM", "wayland;offscreen");
  StderrCapture captured;
  QString platform;
  {
    TApplication application;
    application.Initialize();
    // Read while the application is alive. It is destroyed at the end of this block, before
    // Release, so anything written while it shuts down is captured too.
    platform = QGuiApplication::platformName();
  }
  const std::string written = captured.Release();
  QCOMPARE(platform, QString("offscreen"));  // the start succeeded, after Wayland failed
  QVERIFY2(written.find("plus null terminator exceeds") != std::string::npos, written.c_str());
  QVERIFY2(written.find("cannot open a window") == std::string::npos, written.c_str());
}

// No QApplication is made here, as QTEST_MAIN would do: each test brings up its own, and Qt allows
// only one at a time.
int main(int argc, char** argv) {
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
