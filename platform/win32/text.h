// Text between the class library's UTF-8 and Windows' UTF-16.
#pragma once

#include <string>

#include "windows_api.h"

namespace ludoria::win32 {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// The text of a window, as UTF-8.
std::string WindowText(HWND window);

}  // namespace ludoria::win32
