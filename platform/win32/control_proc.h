// The subclass procedure that lets each kind answer its own messages, and
// the notifications the form passes on: a button's click, an edit field's
// limit, every control's accessible object.
#pragma once

#include "control_record.h"

namespace ludoria::win32 {

// Gives a newly made control its record and procedure, before any other
// message comes; both live until the window is destroyed.
ControlRecord& AttachRecord(HWND control);

// A notification the form heard from its control (WM_COMMAND), handled as
// the control's kind handles it.
void Notify(HWND control, WORD code);

}  // namespace ludoria::win32
