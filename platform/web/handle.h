// What a component's handle is on the web page: its element, by the number
// dom.js keeps it under, and what a native event from it does.
#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include "values.h"

struct ludoria::TToolkit {
  TCallback<void(std::exception_ptr)> on_uncaught;
  int main_window = 0;  // the running main form's element, once shown
};

struct ludoria::TNativeHandle {
  TNativeHandle(int element, TToolkit& toolkit) : element(element), toolkit(&toolkit) {}
  ~TNativeHandle();  // removes the element, and everything in it, from the page
  TNativeHandle(const TNativeHandle&) = delete;
  TNativeHandle& operator=(const TNativeHandle&) = delete;

  int element;
  TToolkit* toolkit;  // whose on_uncaught every event from the element honours
  TCallback<void()> on_event;  // a click, or an edit's input
  std::u16string text_before;      // an edit's text before the edit being made
  std::size_t max_length = 0;      // an edit's limit in characters; 0: none
  int inner = 0;                   // a form's client area
  int first_focus = 0;             // a form's first control in the tab order
  std::string caption;             // a form's
};
