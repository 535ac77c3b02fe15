// Many rolls through the real handlers, mixing totals, refusals, ReSeed and
// the bonus check box, with resident memory read as it goes.
// Usage: endurance [ROLLS]. Prints one JSON object.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "application.h"
#include "dice.h"
#include "native.h"

namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Presses OK on the refusal box once it is up; a box that never comes ends
// the run with a failure rather than a hang.
void DismissBoxSoon() {
  auto* poll = new QTimer;
  auto* waited = new QElapsedTimer;
  waited->start();
  QObject::connect(poll, &QTimer::timeout, [poll, waited] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->button(QMessageBox::Ok)->click();
    } else if (waited->elapsed() < 10'000) {
      return;
    } else {
      std::fprintf(stderr, "endurance: the refusal box did not appear within 10 s\n");
      std::exit(1);
    }
    poll->deleteLater();
    delete waited;
  });
  poll->start(0);
}

}  // namespace

int main(int argc, char** argv) {
  const int rolls = argc > 1 ? std::atoi(argv[1]) : 10000;
  ludoria::TApplication application;
  application.Initialize();
  ludoria::TForm1 form;
  QMainWindow* window = ludoria::qt::Window(&form);
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return 1;
  auto* roll = ludoria::qt::Native(form.btnRoll);
  auto* bonus_box = ludoria::qt::Native(form.chkBonus);
  auto* bonus = ludoria::qt::Native(form.edBonus);

  std::vector<std::pair<int, long>> resident;  // (rolls so far, KiB), at 100 and every 1,000
  int refusals = 0;
  for (int i = 1; i <= rolls; ++i) {
    switch (i % 6) {
      case 0:  // a refusal and its box
        form.edNumberOfDice->SetText("");
        DismissBoxSoon();
        ++refusals;
        break;
      case 1:
        form.edNumberOfSides->SetText("999");
        form.edNumberOfDice->SetText("999");
        break;
      case 2:
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);  // ReSeed
        break;
      case 3:  // bonus shown, typed
        QTest::mouseClick(bonus_box, Qt::LeftButton);
        QTest::keyClicks(bonus, "-5");
        break;
      case 4:  // bonus hidden again
        QTest::mouseClick(bonus_box, Qt::LeftButton);
        form.edNumberOfSides->SetText("$A");
        break;
      default:
        break;
    }
    if (i % 2) {
      QTest::mouseClick(roll, Qt::LeftButton);
    } else {
      form.mnuRoll->Click();
    }
    QCoreApplication::processEvents();
    if (i == 100 || i % 1000 == 0 || i == rolls) resident.emplace_back(i, ResidentKilobytes());
  }
  std::printf("{\"rolls\": %d, \"refusals\": %d, \"rss_kb\": [", rolls, refusals);
  for (std::size_t k = 0; k < resident.size(); ++k) {
    std::printf("%s[%d, %ld]", k ? ", " : "", resident[k].first, resident[k].second);
  }
  std::printf("]}\n");
  return 0;
}
