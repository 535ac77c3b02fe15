#include "identity.h"

#include "application.h"
#include "ludoria_version.h"

namespace ludoria {

void SetUpIdentity() {
  TApplicationIdentity identity{
      .Name = "Ludoria",
      .Version = LUDORIA_VERSION,
      .DesktopId = LUDORIA_APP_ID,
  };
  // PNGs compiled into the program, read without an image plugin. On X11 every
  // size is decoded into the window's icon property before the first frame,
  // so only the sizes a title bar or task switcher draws are here; launchers
  // take the large ones from the installed icon theme.
  for (const char* size : {"16", "24", "32", "48", "64"}) {
    identity.IconFiles.push_back(std::string(":/icons/ludoria-") + size + ".png");
  }
  Application->SetIdentity(identity);
}

}  // namespace ludoria
