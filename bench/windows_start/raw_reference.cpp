// The yardstick for Ludoria's start-up on Windows: the same window written
// straight on the Win32 API, with nothing of the class library. The same
// controls, fonts, menu, accelerator and manifest (linked in by CMake), so
// that what Ludoria costs beyond it is the class library's own.
// bench/performance.py --windows times both to a viewable window under Wine.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>

namespace {

// A negative height sets the character height without internal leading: at 96 dpi, -11 is about 8
// points and -24 is 18.
HFONT Font(int height) {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

HWND Control(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, int x, int y, int width,
             int height, int id, HFONT font, DWORD ex_style = 0) {
  // For a child window the menu argument carries the control's id, by which SendDlgItemMessageW
  // finds it later. WS_VISIBLE is left to the caller.
  HWND control = CreateWindowExW(ex_style, window_class, text, WS_CHILD | style, x, y, width, height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  // Without this the control would draw in the system font. FALSE asks for no redraw, as the
  // parent is not shown yet.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// Handles only the window's end: the quit message posted here makes GetMessageW return 0 and so
// ends the loop. Menu and button commands fall through to the default procedure and do nothing.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A system colour given as a class brush must be its index plus one, so that index 0 is not
  // taken for no brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"RawReference";
  RegisterClassExW(&window_class);

  HMENU bar = CreateMenu(), file = CreatePopupMenu(), options = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 100, L"E&xit");
  AppendMenuW(options, MF_STRING, 101, L"&Roll");
  // The text after the tab is only a label; the accelerator table below makes Ctrl+R work, sending
  // the same id, 102.
  AppendMenuW(options, MF_STRING, 102, L"Re&Seed\tCtrl+R");
  AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), L"&File");
  AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(options), L"&Options");
  ACCEL reseed{FVIRTKEY | FCONTROL, 'R', 102};
  HACCEL accelerators = CreateAcceleratorTableW(&reseed, 1);

  // The size is the outer one, frame and menu bar included. The window takes over the menu bar and
  // destroys it with itself.
  HWND window = CreateWindowExW(0, window_class.lpszClassName, L"Ludoria v 1.0", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                236, 119, 242, 336, nullptr, bar, instance, nullptr);
  const HFONT font = Font(-11), large = Font(-24);
  // The order of creation is also the order in which Tab moves through the controls.
  Control(window, L"STATIC", L"Number of Sides:", WS_VISIBLE | SS_NOPREFIX, 12, 22, 81, 13, 200, font);
  Control(window, L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 176, 21, 41, 21, 201, font, WS_EX_CLIENTEDGE);
  Control(window, L"STATIC", L"Number of Dice:", WS_VISIBLE | SS_NOPREFIX, 12, 78, 77, 13, 202, font);
  Control(window, L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 176, 69, 41, 21, 203, font, WS_EX_CLIENTEDGE);
  // Created without WS_VISIBLE, so it stays hidden and Tab passes over it.
  Control(window, L"EDIT", L"0", WS_TABSTOP | ES_AUTOHSCROLL, 176, 125, 41, 21, 204, font, WS_EX_CLIENTEDGE);
  Control(window, L"BUTTON", L"Hit Dice Bonus", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 126, 97, 17, 205, font);
  Control(window, L"BUTTON", L"Roll", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 89, 250, 75, 25, 206, font);
  Control(window, L"STATIC", L"", WS_VISIBLE | SS_NOPREFIX | SS_RIGHT, 84, 211, 85, 22, 207, font);
  Control(window, L"STATIC", L"Total", WS_VISIBLE | SS_NOPREFIX, 99, 171, 55, 29, 208, large);
  // The ids of the three edit boxes; each takes at most three typed characters.
  for (int id : {201, 203, 204}) SendDlgItemMessageW(window, id, EM_SETLIMITTEXT, 3, 0);

  ShowWindow(window, show);
  // Paints at once instead of waiting for the message queue to run empty.
  UpdateWindow(window);
  MSG message;
  // Comparing with 0 ends the loop on the quit message (0) and on an error (-1) alike.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Accelerators go first, so that Ctrl+R becomes a command before the dialog keys are looked
    // at. A message that either call handled is already dealt with and must not be dispatched
    // again.
    if (TranslateAcceleratorW(window, accelerators, &message) || IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
