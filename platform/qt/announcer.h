// What a screen reader hears when a label's caption is set, with the focus
// left where it is. Where Qt has announcement events (6.8 and later) the
// label announces its caption itself. Before that, a hidden, zero-sized
// widget beside the label, whose accessible role is a notification, is
// hidden, named with the caption and shown again at every caption set: Orca
// presents a notification that shows even when it does not have the focus,
// and does so again for an equal caption, since a caption set, not a change,
// triggers it.
#pragma once

#include <QLabel>
#include <QWidget>

namespace ludoria::qt {

class Announcer final : public QWidget {
 public:
  explicit Announcer(QLabel* label);
  void Announce();

 private:
  QLabel* label_;
};

// Gives announcers their notification role. Qt asks the newest accessibility
// factory first, and the application installs its own, so this is called
// once the application exists; later calls do nothing.
void InstallAnnouncerAccessibility();

}  // namespace ludoria::qt
