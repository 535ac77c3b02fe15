// One record per control window, reached from its HWND, and one subclass
// procedure that lets each kind answer its own messages, as the form passes
// on each control's notifications: a button's click, an edit field's limit,
// every control's accessible object.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "windows_api.h"

namespace ludoria {
class TButtonControl;
}

namespace ludoria::win32 {

// What screen readers are told of a control beyond the standard object.
struct AccessibleText {
  std::optional<std::wstring> name;
  std::optional<std::wstring> description;
  bool live = false;  // a live region: its every caption set is announced
  bool annotated = false;  // the live setting given to the system, on a reader's first request
};

// An edit field's limit in characters (see edit_limit.h).
struct EditLimit {
  std::size_t max_chars = 0;
  std::u16string previous;  // the text before the change being fitted
};

struct ControlRecord {
  WNDPROC native = nullptr;
  TButtonControl* clicked = nullptr;  // buttons and check boxes: what a click calls
  std::optional<EditLimit> limit;
  AccessibleText accessible;
};

// The control's record, made and its window subclassed on first use; it
// lives until the window is destroyed. It is kept in the control's user data,
// so control must be one of the program's own control windows: another
// window's user data is that window's business.
ControlRecord& RecordOf(HWND control);
ControlRecord* FindRecord(HWND control);

// A notification the form heard from the control (WM_COMMAND), handled as
// the control's kind handles it.
void Notify(HWND control, WORD code);

}  // namespace ludoria::win32
