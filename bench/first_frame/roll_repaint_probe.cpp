// From a click on Roll to the Total repainted, for 999 dice of 999 sides:
// prints the median and the slowest of many rolls, in microseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "application.h"
#include "dice.h"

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
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  form.edNumberOfSides->setText("999");
  form.edNumberOfDice->setText("999");
  PaintSeen seen;
  form.lblTotal->installEventFilter(&seen);

  std::vector<qint64> micros;
  for (int i = 0; i < 300; ++i) {
    // Two rolls in a row may give the same total, and an unchanged text is
    // not repainted: start each timed roll from an empty Total.
    if (!form.lblTotal->text().isEmpty()) {
      seen.painted = false;
      form.lblTotal->clear();
      AwaitPaint(seen, "clearing the Total");
    }

    seen.painted = false;
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(form.btnRoll, Qt::LeftButton);
    AwaitPaint(seen, "a roll");
    micros.push_back(timer.nsecsElapsed() / 1000);
  }
  std::sort(micros.begin(), micros.end());
  std::printf("{\"rolls\": %zu, \"median_us\": %lld, \"max_us\": %lld}\n", micros.size(),
              static_cast<long long>(micros[micros.size() / 2]),
              static_cast<long long>(micros.back()));
  return 0;
}
