// Controls placed at the form's display density: the design's bounds and
// fonts scaled by density / 96, made again when the density changes.
#pragma once

#include "form_class.h"
#include "layout.h"

namespace ludoria::win32 {

// A font enumeration's question: has the face a bitmap font (only a few
// fixed sizes), or else a scalable one? NoteFont, its callback, notes each
// font of the kind asked for and always asks for the next, since a face
// lists its bitmap and outline fonts in any order.
struct FaceQuery {
  bool bitmap;
  bool found = false;
};
int CALLBACK NoteFont(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM query);

// The density of window where the system tells it per window (Windows 10
// 1607 and later), else the system's; window may be null.
int PixelsPerInchOf(HWND window);

// Where control is in its parent's client area.
TRect BoundsInParent(HWND control);

// A font of the design at the form's density, released with the form.
HFONT CreateScaledFont(const TFont& design, FormState& state);

// Puts control at the design's bounds scaled to the form's density, in its
// font, grown to its caption where the design says so, and remembers it
// for a change of density.
void Place(HWND control, const TControlLayout& design, FormState& state);

// Scales the form and every placed control to pixels_per_inch, and gives the
// window the outer bounds suggested (by WM_DPICHANGED), when there are any.
void ChangeDensity(HWND window, int pixels_per_inch, const RECT* suggested);

}  // namespace ludoria::win32
