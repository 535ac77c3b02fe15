// Where an exception goes that an event handler lets escape: to the
// application's exception box, so that it never unwinds into the toolkit.
// Declared here, beneath the controls that call it, and defined with the
// application object (application.cpp).
#pragma once

#include <exception>

namespace ludoria {

// Shows error in the application's exception box and returns; with no
// application object, rethrows it.
void ShowUncaughtOrRethrow(std::exception_ptr error);

}  // namespace ludoria
