#include "placement.h"

#include <algorithm>

#include "density.h"
#include "text.h"

namespace ludoria::win32 {
namespace {

// The size a caption needs in its font, with room for a box beside it.
SIZE CaptionSize(HWND control, HFONT font, const std::wstring& caption, bool box, int pixels_per_inch) {
  HDC dc = GetDC(control);
  const HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  // The box's metric is the system density's; the gap beside it is the design's.
  if (box) {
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
  return ToRect(at);
}

HFONT CreateScaledFont(const TFont& design, int pixels_per_inch) {
  const TFont font = ScaleToDensity(design, pixels_per_inch);
  return CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                     FaceAt(Wide(font.Name), pixels_per_inch).c_str());
}

void Place(HWND control, ControlRecord& record, int pixels_per_inch, HFONT form_font) {
  const TControlLayout& design = record.design;
  const HFONT previous = record.font;
  if (design.Font) record.font = CreateScaledFont(*design.Font, pixels_per_inch);
  const HFONT font = design.Font ? record.font : form_font;
  // Redrawn only where it shows: while the form is built, nothing does yet.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), IsWindowVisible(control));
  if (previous) DeleteObject(previous);  // the control draws in the new one from here
  TRect at = ScaleToDensity(design.Bounds, pixels_per_inch);
  if (design.AutoSize) {  // the design sized captions to its font; a substitute may need more
    const SIZE needed =
        CaptionSize(control, font, Wide(design.Caption), record.kind.box_beside_caption, pixels_per_inch);
    at.Width = std::max<int>(at.Width, needed.cx);
    at.Height = std::max<int>(at.Height, needed.cy);
  }
  // Each move is a round trip to the window system (Wine's server): made
  // only where the control is not already there.
  if (BoundsInParent(control) != at) {
    SetWindowPos(control, nullptr, at.Left, at.Top, at.Width, at.Height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace ludoria::win32
