// The application on Qt Widgets: backend.h's application functions.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include "announcer.h"
#include "backend.h"
#include "native.h"
#include "toolkit.h"

struct ludoria::TToolkit {
  std::unique_ptr<QApplication> application;
};

namespace ludoria::backend {

std::shared_ptr<TToolkit> StartToolkit(TCallback<void(std::exception_ptr)> on_uncaught) {
  auto toolkit = std::make_shared<TToolkit>();
  toolkit->application = StartQApplication(std::move(on_uncaught));
  qt::InstallAnnouncerAccessibility();
  return toolkit;
}

// X11 and Wayland hand a program no show state.
TShowState StartupShowState() { return TShowState::Normal; }

// The window icon: every image compiled into the program under :/icons. On
// X11 each is decoded into the window's icon property before the first
// frame, so the program carries only the sizes a title bar or task switcher
// draws; launchers take the large ones from the installed icon theme.
void SetIdentity(const TApplicationIdentity& identity) {
  QCoreApplication::setApplicationName(QString::fromStdString(identity.Name));
  QCoreApplication::setApplicationVersion(QString::fromStdString(identity.Version));
  QGuiApplication::setDesktopFileName(QString::fromStdString(identity.DesktopId));
  QIcon icon;
  const QDir icons(QStringLiteral(":/icons"));
  for (const QString& file : icons.entryList({QStringLiteral("*.png")}, QDir::Files)) {
    icon.addFile(icons.filePath(file));
  }
  QApplication::setWindowIcon(icon);
}

void RunMainForm(TToolkit& /*toolkit*/, TForm& form, const std::string& title, TShowState state) {
  QMainWindow* window = qt::Window(&form);
  // What a task bar shows for the application (on X11, the icon name).
  if (!title.empty()) window->setWindowIconText(QString::fromStdString(title));
  switch (state) {
    case TShowState::Maximized:
      window->showMaximized();
      break;
    case TShowState::MinimizedNoActivate:
      window->setAttribute(Qt::WA_ShowWithoutActivating);
      window->showMinimized();
      break;
    case TShowState::Normal:
      window->show();
      break;
  }
  QApplication::exec();
}

TModalResult ShowMessageBox(TForm* main_form, const std::string& text, const std::string& caption,
                            TMessageBoxIcon icon) {
  const QPointer<QWidget> previously_active = QApplication::activeWindow();
  QWidget* owner = previously_active ? previously_active.data()
                   : main_form       ? qt::Window(main_form)
                                     : nullptr;
  QMessageBox box(icon == TMessageBoxIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                  owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  if (previously_active) previously_active->activateWindow();
  return TModalResult::mrOk;
}

}  // namespace ludoria::backend
