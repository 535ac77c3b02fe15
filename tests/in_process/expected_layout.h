// The main window as designed, its title and its box, from tests/expected_layout.txt, the table that
// every level of tests reads (compiled in, so that a test under Wine needs
// no path to it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "values.h"

namespace ludoria::testing {

struct ExpectedControl {
  std::string name;
  std::string role;  // what the end-to-end drivers call it
  TRect bounds;      // in the client area
  bool grows;        // sized to its caption: at least the design
};

struct ExpectedMenuItem {
  std::string name;
  std::string caption;
  std::optional<std::string> parent;
  std::optional<std::string> shortcut;  // as a menu shows it: "Ctrl+R"
};

struct ExpectedLayout {
  std::string title;    // the application's: the task-bar text
  std::string caption;
  TRect bounds;  // outer, frame included
  std::vector<ExpectedControl> controls;
  std::vector<ExpectedMenuItem> menu;  // in order, each after its parent
  std::string refusal_text, refusal_caption;  // the box for what is not a whole number
};

const ExpectedLayout& Expected();

}  // namespace ludoria::testing
