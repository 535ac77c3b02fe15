// What the window tests share on every back end: a pinned clock, the main
// window as after start-up, and a recorder that answers message boxes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "dice.h"

namespace ludoria::testing {

// The clock every test reads; SeedFromClock seeds with this value.
extern std::uint32_t pinned_seconds;
std::uint32_t PinnedClock();

// A main window built with the clock pinned at clock_seconds.
std::unique_ptr<TForm1> CreateMainWindow(std::uint32_t clock_seconds = 1);

// What a message box would have shown.
struct RecordedBox {
  std::string text;
  std::string caption;
  TMessageBoxIcon icon = TMessageBoxIcon::None;
};

// While it lives, message boxes are recorded and answered OK instead of
// being shown.
class BoxRecorder {
 public:
  BoxRecorder();
  ~BoxRecorder();
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  const std::vector<RecordedBox>& Seen() const { return seen_; }

 private:
  std::vector<RecordedBox> seen_;
};

}  // namespace ludoria::testing
