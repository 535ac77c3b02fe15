// The application on the web page: backend.h's application functions. The
// page's own event loop runs the program: RunMainForm shows the form and
// leaves the runtime alive, never returning, so that whatever the program
// holds lives as long as the page.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "backend.h"
#include "form.h"
#include "page.h"

namespace {

EM_JS(bool, js_has_root, (), { return !!document.getElementById('ludoria'); });
// The page says the program has ended: exit() alone does not, where
// Emscripten no longer reads Module['quit'] (3.1.69).
EM_JS(void, js_end_page, (int status), { LudoriaDom.end(status); });
// Fitted to the device now that it is shown, and again whenever the page's
// size changes.
EM_JS(void, js_fit, (int window), { LudoriaFit.start(LudoriaDom.get(window)); });
EM_JS(void, js_message_box, (const char* text, const char* caption, bool stop), {
  LudoriaDom.messageBox(UTF8ToString(text), UTF8ToString(caption), stop);
});

}  // namespace

namespace ludoria::backend {

std::shared_ptr<TToolkit> StartToolkit(TCallback<void(std::exception_ptr)> on_uncaught) {
  if (!js_has_root()) {
    std::fprintf(stderr, "ludoria: the page has no element with the id \"ludoria\" to show the window in\n");
    js_end_page(1);
    std::exit(1);
  }
  auto toolkit = std::make_shared<TToolkit>();
  toolkit->on_uncaught = std::move(on_uncaught);
  return toolkit;
}

// A page is shown as the browser shows it.
TShowState StartupShowState() { return TShowState::Normal; }

// The page's name, icons and version are its manifest's and index.html's.
void SetIdentity(const TApplicationIdentity& /*identity*/) {}

// The title names the installed program (the manifest's name); the tab shows
// the form's caption. A page has no minimized or maximized state of its own.
void RunMainForm(TToolkit& toolkit, TForm& form, const std::string& /*title*/, TShowState /*state*/) {
  const TNativeHandle& window = *form.NativeHandle();
  toolkit.main_window = window.element;
  web::SetHidden(window.element, false);
  js_fit(window.element);
  if (window.first_focus) web::Focus(window.first_focus);
  emscripten_exit_with_live_runtime();
}

// The page's <dialog>, modal: what is behind it is inert until it closes, and
// the focus then returns where it was. A page cannot wait for it: this
// returns at once, the box still showing, with the only button it can have.
TModalResult ShowMessageBox(TForm* /*main_form*/, const std::string& text, const std::string& caption,
                            TMessageBoxIcon icon) {
  js_message_box(text.c_str(), caption.c_str(), icon == TMessageBoxIcon::Stop);
  return TModalResult::mrOk;
}

}  // namespace ludoria::backend
