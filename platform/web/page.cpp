// page.h over dom.js, through EM_JS. Text crosses as UTF-8.
#include "page.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <vector>

// The runtime's string helpers that the code below calls: an Emscripten that
// links in only what is asked for (3.1.69; 3.1.6 always has them) must be told.
#ifdef EM_JS_DEPS
EM_JS_DEPS(ludoria_page, "$UTF8ToString,$stringToUTF8,$lengthBytesUTF8");
#endif

namespace {

EM_JS(int, js_make, (int parent, const char* tag, const char* id, const char* css_class), {
  return LudoriaDom.make(parent, UTF8ToString(tag), UTF8ToString(id), UTF8ToString(css_class));
});
EM_JS(void, js_remove, (int element), { LudoriaDom.remove(element); });
// Appending an element that is already a child moves it, so nothing is copied and its listeners
// stay.
EM_JS(void, js_move_to_end, (int element), {
  const e = LudoriaDom.get(element);
  e.parentElement.append(e);
});
// The handle crosses as a plain address that comes back through ludoria_web_event; it must stay
// valid while the element listens.
EM_JS(void, js_listen, (int element, const char* event, ludoria::TNativeHandle* handle), {
  LudoriaDom.listen(element, UTF8ToString(event), handle);
});
// A growing element gets its size as a minimum, so longer text can widen it; otherwise the size is
// fixed.
EM_JS(void, js_set_bounds, (int element, int left, int top, int width, int height, bool grows), {
  const s = LudoriaDom.get(element).style;
  s.left = left + 'px';
  s.top = top + 'px';
  s[grows ? 'minWidth' : 'width'] = width + 'px';
  s[grows ? 'minHeight' : 'height'] = height + 'px';
});
// HEAP32 is indexed in four-byte integers, hence the shift: address 1024 is index 256. out must
// have room for four ints, in the order Bounds reads them.
EM_JS(void, js_bounds, (int element, int* out), {
  const e = LudoriaDom.get(element);
  HEAP32.set([e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight], out >> 2);
});
EM_JS(void, js_set_font, (int element, const char* family, int pixels), {
  const s = LudoriaDom.get(element).style;
  s.fontFamily = UTF8ToString(family);
  s.fontSize = pixels + 'px';
});
EM_JS(void, js_set_text, (int element, const char* text), {
  LudoriaDom.setText(LudoriaDom.get(element), UTF8ToString(text));
});
// Writes the text into buffer when it fits; returns its size with the NUL.
EM_JS(int, js_text, (int element, char* buffer, int size), {
  const text = LudoriaDom.text(LudoriaDom.get(element));
  const needed = lengthBytesUTF8(text) + 1;
  if (needed <= size) stringToUTF8(text, buffer, size);
  return needed;
});
EM_JS(void, js_announce, (int element), { LudoriaDom.announce(LudoriaDom.get(element)); });
EM_JS(void, js_set_mnemonic_caption, (int element, const char* caption), {
  LudoriaDom.setMnemonicCaption(LudoriaDom.get(element), UTF8ToString(caption));
});
EM_JS(void, js_set_attribute, (int element, const char* name, const char* value), {
  LudoriaDom.get(element).setAttribute(UTF8ToString(name), UTF8ToString(value));
});
// A missing attribute reads as an empty string, the same as one set to empty. The buffer is used
// as in js_text.
EM_JS(int, js_attribute, (int element, const char* name, char* buffer, int size), {
  const text = LudoriaDom.get(element).getAttribute(UTF8ToString(name)) || "";
  const needed = lengthBytesUTF8(text) + 1;
  if (needed <= size) stringToUTF8(text, buffer, size);
  return needed;
});
EM_JS(void, js_set_hidden, (int element, bool hidden), { LudoriaDom.get(element).hidden = hidden; });
EM_JS(bool, js_hidden, (int element), { return LudoriaDom.get(element).hidden; });
EM_JS(bool, js_focused, (int element), { return document.activeElement === LudoriaDom.get(element); });
EM_JS(void, js_focus, (int element), { LudoriaDom.get(element).focus(); });
EM_JS(void, js_click, (int element), { LudoriaDom.get(element).click(); });
// setSelectionRange counts UTF-16 units; equal ends give a caret with nothing selected.
EM_JS(void, js_set_caret, (int element, int offset), {
  LudoriaDom.get(element).setSelectionRange(offset, offset);
});
EM_JS(void, js_set_document_title, (const char* title), { document.title = UTF8ToString(title); });

// What a JS function writes into a buffer sized by asking it first.
template <class TWrite>
std::string Fetched(TWrite write) {
  // Short texts fit the first guess and take one call. For 100 bytes of text the first call writes
  // nothing and returns 101, the buffer grows to 101, and the second call fills it.
  std::vector<char> buffer(64);
  for (;;) {
    const int needed = write(buffer.data(), static_cast<int>(buffer.size()));
    // needed counts the NUL, so an equal size still fits.
    if (needed <= static_cast<int>(buffer.size())) return std::string(buffer.data());
    buffer.resize(static_cast<std::size_t>(needed));
  }
}

}  // namespace

namespace ludoria::web {

int Make(int parent, const char* tag, const std::string& id, const char* css_class) {
  return js_make(parent, tag, id.c_str(), css_class);
}
void Remove(int element) { js_remove(element); }
void MoveToEnd(int element) { js_move_to_end(element); }
void Listen(int element, const char* event, TNativeHandle* handle) { js_listen(element, event, handle); }

void SetBounds(int element, const TRect& bounds, bool grows) {
  js_set_bounds(element, bounds.Left, bounds.Top, bounds.Width, bounds.Height, grows);
}

TRect Bounds(int element) {
  // Filled as left, top, width and height, the order of TRect's fields.
  int box[4];
  js_bounds(element, box);
  return {box[0], box[1], box[2], box[3]};
}

// The design's face first, then faces with its metrics, as the desktop
// builds fall back; a design pixel is a CSS pixel.
void SetFont(int element, const TFont& font) {
  const std::string family =
      "\"" + font.Name + "\", \"Microsoft Sans Serif\", Arial, \"Liberation Sans\", sans-serif";
  // Only the magnitude goes to CSS: -11 and 11 both give 11 pixels.
  js_set_font(element, family.c_str(), font.Height < 0 ? -font.Height : font.Height);
}

// The pointer is needed only during the call, as UTF8ToString copies the text into a JavaScript
// string.
void SetText(int element, const std::string& text) { js_set_text(element, text.c_str()); }
std::string Text(int element) {
  return Fetched([element](char* buffer, int size) { return js_text(element, buffer, size); });
}
void Announce(int element) { js_announce(element); }
void SetMnemonicCaption(int element, const std::string& caption) {
  js_set_mnemonic_caption(element, caption.c_str());
}
void SetAttribute(int element, const char* name, const std::string& value) {
  js_set_attribute(element, name, value.c_str());
}
std::string Attribute(int element, const char* name) {
  return Fetched([element, name](char* buffer, int size) { return js_attribute(element, name, buffer, size); });
}

void SetHidden(int element, bool hidden) { js_set_hidden(element, hidden); }
bool Hidden(int element) { return js_hidden(element); }
bool Focused(int element) { return js_focused(element); }
void Focus(int element) { js_focus(element); }
void Click(int element) { js_click(element); }
void SetCaret(int element, std::size_t utf16_offset) { js_set_caret(element, static_cast<int>(utf16_offset)); }
void SetDocumentTitle(const std::string& title) { js_set_document_title(title.c_str()); }

}  // namespace ludoria::web

// Every native event enters the program here, from dom.js. What a handler
// lets escape goes to the toolkit's on_uncaught, and the page goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void ludoria_web_event(ludoria::TNativeHandle* handle) {
  // The handle is used again after a handler throws, to find its toolkit, so a handler must not
  // destroy the handle it runs from.
  try {
    // A handle without a callback ignores the event.
    if (handle->on_event) handle->on_event();
  } catch (...) {
    // on_uncaught may throw too, and a second try is needed because the outer one does not cover
    // its own catch block.
    try {
      handle->toolkit->on_uncaught(std::current_exception());
    } catch (...) {
      // Not even the exception box could be shown; the page goes on.
    }
  }
}

// Removing the element also ends its listeners, so no event arrives with this address after the
// memory goes. Defined here because handle.h does not know the page functions.
ludoria::TNativeHandle::~TNativeHandle() { ludoria::web::Remove(element); }
