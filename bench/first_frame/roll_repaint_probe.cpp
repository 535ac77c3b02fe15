// From a click on Roll to the Total repainted, for 999 dice of 999 sides:
// prints the median and the slowest of many rolls, in microseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "application.h"
#include "dice.h"
#include "native.h"

namespace {

constexpr qint64 kDeadlineMs = 10'000;  // a frame that never comes is a failure, not a hang

class PaintSeen final : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Runs the event loop until the label has painted, or fails loudly.
void AwaitPaint(PaintSeen& seen, const char* what) {
  QElapsedTimer waited;
  waited.start();
  while (!seen.painted) {
    if (waited.elapsed() > kDeadlineMs) {
      std::fprintf(stderr, "roll_repaint_probe: no repaint within %lld ms after %s\n",
                   static_cast<long long>(kDeadlineMs), what);
      std::exit(1);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  QCoreApplication::processEvents();  // the frame's flush
}

}  // namespace

int main() {
  ludoria::TApplication application;
  application.Initialize();
  ludoria::TForm1 form;
  QMainWindow* window = ludoria::qt::Window(&form);
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return 1;
  form.edNumberOfSides->SetText("999");
  form.edNumberOfDice->SetText("999");
  auto* total = ludoria::qt::Native<QLabel>(form.lblTotal);
  auto* roll = ludoria::qt::Native(form.btnRoll);
  PaintSeen seen;
  total->installEventFilter(&seen);

  std::vector<qint64> micros;
  for (int i = 0; i < 300; ++i) {
    // Two rolls in a row may give the same total, and an unchanged text is
    // not repainted: start each timed roll from an empty Total.
    if (!total->text().isEmpty()) {
      seen.painted = false;
      total->clear();
      AwaitPaint(seen, "clearing the Total");
    }

    seen.painted = false;
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(roll, Qt::LeftButton);
    AwaitPaint(seen, "a roll");
    micros.push_back(timer.nsecsElapsed() / 1000);
  }
  std::sort(micros.begin(), micros.end());
  std::printf("{\"rolls\": %zu, \"median_us\": %lld, \"max_us\": %lld}\n", micros.size(),
              static_cast<long long>(micros[micros.size() / 2]),
              static_cast<long long>(micros.back()));
  return 0;
}
