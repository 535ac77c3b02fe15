// The seam between the neutral class library and a toolkit: the native calls
// behind building a form. form.cpp walks a layout once and calls these; each
// back end implements them in its own folder (qt/, win32/). Private to the
// platform layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls.h"
#include "form.h"
#include "layout.h"

namespace ludoria::backend {

using THandle = std::shared_ptr<TComponent::Handle>;

// The form's native window at the layout's outer bounds, with its caption and
// font. Releasing the handle destroys the window, and every native control
// and menu with it.
THandle CreateFormWindow(TForm& form, const TFormLayout& layout);

// One native control of the item's kind in the form's client area, with the
// settings of the item that the back end honours. When clickable is given,
// each native click calls clickable->Clicked().
THandle CreateControl(TForm& form, const TControlLayout& item, TButtonControl* clickable);

// Tab and Shift+Tab visit the controls in this order; the first has the focus
// when the window starts.
void SetTabOrder(TForm& form, const std::vector<TControl*>& order);

// The label names the control: a screen reader announces the control with
// the label's caption.
void LinkLabel(TForm& form, TLabel& label, TControl& control);

// The form's menu bar.
THandle CreateMenuBar(TForm& form, const std::string& name);

// One menu item: on the menu bar when parent is null, else in parent's
// submenu. Choosing it calls item.Clicked().
THandle CreateMenuItem(TForm& form, const TMenuItemLayout& layout, TMenuItem& item, TMenuItem* parent);

// Once every menu item exists.
void FinishMenus(TForm& form);

// Whether the control has the keyboard focus.
bool HasFocus(const TControl& control);

}  // namespace ludoria::backend
