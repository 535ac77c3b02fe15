// Reads, from a separate process, what Ludoria's window shows under Windows
// (or Wine), and starts it with a given show state. Prints one JSON object.
//   window_probe read                      the main window and its controls
//   window_probe count                     how many main windows there are
//   window_probe box CAPTION [now]         a message box: its texts, buttons, owner
//                                          and whom it disables; with now, no wait
//   window_probe clipboard TEXT            puts TEXT on the clipboard
//   window_probe close                     posts WM_CLOSE, as the close box does
//   window_probe minimize                  the main window's minimize box, then the
//                                          state of it and of the task-bar window
//   window_probe minimize-task-bar-window  "Minimize" on the task-bar button, then the same
//   window_probe restore                   the task-bar button pressed, then the same
//   window_probe close-task-bar-window     "Close window" on the task-bar button, and a
//                                          plain WM_CLOSE: sent, so handled by the time it returns
//   window_probe names                     each control's name and description, as a
//                                          screen reader reads them through oleacc
//   window_probe listen SECONDS            one line for each live-region event from the
//                                          program, read as a screen reader reads it,
//                                          after a first line once listening
//   window_probe start EXE normal|maximized|minnoactive
//                                          starts EXE so, reports the state of the
//                                          window and of its task-bar window, closes it
//                                          and reports its exit status
// Every wait has a deadline; a miss exits with status 2.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <oleacc.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "window_caption.h"  // kCaption, from the expected layout

namespace {

[[noreturn]] void Fail(const char* what) {
  std::printf("{\"error\": \"%s\"}\n", what);
  std::exit(2);
}

constexpr DWORD kDeadlineMs = 20000;

std::string Json(const std::wstring& text) {
  std::string out = "\"";
  for (wchar_t c : text) {
    if (c == L'"' || c == L'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7E) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Asks the window itself, with a deadline: GetWindowText would read only the
// caption that Windows keeps for another process's window, not a field's text.
LRESULT Ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result)) {
    Fail("the window did not answer");
  }
  return static_cast<LRESULT>(result);
}

std::wstring Text(HWND window) {
  wchar_t buffer[512] = {};
  Ask(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[64] = {};
  GetClassNameW(window, buffer, 64);
  return buffer;
}

HWND AwaitWindow(const wchar_t* window_class, const wchar_t* caption, DWORD process = 0,
                 DWORD deadline_ms = kDeadlineMs) {
  const DWORD start = GetTickCount();
  for (bool first = true; first || GetTickCount() - start < deadline_ms; first = false) {
    for (HWND window = FindWindowExW(nullptr, nullptr, window_class, caption); window;
         window = FindWindowExW(nullptr, window, window_class, caption)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (!process || owner == process) return window;
    }
    Sleep(20);
  }
  return nullptr;
}

std::string Rect(HWND window, HWND relative_to) {
  RECT at;
  GetWindowRect(window, &at);
  if (relative_to) MapWindowPoints(HWND_DESKTOP, relative_to, reinterpret_cast<POINT*>(&at), 2);
  char out[96];
  std::snprintf(out, sizeof out, "[%ld, %ld, %ld, %ld]", at.left, at.top, at.right - at.left,
                at.bottom - at.top);
  return out;
}

int Read() {
  HWND window = AwaitWindow(nullptr, kCaption);
  if (!window) Fail("no main window");
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
  RECT client;
  GetClientRect(window, &client);
  const HWND owner = GetWindow(window, GW_OWNER);
  std::printf("{\"owner\": %s, \"owner_visible\": %s, \"owner_owned\": %s, \"appwindow\": %s, ",
              owner ? Json(Text(owner)).c_str() : "null", owner && IsWindowVisible(owner) ? "true" : "false",
              owner && GetWindow(owner, GW_OWNER) ? "true" : "false",
              (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW) ? "true" : "false");
  std::printf("\"caption\": %s, \"visible\": %s, \"bounds\": %s, \"client\": [%ld, %ld], "
              "\"zoomed\": %s, \"iconic\": %s, \"focus\": %d, \"active\": %s, \"controls\": [",
              Json(Text(window)).c_str(), IsWindowVisible(window) ? "true" : "false",
              Rect(window, nullptr).c_str(), client.right, client.bottom,
              IsZoomed(window) ? "true" : "false", IsIconic(window) ? "true" : "false",
              gui.hwndFocus ? GetDlgCtrlID(gui.hwndFocus) : 0,
              gui.hwndActive == window ? "true" : "false");
  bool first = true;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    std::printf("%s{\"id\": %d, \"class\": %s, \"text\": %s, \"visible\": %s, \"bounds\": %s, "
                "\"screen\": %s, \"limit\": %ld, \"checked\": %s}",
                first ? "" : ", ", GetDlgCtrlID(child), Json(ClassOf(child)).c_str(),
                Json(Text(child)).c_str(), (style & WS_VISIBLE) ? "true" : "false",
                Rect(child, window).c_str(), Rect(child, nullptr).c_str(),
                static_cast<long>(Ask(child, EM_GETLIMITTEXT)),
                Ask(child, BM_GETCHECK) == BST_CHECKED ? "true" : "false");
    first = false;
  }
  std::printf("]}\n");
  return 0;
}

int Box(const wchar_t* caption, bool wait) {
  HWND box = AwaitWindow(L"#32770", caption, 0, wait ? kDeadlineMs : 0);
  if (!box) Fail("no message box");
  std::printf("{\"caption\": %s, \"texts\": [", Json(Text(box)).c_str());
  std::vector<std::wstring> buttons;
  bool first = true, icon = false;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring kind = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (_wcsicmp(kind.c_str(), L"Button") == 0) {
      if (style & WS_VISIBLE) buttons.push_back(Text(child));
    } else if (_wcsicmp(kind.c_str(), L"Static") == 0) {
      if ((style & SS_TYPEMASK) == SS_ICON) {  // shown, and holding an icon
        icon = icon || ((style & WS_VISIBLE) && Ask(child, STM_GETICON) != 0);
      } else if (!Text(child).empty()) {
        std::printf("%s%s", first ? "" : ", ", Json(Text(child)).c_str());
        first = false;
      }
    }
  }
  std::printf("], \"buttons\": [");
  for (std::size_t i = 0; i < buttons.size(); ++i) std::printf("%s%s", i ? ", " : "", Json(buttons[i]).c_str());
  // Each window is reported as absent (null) rather than read as disabled.
  const HWND owner = GetWindow(box, GW_OWNER);
  DWORD box_process = 0, owner_process = 0;
  GetWindowThreadProcessId(box, &box_process);
  if (owner) GetWindowThreadProcessId(owner, &owner_process);
  const HWND main = AwaitWindow(nullptr, kCaption, box_process, 0);
  const HWND task_bar = main ? GetWindow(main, GW_OWNER) : nullptr;
  const auto enabled = [](HWND window) { return !window ? "null" : IsWindowEnabled(window) ? "true" : "false"; };
  std::printf("], \"icon\": %s, \"owner\": %s, \"owner_in_program\": %s, \"main_enabled\": %s, "
              "\"task_bar_window_enabled\": %s}\n",
              icon ? "true" : "false", owner ? Json(Text(owner)).c_str() : "null",
              owner && owner_process == box_process ? "true" : "false", enabled(main), enabled(task_bar));
  return 0;
}

// How many main windows exist: the tests start each program alone.
int Count() {
  int count = 0;
  for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, kCaption); window;
       window = FindWindowExW(nullptr, window, nullptr, kCaption)) {
    ++count;
  }
  std::printf("{\"count\": %d}\n", count);
  return 0;
}

// As Unicode text, read from the wide command line: emoji included.
int Clipboard() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count < 3) Fail("no text for the clipboard");
  const std::wstring text = arguments[2];
  LocalFree(arguments);
  const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), text.c_str(), size);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) Fail("the clipboard is busy");
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  std::printf("{\"clipboard\": true}\n");
  return 0;
}

int Close() {
  HWND window = AwaitWindow(nullptr, kCaption);
  if (!window) Fail("no main window");
  PostMessageW(window, WM_CLOSE, 0, 0);
  std::printf("{\"closed\": true}\n");
  return 0;
}

// Sends a window command as the system's buttons do, waits until until()
// holds, and reports both windows.
template <class Until>
int Command(bool to_task_bar_window, WPARAM command, Until until) {
  HWND main = AwaitWindow(nullptr, kCaption);
  if (!main) Fail("no main window");
  const HWND task_bar = GetWindow(main, GW_OWNER);
  if (!task_bar) Fail("the main window has no task-bar window");
  PostMessageW(to_task_bar_window ? task_bar : main, WM_SYSCOMMAND, command, 0);
  const DWORD start = GetTickCount();
  while (!until(main, task_bar)) {
    if (GetTickCount() - start > kDeadlineMs) Fail("the windows did not reach the state");
    Sleep(20);
  }
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &gui);
  std::printf("{\"main_visible\": %s, \"main_iconic\": %s, \"task_bar_iconic\": %s, "
              "\"main_active\": %s, \"main_foreground\": %s}\n",
              IsWindowVisible(main) ? "true" : "false", IsIconic(main) ? "true" : "false",
              IsIconic(task_bar) ? "true" : "false", gui.hwndActive == main ? "true" : "false",
              GetForegroundWindow() == main ? "true" : "false");
  return 0;
}

std::wstring Take(BSTR text) {
  std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return taken;
}

// What oleacc, as a screen reader uses it, says of the object: name and
// description, each null when there is none.
std::string Described(IAccessible* accessible, long child) {
  VARIANT which;
  VariantInit(&which);
  which.vt = VT_I4;
  which.lVal = child;
  BSTR name = nullptr, description = nullptr;
  const bool has_name = accessible->get_accName(which, &name) == S_OK && name;
  const bool has_description = accessible->get_accDescription(which, &description) == S_OK && description;
  const std::wstring name_text = Take(name), description_text = Take(description);
  return std::string("\"name\": ") + (has_name ? Json(name_text) : "null") +
         ", \"description\": " + (has_description ? Json(description_text) : "null");
}

int Names() {
  HWND window = AwaitWindow(nullptr, kCaption);
  if (!window) Fail("no main window");
  std::printf("{\"controls\": [");
  bool first = true;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible)))) {
      Fail("no accessible object");
    }
    std::printf("%s{\"id\": %d, %s}", first ? "" : ", ", GetDlgCtrlID(child),
                Described(accessible, CHILDID_SELF).c_str());
    accessible->Release();
    first = false;
  }
  std::printf("]}\n");
  return 0;
}

void CALLBACK OnLiveRegion(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  IAccessible* accessible = nullptr;
  VARIANT which;
  VariantInit(&which);
  std::string described = "\"name\": null, \"description\": null";
  if (SUCCEEDED(AccessibleObjectFromEvent(window, object, child, &accessible, &which)) && accessible) {
    described = Described(accessible, which.lVal);
    accessible->Release();
  }
  std::printf("{\"event\": %lu, \"id\": %d, %s}\n", event, GetDlgCtrlID(window), described.c_str());
  std::fflush(stdout);
}

int Listen(DWORD seconds) {
  HWND window = AwaitWindow(nullptr, kCaption);
  if (!window) Fail("no main window");
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Out of context, as a screen reader listens; not WINEVENT_SKIPOWNPROCESS,
  // which Wine does not deliver across processes.
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED,
                                             nullptr, OnLiveRegion, process, 0, WINEVENT_OUTOFCONTEXT);
  if (!hook) Fail("no event hook");
  std::printf("{\"listening\": true}\n");
  std::fflush(stdout);
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < seconds * 1000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  UnhookWinEvent(hook);
  return 0;
}

int Start(const char* exe, const char* state) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = std::strcmp(state, "maximized") == 0     ? SW_SHOWMAXIMIZED
                        : std::strcmp(state, "minnoactive") == 0 ? SW_SHOWMINNOACTIVE
                                                                 : SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  std::string command = std::string("\"") + exe + "\"";
  if (!CreateProcessA(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    Fail("CreateProcess failed");
  }
  HWND window = nullptr;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kDeadlineMs) {  // found, and shown
    window = AwaitWindow(nullptr, kCaption, process.dwProcessId);
    if (window && IsWindowVisible(window)) break;
    Sleep(20);
  }
  if (!window || !IsWindowVisible(window)) Fail("the window did not show");
  const HWND task_bar = GetWindow(window, GW_OWNER);
  std::printf("{\"zoomed\": %s, \"iconic\": %s, \"task_bar_iconic\": %s, ", IsZoomed(window) ? "true" : "false",
              IsIconic(window) ? "true" : "false", task_bar && IsIconic(task_bar) ? "true" : "false");
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, kDeadlineMs) != WAIT_OBJECT_0) Fail("the program did not exit");
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  std::printf("\"exit\": %lu}\n", status);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "read") return Read();
  if (command == "count") return Count();
  if (command == "box" && argc > 2) {
    std::wstring caption(argv[2], argv[2] + std::strlen(argv[2]));
    return Box(caption.c_str(), !(argc > 3 && std::strcmp(argv[3], "now") == 0));
  }
  if (command == "clipboard" && argc > 2) return Clipboard();
  if (command == "close") return Close();
  if (command == "names" || command == "listen") {
    CoInitialize(nullptr);
    const int status = command == "names" ? Names() : Listen(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 60);
    CoUninitialize();
    return status;
  }
  if (command == "close-task-bar-window") {
    HWND main = AwaitWindow(nullptr, kCaption);
    const HWND task_bar = main ? GetWindow(main, GW_OWNER) : nullptr;
    if (!task_bar) Fail("no task-bar window");
    Ask(task_bar, WM_SYSCOMMAND, SC_CLOSE);
    Ask(task_bar, WM_CLOSE);
    std::printf("{\"sent\": true}\n");
    return 0;
  }
  if (command == "minimize" || command == "minimize-task-bar-window") {
    return Command(command != "minimize", SC_MINIMIZE, [](HWND main, HWND task_bar) {
      // Both minimized, whichever was asked: hidden beneath a minimized owner is not enough.
      return IsIconic(task_bar) && IsIconic(main) && GetForegroundWindow() != main;
    });
  }
  if (command == "restore") {
    return Command(true, SC_RESTORE, [](HWND main, HWND task_bar) {
      return !IsIconic(task_bar) && IsWindowVisible(main) && !IsIconic(main);
    });
  }
  if (command == "start" && argc > 3) return Start(argv[2], argv[3]);
  std::fprintf(stderr, "usage: window_probe read|box CAPTION|clipboard TEXT|close|start EXE STATE\n");
  return 64;
}
