#include "control_proc.h"

#include "accessibility.h"
#include "controls.h"
#include "edit_limit.h"

namespace ludoria::win32 {
namespace {

LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
  ControlRecord* record = FindRecord(control);
  const WNDPROC native = record->native;
  switch (message) {
    case WM_GETOBJECT:
      if (const LRESULT object = AccessibleObject(control, record->accessible, wparam, lparam)) return object;
      break;
    case EM_GETLIMITTEXT:
    case EM_SETLIMITTEXT:
      if (record->limit) return LimitMessage(control, *record->limit, native, message, wparam, lparam);
      break;
    case WM_DESTROY:
      ForgetAnnotations(control, record->accessible);
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(native));
      SetWindowLongPtrW(control, GWLP_USERDATA, 0);
      if (record->font) DeleteObject(record->font);  // no window uses it any more
      delete record;
      break;
    default:
      break;
  }
  return CallWindowProcW(native, control, message, wparam, lparam);
}

}  // namespace

// In the control's user data: read in the process, where a window property
// is a round trip to the window system (Wine's server) at every message.
ControlRecord& AttachRecord(HWND control) {
  if (ControlRecord* record = FindRecord(control)) return *record;
  auto* record = new ControlRecord;
  SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));  // before any message comes
  record->native = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
  return *record;
}

void Notify(HWND control, WORD code) {
  ControlRecord* record = FindRecord(control);
  if (!record) return;
  if (code == EN_UPDATE && record->limit) FitToLimit(control, *record->limit);
  if (code == BN_CLICKED && record->clicked) record->clicked->Clicked();
}

}  // namespace ludoria::win32
