#include "identity.h"

#include <QApplication>
#include <QIcon>

#include "ludoria_version.h"

namespace ludoria {

void SetUpIdentity() {
  QCoreApplication::setApplicationName(QStringLiteral("Ludoria"));
  QCoreApplication::setApplicationVersion(QStringLiteral(LUDORIA_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(LUDORIA_APP_ID));
  // PNGs, read by Qt's built-in reader: no image plugin is loaded at start-up.
  // On X11 every size is decoded into the window's icon property before the
  // first frame, so only the sizes a title bar or task switcher draws are
  // here; launchers take the large ones from the installed icon theme.
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64}) {
    icon.addFile(QStringLiteral(":/icons/ludoria-%1.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
}

}  // namespace ludoria
