// The web page back end of controls: backend.h's control functions. A label
// is a div (an announced one a live region, role status), an edit a text
// input whose limit is kept in characters, a check box a div with the
// checkbox role, a button a button; each placed absolutely in the client area
// at its design bounds, in CSS pixels.
#include "backend.h"
#include "character_limit.h"
#include "controls.h"
#include "form.h"
#include "page.h"

namespace ludoria::backend {
namespace {

int ClientArea(TForm& form) { return form.NativeHandle()->inner; }

// What every kind honours alike: place, font, colours, names for screen
// readers, visibility.
THandle Placed(TForm& form, int element, const TControlLayout& item) {
  // From here the handle owns the element: when its last owner lets go, the destructor takes the
  // element off the page.
  auto handle = std::make_shared<TNativeHandle>(element, *form.NativeHandle()->toolkit);
  web::SetBounds(element, item.Bounds, item.AutoSize);
  if (item.Font) web::SetFont(element, *item.Font);
  if (item.Alignment == TAlignment::taRightJustify) web::SetAttribute(element, "data-align", "right");
  if (item.Alignment == TAlignment::taCenter) web::SetAttribute(element, "data-align", "center");
  if (item.Color == TColor::clWindow) web::SetAttribute(element, "data-color", "window");
  if (!item.AccessibleName.empty()) web::SetAttribute(element, "aria-label", item.AccessibleName);
  if (!item.AccessibleDescription.empty()) {
    // Described by a hidden element, which every browser reads.
    const int description = web::Make(ClientArea(form), "span", item.Name + "-description", "description");
    web::SetText(description, item.AccessibleDescription);
    web::SetHidden(description, true);
    // The id must match the one given to the span above. It is built from the control's name, so
    // names have to differ within the page.
    web::SetAttribute(element, "aria-describedby", item.Name + "-description");
  }
  if (!item.Visible) web::SetHidden(element, true);
  return handle;
}

// The listener holds a bare pointer to the handle, and the callback a reference to the control.
// The handle's destructor removes the element and with it the listener; the control must outlive
// the handle.
THandle Clickable(TForm& form, int element, const TControlLayout& item, TButtonControl& control,
                  const char* event) {
  THandle handle = Placed(form, element, item);
  handle->on_event = [&control] { control.Clicked(); };
  web::Listen(element, event, handle.get());
  return handle;
}

}  // namespace

THandle CreateLabel(TForm& form, const TControlLayout& item, TLabel& /*label*/) {
  const int element = web::Make(ClientArea(form), "div", item.Name, "label");
  web::SetText(element, item.Caption);
  if (item.Announced) web::SetAttribute(element, "role", "status");
  return Placed(form, element, item);
}

// Typed, pasted or dropped, an edit beyond the limit keeps what fits of its
// insertion, in whole characters, as the desktop fields do.
THandle CreateEdit(TForm& form, const TControlLayout& item, TEdit& /*edit*/) {
  const int element = web::Make(ClientArea(form), "input", item.Name, "edit");
  // The text keyboard, which types every accepted entry (a minus sign, a
  // hexadecimal 0x1F), with nothing changed or marked as it is typed.
  for (const auto& [name, value] : {std::pair{"type", "text"}, {"autocomplete", "off"}, {"spellcheck", "false"},
                                    {"autocapitalize", "off"}, {"autocorrect", "off"}}) {
    web::SetAttribute(element, name, value);
  }
  web::SetText(element, item.Caption);
  THandle handle = Placed(form, element, item);
  handle->text_before = Utf16(item.Caption);
  if (item.MaxLength > 0) {
    handle->max_length = static_cast<std::size_t>(item.MaxLength);
    TNativeHandle* edit = handle.get();
    handle->on_event = [edit] {
      const std::u16string after = Utf16(web::Text(edit->element));
      const TFittedEdit fitted = FitEdit(edit->text_before, after, edit->max_length);
      if (fitted.text != after) {
        web::SetText(edit->element, Utf8(fitted.text));
        web::SetCaret(edit->element, fitted.caret);
      }
      edit->text_before = fitted.text;
    };
    web::Listen(element, "input", handle.get());
  }
  return handle;
}

// The checked state lives in aria-checked: it starts false here, and Checked reads it back from
// the element.
THandle CreateCheckBox(TForm& form, const TControlLayout& item, TCheckBox& check_box) {
  const int element = web::Make(ClientArea(form), "div", item.Name, "check-box");
  web::SetAttribute(element, "role", "checkbox");
  web::SetAttribute(element, "aria-checked", "false");
  web::SetText(element, item.Caption);
  return Clickable(form, element, item, check_box, "checkbox");
}

THandle CreateButton(TForm& form, const TControlLayout& item, TButton& button) {
  const int element = web::Make(ClientArea(form), "button", item.Name, "button");
  web::SetAttribute(element, "type", "button");  // no form to submit: Enter in a field does not press it
  web::SetText(element, item.Caption);
  return Clickable(form, element, item, button, "click");
}

// Reads the element's own hidden flag, so a visible control on a hidden form still counts as
// visible.
bool ControlVisible(const TControl& control) { return !web::Hidden(control.NativeHandle()->element); }
void SetControlVisible(TControl& control, bool visible) { web::SetHidden(control.NativeHandle()->element, !visible); }
TRect ControlBounds(const TControl& control) { return web::Bounds(control.NativeHandle()->element); }
bool HasFocus(const TControl& control) { return web::Focused(control.NativeHandle()->element); }

std::string ControlText(const TControl& control) { return web::Text(control.NativeHandle()->element); }
void SetControlText(TControl& control, const std::string& text) {
  TNativeHandle& native = *control.NativeHandle();
  web::SetText(native.element, text);
  // The program's text becomes the new baseline; otherwise the next keystroke would be fitted
  // against the text that was replaced.
  native.text_before = Utf16(text);
}

void Announce(TLabel& label) { web::Announce(label.NativeHandle()->element); }

void ClickButton(TButtonControl& control) { web::Click(control.NativeHandle()->element); }
bool Checked(const TButtonControl& control) {
  return web::Attribute(control.NativeHandle()->element, "aria-checked") == "true";
}

}  // namespace ludoria::backend
