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

// The first max_chars characters of UTF-8 text, a character being a code
// point, as a field counts them (a UTF-16 pair is one code point).
std::string FirstUtf8Characters(const std::string& text, int max_chars) {
  std::size_t at = 0;
  for (int taken = 0; at < text.size() && taken < max_chars; ++taken) {
    do ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  }
  return text.substr(0, at);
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
  backend::SetControlText(*this, max_length_ > 0 ? FirstUtf8Characters(text, max_length_) : text);
}

std::string TButtonControl::Caption() const { return backend::ControlText(*this); }
void TButtonControl::Click() { backend::ClickButton(*this); }
void TButtonControl::Clicked() { RunClickHandler(OnClick, this); }
bool TCheckBox::Checked() const { return backend::Checked(*this); }

void TMenuItem::Click() { backend::ClickMenuItem(*this); }
void TMenuItem::Clicked() { RunClickHandler(OnClick, this); }

}  // namespace ludoria
