/*
 * Converts between the program's UTF-8 strings and the UTF-16 that Windows calls take; a window's
 * text is read as UTF-16 and returned as UTF-8.
 */
#include "text.h"

namespace ludoria::win32 {

std::wstring Wide(const std::string& utf8) {
  // MultiByteToWideChar fails on a length of zero, so empty text returns first.
  if (utf8.empty()) return {};
  // Measures only; given an explicit length, it counts no terminator: "é", two bytes, gives 1.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

std::string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // The copied count drops the terminator's place and any overestimate of the length: "OK" gets
  // three units, then shrinks to two.
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

}  // namespace ludoria::win32
