// What clicking does the same on every back end.
#include "controls.h"

#include <exception>

#include "application.h"

namespace ludoria {
namespace {

// No handler's exception unwinds into the toolkit: the application-wide
// handler shows it, as it does for every other event.
void RunClickHandler(const TNotifyEvent& handler, TObject* sender) {
  if (!handler) return;
  try {
    handler(sender);
  } catch (...) {
    if (!Application) throw;
    Application->ShowUncaught(std::current_exception());
  }
}

}  // namespace

void TButtonControl::Clicked() { RunClickHandler(OnClick, this); }
void TMenuItem::Clicked() { RunClickHandler(OnClick, this); }

}  // namespace ludoria
