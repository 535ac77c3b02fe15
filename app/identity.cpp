/*
 * Gathers the program's name, version and desktop id into one value and hands it to Application in
 * a single call.
 */
#include "identity.h"

#include "application.h"
#include "ludoria_version.h"

namespace ludoria {

void SetUpIdentity() {
  const TApplicationIdentity identity{
      .Name = "Ludoria",
      .Version = LUDORIA_VERSION,
      .DesktopId = LUDORIA_APP_ID,
  };
  Application->SetIdentity(identity);
}

}  // namespace ludoria
