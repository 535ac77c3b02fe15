// The toolkit that forms are made within: the application's. Declared here,
// beneath the forms that need it, and defined with the application object
// (application.cpp), the one place the process keeps it.
#pragma once

#include "values.h"

namespace ludoria {

// The running application's toolkit; throws std::logic_error when there is
// no application object, or it has not been initialized.
TToolkit& RunningToolkit();

}  // namespace ludoria
