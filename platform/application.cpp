#include "application.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "toolkit.h"

#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
#undef MessageBox  // windows.h would rename our member to MessageBoxW here only
#endif

namespace ludoria {

TApplication* Application = nullptr;

namespace {

TShowState ShowStateFromSystem() {
#ifdef _WIN32
  STARTUPINFOW info{};
  info.cb = sizeof info;
  GetStartupInfoW(&info);
  if (info.dwFlags & STARTF_USESHOWWINDOW) {
    if (info.wShowWindow == SW_SHOWMAXIMIZED) return TShowState::Maximized;
    if (info.wShowWindow == SW_SHOWMINNOACTIVE) return TShowState::MinimizedNoActivate;
  }
#endif
  return TShowState::Normal;  // X11 and Wayland hand a program no start-up show state
}

QString MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown exception");
  }
}

}  // namespace

TApplication::TApplication() {
  if (Application) throw std::logic_error("only one application object may exist");
  Application = this;
}

TApplication::~TApplication() {
  forms_.clear();
  toolkit_.reset();
  Application = nullptr;
}

void TApplication::Initialize() {
  if (toolkit_) return;
  toolkit_ = StartToolkit([this](std::exception_ptr error) { ShowUncaught(error); });
  StartupShowState = ShowStateFromSystem();
}

void TApplication::Adopt(std::unique_ptr<QWidget> form) {
  if (!main_form_) main_form_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  if (!main_form_ || !toolkit_) return;
  // What a task bar shows for the application (on X11, the icon name).
  if (!title_.isEmpty()) main_form_->setWindowIconText(title_);
  switch (StartupShowState) {
    case TShowState::Maximized:
      main_form_->showMaximized();
      break;
    case TShowState::MinimizedNoActivate:
      main_form_->setAttribute(Qt::WA_ShowWithoutActivating);
      main_form_->showMinimized();
      break;
    case TShowState::Normal:
      main_form_->show();
      break;
  }
  QApplication::exec();
}

int TApplication::MessageBox(const QString& text, const QString& caption, int flags) {
  const QPointer<QWidget> previously_active = QApplication::activeWindow();
  QWidget* owner = previously_active ? previously_active.data() : main_form_;
  QMessageBox box((flags & MB_ICONSTOP) ? QMessageBox::Critical : QMessageBox::NoIcon, caption,
                  text, QMessageBox::Ok, owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  if (previously_active) previously_active->activateWindow();
  return IDOK;
}

void TApplication::ShowException(const std::exception& e) {
  ShowExceptionMessage(QString::fromUtf8(e.what()));
}

void TApplication::ShowUncaught(std::exception_ptr error) {
  ShowExceptionMessage(MessageOf(error));
}

void TApplication::ShowExceptionMessage(const QString& message) {
  const QString text = ExceptionBoxText(message);
  if (!toolkit_) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return;
  }
  MessageBox(text, title_.isEmpty() ? QApplication::applicationName() : title_,
             MB_OK | MB_ICONSTOP);
}

QString ExceptionBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void Halt(int status) { std::exit(status); }

}  // namespace ludoria
