// Controls placed at a display density: the design's bounds and fonts scaled
// by density / 96, placed again when the density changes.
#pragma once

#include "control_record.h"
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

// A rectangle of the system's, as the class library gives bounds.
inline TRect ToRect(const RECT& at) { return {at.left, at.top, at.right - at.left, at.bottom - at.top}; }

// Where control is in its parent's client area.
TRect BoundsInParent(HWND control);

// A font of the design at pixels_per_inch; the caller releases it.
HFONT CreateScaledFont(const TFont& design, int pixels_per_inch);

// Puts control at its design's bounds scaled to pixels_per_inch, in its own
// font where the design gives one (made anew at each density, the one
// before released), else in form_font, grown to its caption where the
// design says so, as its kind measures it.
void Place(HWND control, ControlRecord& record, int pixels_per_inch, HFONT form_font);

}  // namespace ludoria::win32
