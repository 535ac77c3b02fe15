// A form as its designer records it: the window, then its controls and menu
// items by name, kind, bounds, captions and settings. Each back end builds its
// native window from this data, so the layout is written once.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "values.h"

namespace ludoria {

enum class TControlKind { Label, Edit, CheckBox, Button };

struct TControlLayout {
  std::string Name{};
  TControlKind Kind = TControlKind::Label;
  TRect Bounds{};             // in the client area, below the menu bar
  std::string Caption{};      // a label's, check box's or button's caption; an edit's text
  bool Visible = true;
  bool AutoSize = false;    // grows to its caption, so a caption is never clipped
  TAlignment Alignment = TAlignment::taLeftJustify;
  TColor Color = TColor::clBtnFace;
  std::optional<TFont> Font{};  // else the form's
  int MaxLength = 0;          // edits: at most this many characters; 0 for no limit
  int TabOrder = -1;          // controls that take the focus, from 0
  std::string FocusControl{};   // labels: the control that the label names
  std::string AccessibleName{};         // where the design shows no caption
  std::string AccessibleDescription{};  // what a number shown alone stands for
  bool Announced = false;     // labels: screen readers announce every caption set
  std::string OnClick{};        // the name of the form's handler
};

struct TMenuItemLayout {
  std::string Name{};
  std::string Caption{};  // "&" marks the mnemonic
  std::string Parent{};   // empty: on the menu bar
  TShortCut ShortCut = 0;
  std::string OnClick{};
};

struct TFormLayout {
  std::string Name{};
  std::string Caption{};
  TRect Bounds{};  // outer bounds, frame included, on the screen
  TFont Font{};
  std::span<const TControlLayout> Controls{};  // in creation order
  std::string MenuName{};
  std::span<const TMenuItemLayout> MenuItems{};  // each after its parent
};

// The indices of the controls that take the focus (TabOrder 0 and up), in
// the order Tab visits them: by TabOrder, equal ones in creation order.
std::vector<std::size_t> TabStops(std::span<const TControlLayout> controls);

}  // namespace ludoria
