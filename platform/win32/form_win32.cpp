// Forms on Win32: the window and its controls built from the layout.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "application.h"
#include "application_window.h"
#include "form.h"
#include "form_window.h"

namespace ludoria {
namespace {

using win32::FormState;
using win32::Wide;

constexpr UINT kFirstCommand = 100;  // clear of IDOK and IDCANCEL, which Enter and Escape send

HFONT CreateNativeFont(const TFont& font, FormState& state) {
  HFONT handle = CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, Wide(font.Name).c_str());
  state.fonts.push_back(handle);
  return handle;
}

// The size a caption needs in its font, with room for a check box's box.
SIZE CaptionSize(HWND control, HFONT font, const std::wstring& caption, bool check_box) {
  HDC dc = GetDC(control);
  const HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  if (check_box) size.cx += GetSystemMetrics(SM_CXMENUCHECK) + 4;
  return size;
}

HWND CreateControlWindow(const TControlLayout& item, HWND parent, UINT id) {
  DWORD style = WS_CHILD | (item.Visible ? WS_VISIBLE : 0);
  DWORD ex_style = 0;
  const wchar_t* window_class = L"STATIC";
  switch (item.Kind) {
    case TControlKind::Label:
      style |= SS_NOPREFIX | (item.Alignment == TAlignment::taRightJustify ? SS_RIGHT
                              : item.Alignment == TAlignment::taCenter     ? SS_CENTER
                                                                           : SS_LEFT);
      break;
    case TControlKind::Edit:
      window_class = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL;
      ex_style = WS_EX_CLIENTEDGE;
      break;
    case TControlKind::CheckBox:
      window_class = L"BUTTON";
      style |= WS_TABSTOP | BS_AUTOCHECKBOX;
      break;
    case TControlKind::Button:
      window_class = L"BUTTON";
      style |= WS_TABSTOP | BS_PUSHBUTTON;  // not BS_DEFPUSHBUTTON: Enter does not press it
      break;
  }
  const TRect& at = item.Bounds;
  HWND window = CreateWindowExW(ex_style, window_class, Wide(item.Caption).c_str(), style, at.Left, at.Top,
                                at.Width, at.Height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) throw std::runtime_error("a control could not be created");
  if (item.MaxLength > 0) SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(item.MaxLength), 0);
  return window;
}

// "Ctrl+R" and the like, as a menu shows a shortcut beside its item.
std::wstring ShortCutText(TShortCut code) {
  std::wstring text;
  if (code & scCtrl) text += L"Ctrl+";
  if (code & scShift) text += L"Shift+";
  if (code & scAlt) text += L"Alt+";
  text += static_cast<wchar_t>(code & 0xFF);
  return text;
}

}  // namespace

TForm::TForm(const TFormLayout& layout, std::vector<TPublishedMethod> methods) : TComponent(layout.Name) {
  win32::RegisterFormClass();
  auto* state = new FormState{.form = this};
  const TRect& outer = layout.Bounds;  // CreateWindow takes outer bounds, frame included
  HWND window = CreateWindowExW(0, win32::kFormClass, Wide(layout.Caption).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, outer.Left, outer.Top, outer.Width,
                                outer.Height, win32::ApplicationWindow(), nullptr, GetModuleHandleW(nullptr),
                                state);  // owned by the application's window, where there is one
  if (!window) {
    delete state;
    throw std::runtime_error("the window could not be created");
  }
  handle_ = std::shared_ptr<Handle>(new Handle{.window = window}, [](Handle* handle) {
    if (IsWindow(handle->window)) DestroyWindow(handle->window);  // controls and menu with it
    delete handle;
  });
  Build(layout, methods);
}

TForm::~TForm() { handle_.reset(); }

void TForm::Build(const TFormLayout& layout, const std::vector<TPublishedMethod>& methods) {
  HWND window = handle_->window;
  FormState& state = *win32::StateOf(window);
  HFONT form_font = CreateNativeFont(layout.Font, state);
  UINT next_id = kFirstCommand;

  std::vector<std::pair<int, HWND>> tab_order;
  for (const TControlLayout& item : layout.Controls) {
    const UINT id = next_id++;
    HWND control = CreateControlWindow(item, window, id);
    HFONT font = item.Font ? CreateNativeFont(*item.Font, state) : form_font;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (item.AutoSize) {  // the design sized captions to its font; a substitute may need more
      const SIZE needed = CaptionSize(control, font, Wide(item.Caption), item.Kind == TControlKind::CheckBox);
      const TRect& at = item.Bounds;
      SetWindowPos(control, nullptr, 0, 0, std::max<int>(at.Width, needed.cx), std::max<int>(at.Height, needed.cy),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (item.Color == TColor::clWindow) state.filled = control;
    if (item.TabOrder >= 0) tab_order.emplace_back(item.TabOrder, control);

    auto* added = static_cast<TControl*>(Add(NewControl(item)));
    added->handle_ = std::make_shared<Handle>(Handle{.window = control, .id = id});
    TNotifyEvent handler = MethodNamed(methods, item.OnClick);
    if (auto* box = dynamic_cast<TCheckBox*>(added)) {
      box->OnClick = handler;
    } else if (auto* button = dynamic_cast<TButton*>(added)) {
      button->OnClick = handler;
    } else if (handler) {
      throw std::logic_error(item.Name + " cannot be clicked");
    }
  }
  // Tab and Shift+Tab follow the order of the windows: put it in tab order.
  std::sort(tab_order.begin(), tab_order.end());
  for (auto it = tab_order.rbegin(); it != tab_order.rend(); ++it) {
    SetWindowPos(it->second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (!tab_order.empty()) state.focus = state.first_in_tab_order = tab_order.front().second;
  // A screen reader names a field by the text just before it in that order:
  // each label goes right before the field it names.
  for (const TControlLayout& item : layout.Controls) {
    if (item.FocusControl.empty()) continue;
    const HWND label = Find<TLabel>(item.Name)->NativeHandle()->window;
    const HWND field = Find<TControl>(item.FocusControl)->NativeHandle()->window;
    const HWND before = GetWindow(field, GW_HWNDPREV);
    if (before == label) continue;
    SetWindowPos(label, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  if (layout.MenuName.empty()) return;
  HMENU bar = CreateMenu();
  menu_ = static_cast<TMainMenu*>(Add(std::make_unique<TMainMenu>(layout.MenuName)));
  menu_->handle_ = std::make_shared<Handle>(Handle{.menu = bar});
  std::vector<ACCEL> accelerators;
  for (const TMenuItemLayout& item : layout.MenuItems) {
    auto* added = static_cast<TMenuItem*>(Add(std::make_unique<TMenuItem>(item.Name)));
    const UINT id = next_id++;
    Handle handle{.id = id, .caption = Wide(item.Caption), .shortcut = item.ShortCut};
    if (item.Parent.empty()) {
      handle.menu = CreatePopupMenu();
      AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(handle.menu), handle.caption.c_str());
      menu_->Items.push_back(added);
    } else {
      auto* parent = Find<TMenuItem>(item.Parent);
      std::wstring text = handle.caption;
      if (item.ShortCut) text += L"\t" + ShortCutText(item.ShortCut);
      AppendMenuW(parent->NativeHandle()->menu, MF_STRING, id, text.c_str());
      parent->Items.push_back(added);
    }
    if (item.ShortCut) {
      BYTE flags = FVIRTKEY;
      if (item.ShortCut & scCtrl) flags |= FCONTROL;
      if (item.ShortCut & scShift) flags |= FSHIFT;
      if (item.ShortCut & scAlt) flags |= FALT;
      accelerators.push_back(ACCEL{flags, static_cast<WORD>(item.ShortCut & 0xFF), static_cast<WORD>(id)});
    }
    added->handle_ = std::make_shared<Handle>(std::move(handle));
    added->OnClick = MethodNamed(methods, item.OnClick);
  }
  SetMenu(window, bar);  // the window owns it from here
  if (!accelerators.empty()) {
    state.accelerators = CreateAcceleratorTableW(accelerators.data(), static_cast<int>(accelerators.size()));
  }
}

std::string TForm::Caption() const { return win32::WindowText(handle_->window); }

TRect TForm::BoundsRect() const {
  RECT at;
  GetWindowRect(handle_->window, &at);
  return {at.left, at.top, at.right - at.left, at.bottom - at.top};
}

bool TForm::Visible() const { return IsWindowVisible(handle_->window) != FALSE; }
void TForm::Close() { SendMessageW(handle_->window, WM_CLOSE, 0, 0); }

TControl* TForm::ActiveControl() const {
  const HWND focus = GetFocus();
  for (const auto& component : components_) {
    auto* control = dynamic_cast<TControl*>(component.get());
    if (control && control->NativeHandle()->window == focus) return control;
  }
  return nullptr;
}

}  // namespace ludoria
