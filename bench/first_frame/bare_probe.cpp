// The floor: a bare Qt Widgets window of Ludoria's size with the same kinds
// and number of controls and menus, and nothing else.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include "quit_after_first_frame.h"

int main() {
  int argc = 1;
  char name[] = "bare";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Bare");
  auto* client = new QWidget(&window);
  window.setCentralWidget(client);
  for (const char* caption : {"Number of Sides:", "Number of Dice:", "", "Total"}) {
    new QLabel(caption, client);
  }
  new QLineEdit(client);
  new QLineEdit(client);
  (new QLineEdit(client))->hide();
  new QCheckBox("Hit Dice Bonus", client);
  new QPushButton("Roll", client);
  QMenu* file = window.menuBar()->addMenu("&File");
  file->addAction("E&xit");
  QMenu* options = window.menuBar()->addMenu("&Options");
  options->addAction("&Roll");
  options->addAction("Re&Seed");
  window.move(236, 119);
  window.resize(242, 336);
  QuitAfterFirstFrame probe;
  window.show();
  return application.exec();
}
