// The web page back end of forms and menus: backend.h's form and menu
// functions. A form is a window-like box on the page: its menu bar, a
// WAI-ARIA menubar, above its client area, whose element carries the form's
// name; the document's title is its caption.
//
// Layout fields honoured: of TFormLayout, Name, Caption, Bounds (the client
// area is what the outer size leaves inside a Windows frame, caption and menu
// bar at 96 pixels per inch; the box is centred, not placed), Font, Controls,
// MenuName and MenuItems; of TControlLayout, every field (see controls_web.cpp);
// of TMenuItemLayout, every field (the shortcut handled by the page, before
// the browser's own use of the key).
// Ignored: the form's Left and Top: a page places its box itself.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cctype>

#include "backend.h"
#include "design_frame.h"
#include "form.h"
#include "page.h"

namespace {

EM_JS(void, js_make_menubar, (int bar), { LudoriaDom.makeMenubar(bar); });
EM_JS(int, js_make_menu_title, (int bar, const char* id, const char* caption), {
  return LudoriaDom.makeMenuTitle(bar, UTF8ToString(id), UTF8ToString(caption));
});
EM_JS(int, js_make_menu_item, (int title, const char* id, const char* caption, const char* shortcut, int key,
                               bool ctrl, bool shift, bool alt), {
  return LudoriaDom.makeMenuItem(title, UTF8ToString(id), UTF8ToString(caption), UTF8ToString(shortcut),
                                 key ? String.fromCharCode(key) : "", ctrl, shift, alt);
});
EM_JS(void, js_link_label, (int label, int control), {
  const target = LudoriaDom.get(control);
  const from = LudoriaDom.get(label);
  target.setAttribute('aria-labelledby', from.id);
  from.addEventListener('click', () => target.focus());
});
EM_JS(void, js_end, (int status), { LudoriaDom.end(status); });

}  // namespace

namespace ludoria::backend {

THandle CreateFormWindow(TToolkit& toolkit, TForm& /*form*/, const TFormLayout& layout) {
  auto handle = std::make_shared<TNativeHandle>(web::Make(0, "div", "", "window"), toolkit);
  web::SetHidden(handle->element, true);  // until it runs
  web::SetFont(handle->element, layout.Font);
  handle->inner = web::Make(handle->element, "div", layout.Name, "client");
  web::SetBounds(handle->inner, DesignClientArea(layout.Bounds), false);
  handle->caption = layout.Caption;
  web::SetDocumentTitle(layout.Caption);
  return handle;
}

std::string FormCaption(const TForm& form) { return form.NativeHandle()->caption; }
TRect FormBounds(const TForm& form) { return web::Bounds(form.NativeHandle()->element); }
bool FormVisible(const TForm& form) { return !web::Hidden(form.NativeHandle()->element); }

// Closing the main window ends the program, as on the desktop, with status 0.
void CloseForm(TForm& form) {
  TNativeHandle& window = *form.NativeHandle();
  web::SetHidden(window.element, true);
  if (window.toolkit->main_window == window.element) js_end(0);
}

// The page's order is the tab order.
void SetTabOrder(TForm& form, const std::vector<TControl*>& order) {
  for (TControl* control : order) {
    web::MoveToEnd(control->NativeHandle()->element);
    web::SetAttribute(control->NativeHandle()->element, "tabindex", "0");
  }
  if (!order.empty()) form.NativeHandle()->first_focus = order.front()->NativeHandle()->element;
}

void LinkLabel(TForm& /*form*/, TLabel& label, TControl& control) {
  js_link_label(label.NativeHandle()->element, control.NativeHandle()->element);
}

THandle CreateMenuBar(TForm& form, const std::string& name) {
  TNativeHandle& window = *form.NativeHandle();
  auto handle = std::make_shared<TNativeHandle>(web::Make(window.element, "div", name, "menubar"), *window.toolkit);
  js_make_menubar(handle->element);
  web::MoveToEnd(window.inner);  // the bar above the client area
  return handle;
}

THandle CreateMenuItem(TForm& form, TMenuItem& item, TMenuItem* parent) {
  TToolkit& toolkit = *form.NativeHandle()->toolkit;
  if (!parent) {
    const int bar = form.Menu()->NativeHandle()->element;
    return std::make_shared<TNativeHandle>(js_make_menu_title(bar, item.Name().c_str(), item.Caption().c_str()),
                                           toolkit);
  }
  const TShortCutKeys keys = DecodeShortCut(item.ShortCut());
  const int element = js_make_menu_item(parent->NativeHandle()->element, item.Name().c_str(), item.Caption().c_str(),
                                        ShortCutToText(item.ShortCut()).c_str(), std::tolower(keys.Key), keys.Ctrl,
                                        keys.Shift, keys.Alt);
  auto handle = std::make_shared<TNativeHandle>(element, toolkit);
  handle->on_event = [&item] { item.Clicked(); };
  web::Listen(element, "menuitem", handle.get());
  return handle;
}

void FinishMenus(TForm& /*form*/) {}

void ClickMenuItem(TMenuItem& item) { web::Click(item.NativeHandle()->element); }

}  // namespace ludoria::backend
