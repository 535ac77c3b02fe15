// Edit fields whose typing limit counts characters, not UTF-16 units, so
// that a pasted emoji is never split (see character_limit.h). The native
// limit is set to twice the count, so that every character fits, and each
// change is fitted as the form hears of it (EN_UPDATE). The field answers
// EM_GETLIMITTEXT with its limit in characters.
#pragma once

#include "control_record.h"

namespace ludoria::win32 {

// Gives the edit field its limit of max_chars characters.
void LimitCharacters(HWND edit, int max_chars);

// After the field's text has changed: what went beyond the limit is cut.
void FitToLimit(HWND edit, EditLimit& limit);

// EM_GETLIMITTEXT and EM_SETLIMITTEXT, in characters.
LRESULT LimitMessage(HWND edit, EditLimit& limit, WNDPROC native, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace ludoria::win32
