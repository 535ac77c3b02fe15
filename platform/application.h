// The application object: one per process, it owns the toolkit, the forms and
// the event loop, and shows message and exception boxes.
#pragma once

#include <exception>
#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

class QApplication;

namespace ludoria {

// How the main window first appears.
enum class TShowState { Normal, Maximized, MinimizedNoActivate };

// Message-box flags and answers, with the Windows values.
inline constexpr int MB_OK = 0x00;
inline constexpr int MB_ICONSTOP = 0x10;
inline constexpr int IDOK = 1;

class TApplication {
 public:
  // Becomes the process's Application. Only one may exist at a time.
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts the toolkit without showing it any arguments; a second call does
  // nothing. With no display to open, prints one line on stderr and ends the
  // process with status 1.
  void Initialize();

  // Shown on the task bar and as the caption of exception boxes.
  QString Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }

  // Constructs a form owned by the application and stores it in reference
  // before anything else can see it; the first form becomes the main form.
  // Whatever the constructor throws propagates, and no form is kept.
  template <class TFormClass>
  void CreateForm(TFormClass*& reference) {
    auto form = std::make_unique<TFormClass>();
    reference = form.get();
    Adopt(std::move(form));
  }
  QWidget* MainForm() const { return main_form_; }

  // The show state the process was started with: the operating system's
  // where it gives one, otherwise normal. Tests may set it before Run.
  TShowState StartupShowState = TShowState::Normal;

  // Shows the main form honouring StartupShowState, with the title as its
  // task-bar text, then runs the event loop until the main form is closed.
  // Without a main form returns at once.
  void Run();

  // A modal box owned by the active window (else the main form) that blocks
  // the application's other windows until dismissed. flags: MB_OK, optionally
  // with MB_ICONSTOP. Returns IDOK.
  int MessageBox(const QString& text, const QString& caption, int flags = MB_OK);

  // The exception box: the message (see ExceptionBoxText) with the stop icon,
  // an OK button and the title as caption. With no toolkit, writes to stderr.
  void ShowException(const std::exception& e);

  // What the application-wide handler shows for an escaped exception: the
  // message of a std::exception, else "Unknown exception", in the exception box.
  void ShowUncaught(std::exception_ptr error);

 private:
  void Adopt(std::unique_ptr<QWidget> form);
  void ShowExceptionMessage(const QString& message);

  QString title_;
  std::unique_ptr<QApplication> toolkit_;
  std::vector<std::unique_ptr<QWidget>> forms_;  // destroyed before the toolkit
  QWidget* main_form_ = nullptr;
};

// The process's application object, while one exists.
extern TApplication* Application;

// The message as the exception box words it: a full stop is appended when the
// message is not empty and its last character sorts after ".".
QString ExceptionBoxText(const QString& message);

// Ends the process at once with status, skipping every window's close
// sequence; the ordinary exit clean-up still runs.
[[noreturn]] void Halt(int status);

}  // namespace ludoria
