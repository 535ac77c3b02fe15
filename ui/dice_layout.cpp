// The window as designed at 96 pixels per inch: fixed places and sizes in the
// area below the menu bar.
#include <QFont>
#include <QFontDatabase>
#include <QKeySequence>
#include <QPalette>

#include "dice.h"
#include "ludoria_version.h"

namespace ludoria {
namespace {

// The design's font where it is installed, else the closest sans-serif:
// Liberation Sans, with Arial's metrics, or the platform's own. Settled once,
// from the list of installed families: asking for a missing family by name
// costs a font-configuration lookup each time.
QFont DesignFont(int point_size) {
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    for (const char* candidate : {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans"}) {
      if (installed.contains(QLatin1String(candidate))) return QString::fromLatin1(candidate);
    }
    return QString();
  }();
  QFont font;
  if (!family.isEmpty()) font.setFamily(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(point_size);
  return font;
}

// The design sized captions to their text; a substitute font may need more,
// and a caption is never clipped.
void PlaceCaption(QWidget* control, const QRect& design) {
  control->setGeometry(QRect(design.topLeft(), design.size().expandedTo(control->sizeHint())));
}

template <class TControl, class... Args>
TControl* Create(QWidget* parent, const char* name, Args&&... args) {
  auto* control = new TControl(std::forward<Args>(args)..., parent);
  control->setObjectName(QLatin1String(name));
  return control;
}

QLineEdit* CreateNumberField(QWidget* parent, const char* name, const QRect& design) {
  auto* field = Create<QLineEdit>(parent, name);
  field->setMaxLength(3);  // holds for pasted text too
  field->setGeometry(design);
  return field;
}

}  // namespace

void TForm1::BuildLayout() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Ludoria v " LUDORIA_VERSION_SHORT));
  SetBounds(QRect(236, 119, 242, 336));
  setFont(DesignFont(8));

  auto* client = new QWidget(this);
  setCentralWidget(client);

  Label1 = Create<QLabel>(client, "Label1", QStringLiteral("Number of Sides:"));
  PlaceCaption(Label1, QRect(12, 22, 81, 13));

  Label2 = Create<QLabel>(client, "Label2", QStringLiteral("Number of Dice:"));
  PlaceCaption(Label2, QRect(12, 78, 77, 13));

  lblTotal = Create<QLabel>(client, "lblTotal");
  lblTotal->setGeometry(84, 211, 85, 22);
  lblTotal->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // The text-field pair of the palette: white and black in the light design,
  // and still readable under a dark theme.
  lblTotal->setAutoFillBackground(true);
  lblTotal->setBackgroundRole(QPalette::Base);
  lblTotal->setForegroundRole(QPalette::Text);
  // Its text is its accessible name, so the number is what a reader hears.
  lblTotal->setAccessibleDescription(QStringLiteral("Total"));

  Label3 = Create<QLabel>(client, "Label3", QStringLiteral("Total"));
  Label3->setFont(DesignFont(18));
  PlaceCaption(Label3, QRect(99, 171, 55, 29));

  edNumberOfSides = CreateNumberField(client, "edNumberOfSides", QRect(176, 21, 41, 21));
  edNumberOfDice = CreateNumberField(client, "edNumberOfDice", QRect(176, 69, 41, 21));
  edBonus = CreateNumberField(client, "edBonus", QRect(176, 125, 41, 21));
  edBonus->setText(QStringLiteral("0"));
  edBonus->setAccessibleName(QStringLiteral("Bonus"));
  edBonus->hide();
  Label1->setBuddy(edNumberOfSides);  // the field is announced with its label
  Label2->setBuddy(edNumberOfDice);

  chkBonus = Create<QCheckBox>(client, "chkBonus", QStringLiteral("Hit Dice Bonus"));
  PlaceCaption(chkBonus, QRect(12, 126, 97, 17));

  btnRoll = Create<QPushButton>(client, "btnRoll", QStringLiteral("Roll"));
  btnRoll->setGeometry(89, 250, 75, 25);
  btnRoll->setAutoDefault(false);  // Enter in a field does not roll
  btnRoll->setDefault(false);

  setTabOrder(edNumberOfSides, edNumberOfDice);
  setTabOrder(edNumberOfDice, edBonus);
  setTabOrder(edBonus, chkBonus);
  setTabOrder(chkBonus, btnRoll);
  edNumberOfSides->setFocus();

  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  mnuFile = MainMenu1->addMenu(QStringLiteral("&File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
  mnuExit->setObjectName(QStringLiteral("mnuExit"));
  mnuOptions = MainMenu1->addMenu(QStringLiteral("&Options"));
  mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
  mnuRoll = mnuOptions->addAction(QStringLiteral("&Roll"));
  mnuRoll->setObjectName(QStringLiteral("mnuRoll"));
  mnuReSeed = mnuOptions->addAction(QStringLiteral("Re&Seed"));
  mnuReSeed->setObjectName(QStringLiteral("mnuReSeed"));
  mnuReSeed->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
}

}  // namespace ludoria
