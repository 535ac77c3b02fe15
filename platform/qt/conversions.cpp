#include "conversions.h"

#include <cmath>

#include <QFontDatabase>
#include <QStringList>

namespace ludoria {

// Settled once, from the list of installed families: asking for a missing
// family by name costs a font-configuration lookup each time.
QFont qt::NativeFont(const TFont& font) {
  static const QStringList installed = QFontDatabase::families();
  static const QString fallback = [] {
    for (const char* candidate : {"Microsoft Sans Serif", "Liberation Sans"}) {
      if (installed.contains(QLatin1String(candidate))) return QString::fromLatin1(candidate);
    }
    return QString();
  }();
  const QString wanted = QString::fromStdString(font.Name);
  QFont native;
  if (installed.contains(wanted)) {
    native.setFamily(wanted);
  } else if (!fallback.isEmpty()) {
    native.setFamily(fallback);
  }
  native.setStyleHint(QFont::SansSerif);
  // A negative height is the character height in pixels at 96 per inch.
  native.setPointSize(static_cast<int>(std::lround(std::abs(font.Height) * 72.0 / 96.0)));
  return native;
}

}  // namespace ludoria
