#include "startup.h"

#include "application.h"
#include "dice.h"
#include "exceptions.h"
#include "identity.h"

namespace ludoria {

int StartUp() {
  try {
    Application->Initialize();
    SetUpIdentity();
    Application->SetTitle(QStringLiteral("Ludoria"));
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}

}  // namespace ludoria
