// The small value types the class library speaks in: bounds, fonts, colours,
// shortcuts and click handlers. No toolkit type appears here.
#pragma once

#include <cstdint>
#include <string>

#include "callback.h"

namespace ludoria {

// The root of every class of the library, so that a handler can be told
// which object sent it.
class TObject {
 public:
  virtual ~TObject() = default;
};

// Called with the object that the event happened to, or nullptr when code
// calls a handler directly.
using TNotifyEvent = TCallback<void(TObject* Sender)>;

// Left, top, width and height in pixels of the 96-pixels-per-inch design.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// A font as a form records it. Height is negative for a character height in
// pixels at 96 pixels per inch (-11 is 8 points), as Windows' LOGFONT has it.
struct TFont {
  std::string Name;
  int Height = 0;
  friend bool operator==(const TFont&, const TFont&) = default;
};

// The few colours the design uses, by role rather than value, so that each
// system's theme (high contrast, dark) is honoured.
enum class TColor {
  clBtnFace,  // the window's own background
  clWindow,   // the background of edit fields, with their text colour
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// How the main window first appears.
enum class TShowState { Normal, Maximized, MinimizedNoActivate };

// A message box has one OK button, and the stop icon or none; each back end
// translates these into its own.
enum class TMessageBoxIcon { None, Stop };

// The button that closed a box.
enum class TModalResult { mrOk };

// Who the program is, as the desktop knows it. Its icon is the program's
// own, found by each back end where its system keeps it (an executable's
// icon resource, images compiled into the program).
struct TApplicationIdentity {
  std::string Name{};       // "Ludoria"
  std::string Version{};    // major.minor.patch.build
  std::string DesktopId{};  // the desktop entry the window belongs to, where there is one
};

// The two records each back end defines (see backend.h): the native object
// behind a component, and what lives while the toolkit is up.
struct TNativeHandle;
struct TToolkit;

// A keyboard shortcut as Windows codes it: a virtual-key code in the low byte,
// plus scShift, scCtrl and scAlt.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// A shortcut taken apart: the key's code (for letters and digits, their
// upper-case character, which Qt's key codes share) and the modifiers held.
struct TShortCutKeys {
  int Key = 0;  // 0: no shortcut
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  friend bool operator==(const TShortCutKeys&, const TShortCutKeys&) = default;
};

constexpr TShortCutKeys DecodeShortCut(TShortCut code) {
  return {code & 0xFF, (code & scShift) != 0, (code & scCtrl) != 0, (code & scAlt) != 0};
}

// As a menu shows the shortcut beside its item: "Ctrl+R", "Shift+Alt+X";
// empty for none. Letters and digits only, which is all a design uses.
std::string ShortCutToText(TShortCut code);

}  // namespace ludoria
