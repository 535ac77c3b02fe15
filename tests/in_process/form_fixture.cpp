/*
 * Supplies the window tests with a fixed clock and with a hook that stands in for message boxes.
 */
#include "form_fixture.h"

#include "application.h"
#include "random_source.h"

namespace ludoria::testing {

std::uint32_t pinned_seconds = 1;
std::uint32_t PinnedClock() { return pinned_seconds; }

std::unique_ptr<TForm1> CreateMainWindow(std::uint32_t clock_seconds) {
  // Set before the window is built, because building it already reads the clock to seed.
  pinned_seconds = clock_seconds;
  RandomSource.SetClock(PinnedClock);
  return std::make_unique<TForm1>();
}

BoxRecorder::BoxRecorder() {
  // The hook keeps this, so the destructor must remove it.
  Application->MessageBoxHook = [this](const std::string& text, const std::string& caption,
                                       TMessageBoxIcon icon) {
    seen_.push_back({text, caption, icon});
    return TModalResult::mrOk;
  };
}

BoxRecorder::~BoxRecorder() { Application->MessageBoxHook = nullptr; }

}  // namespace ludoria::testing
