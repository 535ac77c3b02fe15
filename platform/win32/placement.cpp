#include "placement.h"

#include <algorithm>

#include "density.h"
#include "text.h"

namespace ludoria::win32 {
namespace {

// The size a caption needs in its font, with room for a check box's box.
SIZE CaptionSize(HWND control, HFONT font, const std::wstring& caption, bool check_box, int pixels_per_inch) {
  HDC dc = GetDC(control);
  const HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  // The box's metric is the system density's; the gap beside it is the design's.
  if (check_box) {
    size.cx += MulDiv(GetSystemMetrics(SM_CXMENUCHECK), pixels_per_inch, PixelsPerInchOf(nullptr)) +
               ScaleToDensity(4, pixels_per_inch);
  }
  return size;
}

// Whether the system has a bitmap, or else a scalable, font of that face.
bool HasFace(const std::wstring& face, bool bitmap) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  HDC screen = GetDC(nullptr);
  FaceQuery query{bitmap};
  EnumFontFamiliesExW(screen, &wanted, NoteFont, reinterpret_cast<LPARAM>(&query), 0);
  ReleaseDC(nullptr, screen);
  return query.found;
}

// The design's face at the design's density. At any other, a bitmap face
// (MS Sans Serif is one, on Windows and in Wine's copy) would stay at one of
// its few sizes while its controls grow, so the text is drawn in a scalable
// face of the same proportions: Microsoft Sans Serif, the TrueType face
// drawn to MS Sans Serif's metrics, where the system has it, else Arial,
// which Windows has and Wine maps to Liberation Sans. (Wine's own outline
// MS Sans Serif and Tahoma run a tenth wider.)
std::wstring FaceAt(const std::wstring& design, int pixels_per_inch) {
  if (pixels_per_inch == kDesignPixelsPerInch || !HasFace(design, true)) return design;
  static const std::wstring scalable = HasFace(L"Microsoft Sans Serif", false) ? L"Microsoft Sans Serif" : L"Arial";
  return scalable;
}

template <class Function>
Function Exported(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

int CALLBACK NoteFont(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM query) {
  auto& asked = *reinterpret_cast<FaceQuery*>(query);
  if (((type & RASTER_FONTTYPE) != 0) == asked.bitmap) asked.found = true;
  return 1;
}

int PixelsPerInchOf(HWND window) {
  using PerWindow = UINT(WINAPI*)(HWND);
  using PerSystem = UINT(WINAPI*)();
  static const PerWindow per_window = Exported<PerWindow>("GetDpiForWindow");
  static const PerSystem per_system = Exported<PerSystem>("GetDpiForSystem");
  if (window && per_window) {
    if (const UINT dpi = per_window(window)) return static_cast<int>(dpi);
  }
  if (per_system) return static_cast<int>(per_system());
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignPixelsPerInch;
}

TRect BoundsInParent(HWND control) {
  RECT at;
  GetWindowRect(control, &at);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&at), 2);
  return {at.left, at.top, at.right - at.left, at.bottom - at.top};
}

HFONT CreateScaledFont(const TFont& design, FormState& state) {
  const TFont font = ScaleToDensity(design, state.pixels_per_inch);
  HFONT handle = CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             FaceAt(Wide(font.Name), state.pixels_per_inch).c_str());
  state.fonts.push_back(handle);
  return handle;
}

void Place(HWND control, const TControlLayout& design, FormState& state) {
  const int ppi = state.pixels_per_inch;
  HFONT font = design.Font ? CreateScaledFont(*design.Font, state) : state.font;
  // Redrawn only where it shows: while the form is built, nothing does yet.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), IsWindowVisible(control));
  TRect at = ScaleToDensity(design.Bounds, ppi);
  if (design.AutoSize) {  // the design sized captions to its font; a substitute may need more
    const SIZE needed = CaptionSize(control, font, Wide(design.Caption), design.Kind == TControlKind::CheckBox, ppi);
    at.Width = std::max<int>(at.Width, needed.cx);
    at.Height = std::max<int>(at.Height, needed.cy);
  }
  // Each move is a round trip to the window system (Wine's server): made
  // only where the control is not already there.
  if (BoundsInParent(control) != at) {
    SetWindowPos(control, nullptr, at.Left, at.Top, at.Width, at.Height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const auto known = std::ranges::find(state.placed, control, &PlacedControl::control);
  if (known == state.placed.end()) state.placed.push_back({control, design});
}

void ChangeDensity(HWND window, int pixels_per_inch, const RECT* suggested) {
  FormState* state = StateOf(window);
  if (!state || pixels_per_inch <= 0) return;
  state->pixels_per_inch = pixels_per_inch;
  std::vector<HFONT> previous = std::move(state->fonts);
  state->fonts.clear();
  state->font = CreateScaledFont(state->design_font, *state);
  for (const PlacedControl& placed : state->placed) Place(placed.control, placed.design, *state);
  for (HFONT font : previous) DeleteObject(font);  // no control uses them any more
  if (suggested) {
    SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace ludoria::win32
