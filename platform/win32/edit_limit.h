// Edit fields whose typing limit counts characters, not UTF-16 units, so
// that a pasted emoji is never split (see character_limit.h). The native
// limit is set to twice the count, so that every character fits, and each
// change is fitted as the form hears of it (EN_UPDATE). The field answers
// EM_GETLIMITTEXT with its limit in characters.
#pragma once

#include <string>

#include "handle.h"

namespace ludoria::win32 {

void LimitCharacters(HWND edit, int max_chars);

// After the field's text has changed: what went beyond the limit is cut.
void FitToLimit(HWND edit);

// text cut to the field's limit, in whole characters.
std::wstring FitToField(HWND edit, const std::wstring& text);

}  // namespace ludoria::win32
