// The controls, the same on every back end: each member over backend.h, and
// the one barrier that keeps a click handler's exception out of the toolkit.
#include "controls.h"

#include <exception>

#include "backend.h"
#include "character_limit.h"
#include "uncaught.h"

namespace ludoria {
namespace {

// No handler's exception unwinds into the toolkit: the application-wide
// handler shows it, as it does for every other event.
void RunClickHandler(const TNotifyEvent& handler, TObject* sender) {
  if (!handler) return;
  try {
    handler(sender);
  } catch (...) {
    ShowUncaughtOrRethrow(std::current_exception());
  }
}

}  // namespace

bool TControl::Visible() const { return backend::ControlVisible(*this); }
void TControl::SetVisible(bool visible) { backend::SetControlVisible(*this, visible); }
TRect TControl::BoundsRect() const { return backend::ControlBounds(*this); }

std::string TLabel::Caption() const { return backend::ControlText(*this); }
void TLabel::SetCaption(const std::string& caption) {
  backend::SetControlText(*this, caption);
  if (announced_) backend::Announce(*this);
}

std::string TEdit::Text() const { return backend::ControlText(*this); }
void TEdit::SetText(const std::string& text) {
  backend::SetControlText(*this, max_length_ > 0 ? std::string(FirstCharacters(text, max_length_)) : text);
}

std::string TButtonControl::Caption() const { return backend::ControlText(*this); }
void TButtonControl::Click() { backend::ClickButton(*this); }
void TButtonControl::Clicked() { RunClickHandler(OnClick, this); }
bool TCheckBox::Checked() const { return backend::Checked(*this); }

void TMenuItem::Click() { backend::ClickMenuItem(*this); }
void TMenuItem::Clicked() { RunClickHandler(OnClick, this); }

}  // namespace ludoria
