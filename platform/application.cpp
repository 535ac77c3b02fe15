// What the application object does the same on every back end.
#include "application.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "backend.h"
#include "form.h"
#include "running_toolkit.h"
#include "uncaught.h"

namespace ludoria {

// Keeps one process-wide application object and passes its work to the back end. Initialize has to
// come before any form is made, because RunningToolkit throws until a toolkit exists, and Run does
// nothing without both a toolkit and a main form. Exceptions escaping event handlers return
// through the callback given to StartToolkit and end in a message box.
TApplication* Application = nullptr;

TApplication::TApplication() {
  // Throwing here means the destructor never runs for the second object, so Application still
  // points at the first.
  if (Application) throw std::logic_error("only one application object may exist");
  Application = this;
}

TApplication::~TApplication() {
  forms_.clear();  // the windows go before the toolkit
  toolkit_.reset();
  Application = nullptr;
}

void TApplication::Initialize() {
  if (toolkit_) return;
  // The callback holds this, so the object must outlive the toolkit's events.
  toolkit_ = backend::StartToolkit([this](std::exception_ptr error) { ShowUncaught(error); });
  StartupShowState = backend::StartupShowState();
}

void TApplication::SetIdentity(const TApplicationIdentity& identity) { backend::SetIdentity(identity); }

void TApplication::Run() {
  if (!main_form_ || !toolkit_) return;
  backend::RunMainForm(*toolkit_, *main_form_, title_, StartupShowState);
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  // Taken before the move below, which leaves form null.
  if (!main_form_) main_form_ = form.get();
  forms_.push_back(std::move(form));
}

TModalResult TApplication::MessageBox(const std::string& text, const std::string& caption,
                                      TMessageBoxIcon icon) {
  if (MessageBoxHook) return MessageBoxHook(text, caption, icon);
  return backend::ShowMessageBox(main_form_, text, caption, icon);
}

void TApplication::ShowException(const std::exception& e) { ShowExceptionMessage(e.what()); }

void TApplication::ShowUncaught(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ShowExceptionMessage(e.what());
  } catch (...) {
    ShowExceptionMessage("Unknown exception");
  }
}

void TApplication::ShowExceptionMessage(const std::string& message) {
  const std::string text = ExceptionBoxText(message);
  // Tested before MessageBox, so without a toolkit even a set MessageBoxHook is not called.
  if (!toolkit_) {
    std::fputs((text + '\n').c_str(), stderr);  // not printf: the page's module would carry all of it
    return;
  }
  MessageBox(text, title_, TMessageBoxIcon::Stop);
}

std::string ExceptionBoxText(const std::string& message) {
  // Compared unsigned so that UTF-8 bytes above 127 also sort after the full stop: "abc" becomes
  // "abc.", while "Done!" stays, "!" being 33 against 46.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
  return message;
}

void Halt(int status) { std::exit(status); }

TToolkit& RunningToolkit() {
  if (!Application || !Application->toolkit_) {
    throw std::logic_error("a form is made within the application's toolkit: Application->Initialize() first");
  }
  return *Application->toolkit_;
}

void ShowUncaughtOrRethrow(std::exception_ptr error) {
  // rethrow_exception does not return, so the null pointer is not reached below.
  if (!Application) std::rethrow_exception(error);
  Application->ShowUncaught(error);
}

}  // namespace ludoria
