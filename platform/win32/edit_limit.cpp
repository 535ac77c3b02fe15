/*
 * Holds an edit field to a number of characters where the native control counts UTF-16 units. The
 * control gets a looser limit of its own, and FitToLimit, run at each EN_UPDATE, cuts the text to
 * the exact one.
 */
#include "edit_limit.h"

#include <string>

#include "character_limit.h"

namespace ludoria::win32 {
namespace {

// wchar_t is UTF-16 on Windows.
std::u16string_view Units(const std::wstring& text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring Text(HWND edit) {
  // One more for the terminating null, which the resize to the copied count drops again: "abc"
  // needs 4, keeps 3.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

void LimitCharacters(HWND edit, int max_chars) {
  ControlRecord* record = FindRecord(edit);
  if (!record) return;
  // Set before the message is sent: ControlProc passes it to LimitMessage only when the record has
  // a limit.
  record->limit = EditLimit{static_cast<std::size_t>(max_chars), std::u16string(Units(Text(edit)))};
  SendMessageW(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(max_chars), 0);
}

LRESULT LimitMessage(HWND edit, EditLimit& limit, WNDPROC native, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == EM_GETLIMITTEXT) return static_cast<LRESULT>(limit.max_chars);
  limit.max_chars = wparam;
  // A character can take two units, so a limit of 10 allows 20 natively.
  return CallWindowProcW(native, edit, message, wparam * 2, lparam);
}

void FitToLimit(HWND edit, EditLimit& limit) {
  const std::wstring text = Text(edit);
  if (CharacterCount(Units(text)) <= limit.max_chars) {
    limit.previous = Units(text);
    return;
  }
  const TFittedEdit fitted = FitEdit(limit.previous, Units(text), limit.max_chars);
  const std::wstring wide(fitted.text.begin(), fitted.text.end());
  SetWindowTextW(edit, wide.c_str());  // within the limit: fitted again at once, and kept
  // Setting the text resets the caret, so it is placed afterwards.
  SendMessageW(edit, EM_SETSEL, fitted.caret, fitted.caret);
}

}  // namespace ludoria::win32
