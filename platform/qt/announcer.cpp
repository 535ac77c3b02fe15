/*
 * Has screen readers speak a label's current caption: the factory gives announcers their
 * accessible role, and Announce reads the label's text afresh.
 */
#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>

namespace ludoria::qt {
namespace {

// Null for other objects leaves them to the remaining factories.
QAccessibleInterface* AnnouncerAccessibility(const QString& /*class_name*/, QObject* object) {
  if (auto* announcer = dynamic_cast<Announcer*>(object)) {
    return new QAccessibleWidget(announcer, QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

Announcer::Announcer(QLabel* label) : QWidget(label->parentWidget()), label_(label) {
  setGeometry(label->x(), label->y(), 0, 0);
  hide();
}

void Announcer::Announce() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent event(label_, label_->text());
  QAccessible::updateAccessibility(&event);
#else
  // Hiding first makes the later show a real transition; the texts are set between, so the
  // notification appears already carrying them.
  hide();
  setAccessibleName(label_->text());
  setAccessibleDescription(label_->accessibleDescription());
  show();
#endif
}

void InstallAnnouncerAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(AnnouncerAccessibility);
    return true;
  }();
  (void)installed;
}

}  // namespace ludoria::qt
