#include "edit_limit.h"

#include "character_limit.h"

namespace ludoria::win32 {
namespace {

// Kept as a window property of the field, beside the procedure it replaces.
constexpr wchar_t kProperty[] = L"LudoriaEditLimit";

struct EditLimit {
  std::size_t max_chars;
  std::u16string previous;  // the text before the change being fitted
  WNDPROC native = nullptr;
};

// wchar_t is UTF-16 on Windows.
std::u16string_view Units(const std::wstring& text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring Text(HWND edit) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

EditLimit* LimitOf(HWND edit) { return static_cast<EditLimit*>(GetPropW(edit, kProperty)); }

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
  EditLimit* limit = LimitOf(edit);
  const WNDPROC native = limit->native;
  switch (message) {
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(limit->max_chars);
    case EM_SETLIMITTEXT:
      limit->max_chars = wparam;
      return CallWindowProcW(native, edit, message, wparam * 2, lparam);
    case WM_NCDESTROY:
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(native));
      RemovePropW(edit, kProperty);
      delete limit;
      break;
    default:
      break;
  }
  return CallWindowProcW(native, edit, message, wparam, lparam);
}

}  // namespace

void LimitCharacters(HWND edit, int max_chars) {
  auto* limit = new EditLimit{static_cast<std::size_t>(max_chars), std::u16string(Units(Text(edit)))};
  SetPropW(edit, kProperty, limit);
  limit->native = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
  SendMessageW(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(max_chars), 0);
}

void FitToLimit(HWND edit) {
  EditLimit* limit = LimitOf(edit);
  if (!limit) return;
  const std::wstring text = Text(edit);
  if (CharacterCount(Units(text)) <= limit->max_chars) {
    limit->previous = Units(text);
    return;
  }
  const TFittedEdit fitted = FitEdit(limit->previous, Units(text), limit->max_chars);
  const std::wstring wide(fitted.text.begin(), fitted.text.end());
  SetWindowTextW(edit, wide.c_str());  // within the limit: fitted again at once, and kept
  SendMessageW(edit, EM_SETSEL, fitted.caret, fitted.caret);
}

std::wstring FitToField(HWND edit, const std::wstring& text) {
  const EditLimit* limit = LimitOf(edit);
  if (!limit) return text;
  const std::u16string_view kept = FirstCharacters(Units(text), limit->max_chars);
  return std::wstring(kept.begin(), kept.end());
}

}  // namespace ludoria::win32
