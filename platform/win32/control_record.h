// One record per control window, holding all of that control's state: what
// its kind is natively, its design (to place it again at another density),
// its own font, its colours, its click, its limit and what screen readers are
// told of it. Made when the control is (control_proc.h), kept in the
// control's user data, which the standard controls leave to the program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "layout.h"
#include "windows_api.h"

namespace ludoria {
class TButtonControl;
}

namespace ludoria::win32 {

// What a kind is as a native control, and what only the kind knows: set by
// its Create function, read by placement and by a click.
struct NativeKind {
  const wchar_t* window_class = L"STATIC";
  DWORD style = 0;
  DWORD ex_style = 0;
  bool box_beside_caption = false;  // measured with its box for AutoSize (a check box)
  void (*toggle)(HWND control) = nullptr;  // what a click does to it before it notifies
};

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
  WNDPROC native = nullptr;  // the standard control's own procedure
  NativeKind kind{};
  TControlLayout design{};
  HFONT font = nullptr;  // its own, where the design gives it one; released with it
  bool filled = false;   // drawn in the edit fields' colours
  TButtonControl* clicked = nullptr;  // buttons and check boxes: what a click calls
  std::optional<EditLimit> limit;
  AccessibleText accessible;
};

// The record of one of the program's own control windows; null for any
// other window, whose user data is that window's business: ask only of the
// form's own children.
inline ControlRecord* FindRecord(HWND control) {
  return reinterpret_cast<ControlRecord*>(GetWindowLongPtrW(control, GWLP_USERDATA));
}

}  // namespace ludoria::win32
