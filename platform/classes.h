// The small value types the class library speaks in: bounds, fonts, colours,
// shortcuts and click handlers. No toolkit type appears here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ludoria {

// The root of every class of the library, so that a handler can be told
// which object sent it.
class TObject {
 public:
  virtual ~TObject() = default;
};

// Called with the object that the event happened to, or nullptr when code
// calls a handler directly.
using TNotifyEvent = std::function<void(TObject* Sender)>;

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

// A keyboard shortcut as Windows codes it: a virtual-key code in the low byte,
// plus scShift, scCtrl and scAlt.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

}  // namespace ludoria
