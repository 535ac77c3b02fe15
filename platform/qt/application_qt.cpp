// The application object on Qt Widgets.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include "announcer.h"
#include "application.h"
#include "native.h"
#include "toolkit.h"

namespace ludoria {

struct TApplication::Toolkit {
  std::unique_ptr<QApplication> application;
};

void TApplication::Initialize() {
  if (toolkit_) return;
  auto toolkit = std::make_shared<Toolkit>();
  toolkit->application = StartToolkit([this](std::exception_ptr error) { ShowUncaught(error); });
  qt::InstallAnnouncerAccessibility();
  toolkit_ = std::move(toolkit);
  // StartupShowState stays normal: X11 and Wayland hand a program no show state.
}

void TApplication::SetIdentity(const TApplicationIdentity& identity) {
  QCoreApplication::setApplicationName(QString::fromStdString(identity.Name));
  QCoreApplication::setApplicationVersion(QString::fromStdString(identity.Version));
  QGuiApplication::setDesktopFileName(QString::fromStdString(identity.DesktopId));
  QIcon icon;
  for (const std::string& file : identity.IconFiles) icon.addFile(QString::fromStdString(file));
  QApplication::setWindowIcon(icon);
}

void TApplication::Run() {
  if (!main_form_ || !toolkit_) return;
  QMainWindow* window = qt::Window(main_form_);
  // What a task bar shows for the application (on X11, the icon name).
  if (!title_.empty()) window->setWindowIconText(QString::fromStdString(title_));
  switch (StartupShowState) {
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

TModalResult TApplication::ShowMessageBox(const std::string& text, const std::string& caption,
                                          TMessageBoxIcon icon) {
  const QPointer<QWidget> previously_active = QApplication::activeWindow();
  QWidget* owner = previously_active ? previously_active.data()
                   : main_form_      ? qt::Window(main_form_)
                                     : nullptr;
  QMessageBox box(icon == TMessageBoxIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                  owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  if (previously_active) previously_active->activateWindow();
  return TModalResult::mrOk;
}

}  // namespace ludoria
