// Starting Qt for the application object.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include <QApplication>

namespace ludoria {

// Called with whatever an event handler let escape; the loop then goes on.
using UncaughtExceptionHandler = std::function<void(std::exception_ptr)>;

// Creates the QApplication with no command-line arguments. Events whose
// handlers throw are passed to on_uncaught instead of unwinding the loop.
// When no window can be opened, prints one line on stderr naming the cause (no
// display, or what the toolkit reported) and exits with status 1, where Qt
// would abort with a core dump.
std::unique_ptr<QApplication> StartQApplication(UncaughtExceptionHandler on_uncaught);

}  // namespace ludoria
