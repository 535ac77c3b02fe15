// The application object: one per process, it owns the toolkit, the forms and
// the event loop, and shows message and exception boxes.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "values.h"

namespace ludoria {

class TForm;

// Answers a message box in place of the user: gets the text, caption and
// icon, returns the button pressed. For tests.
using TMessageBoxHook =
    TCallback<TModalResult(const std::string& text, const std::string& caption, TMessageBoxIcon icon)>;

class TApplication {
 public:
  // Becomes the process's Application. Only one may exist at a time.
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts the toolkit without showing it any arguments; a second call does
  // nothing. When no window can be opened, prints one line on stderr naming
  // the cause and ends the process with status 1.
  void Initialize();

  // Tells the toolkit who the program is. Needs Initialize.
  void SetIdentity(const TApplicationIdentity& identity);

  // Shown on the task bar and as the caption of exception boxes.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

  // Constructs a form owned by the application and stores it in reference
  // before anything else can see it; the first form becomes the main form.
  // Whatever the constructor throws propagates, and no form is kept.
  template <class TFormClass>
  void CreateForm(TFormClass*& reference) {
    std::unique_ptr<TForm> form = std::make_unique<TFormClass>();
    reference = static_cast<TFormClass*>(form.get());
    Adopt(std::move(form));
  }
  TForm* MainForm() const { return main_form_; }

  // The show state the process was started with: the operating system's
  // where it gives one, otherwise normal. Tests may set it before Run.
  TShowState StartupShowState = TShowState::Normal;

  // Shows the main form honouring StartupShowState, with the title as its
  // task-bar text, then runs the event loop until the main form is closed.
  // Without a main form returns at once.
  void Run();

  // A modal box owned by the active window (else the main form) that blocks
  // the application's other windows until dismissed; the window active
  // before is active again afterwards. It has an OK button only, which it
  // returns.
  TModalResult MessageBox(const std::string& text, const std::string& caption,
                          TMessageBoxIcon icon = TMessageBoxIcon::None);

  // When set, message boxes go to the hook instead of the screen.
  TMessageBoxHook MessageBoxHook;

  // The exception box: the message (see ExceptionBoxText) with the stop icon,
  // an OK button and the title as caption. With no toolkit, writes to stderr.
  void ShowException(const std::exception& e);

  // What the application-wide handler shows for an escaped exception: the
  // message of a std::exception, else "Unknown exception", in the exception box.
  void ShowUncaught(std::exception_ptr error);

  // The back end's state; opaque here. Forms are made within it
  // (running_toolkit.h).
  using Toolkit = TToolkit;

 private:
  friend TToolkit& RunningToolkit();
  void Adopt(std::unique_ptr<TForm> form);
  void ShowExceptionMessage(const std::string& message);

  std::string title_;
  std::shared_ptr<Toolkit> toolkit_;  // made, and released, by the back end
  std::vector<std::unique_ptr<TForm>> forms_;  // destroyed before the toolkit
  TForm* main_form_ = nullptr;
};

// The process's application object, while one exists.
extern TApplication* Application;

// The message as the exception box words it: a full stop is appended when the
// message is not empty and its last character sorts after ".".
std::string ExceptionBoxText(const std::string& message);

// Ends the process at once with status, skipping every window's close
// sequence; the ordinary exit clean-up still runs.
[[noreturn]] void Halt(int status);

}  // namespace ludoria
