// The page's elements as the web back end's C++ reaches them: thin calls into
// dom.js, which keeps each element under a number. Strings are UTF-8.
#pragma once

#include <cstddef>
#include <string>

#include "handle.h"
#include "values.h"

namespace ludoria::web {

// A new element in parent (0: the page's #ludoria), with id and class.
int Make(int parent, const char* tag, const std::string& id, const char* css_class);
void Remove(int element);
void MoveToEnd(int element);  // last among its siblings: the tab order follows the page's
// handle->on_event runs when event fires on element, until the element is removed.
void Listen(int element, const char* event, TNativeHandle* handle);

void SetBounds(int element, const TRect& bounds, bool grows);  // grows: at least bounds, fitting its text
TRect Bounds(int element);  // in its container, in CSS pixels
void SetFont(int element, const TFont& font);

void SetText(int element, const std::string& text);
std::string Text(int element);
void Announce(int element);  // a live region's text heard again, changed or not
void SetMnemonicCaption(int element, const std::string& caption);  // "&" marks the letter
void SetAttribute(int element, const char* name, const std::string& value);
std::string Attribute(int element, const char* name);

void SetHidden(int element, bool hidden);
bool Hidden(int element);
bool Focused(int element);
void Focus(int element);
void Click(int element);  // as the user clicks it
void SetCaret(int element, std::size_t utf16_offset);

void SetDocumentTitle(const std::string& title);

}  // namespace ludoria::web
