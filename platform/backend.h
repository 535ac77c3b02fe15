// The whole contract between the neutral class library and a toolkit. Every
// member of the neutral classes (application.h, form.h, controls.h) is
// defined once, in neutral code, over the functions declared here; a back end
// defines these functions, the two records named in values.h, and private
// helpers of its own, and nothing else. Private to the platform layer.
//
// Adding a back end NAME, in this order:
//   1. platform/NAME/backend.cmake, which the top CMakeLists.txt includes
//      once the back end is chosen: find the toolkit there (its targets are
//      then seen by the whole build; where it needs a compiler of its own,
//      as the web page needs Emscripten's, stop with how to get it), and
//      name the folders of the back end's own tests and probes:
//      LUDORIA_BACKEND_END_TO_END (its end-to-end suite, under tests/) and
//      LUDORIA_BACKEND_PROBES (its start-up probes, under bench/; may be empty).
//   2. Add NAME to LUDORIA_BACKEND's choices in the top CMakeLists.txt (its
//      STRINGS, and the default where it is a platform's own). That setting
//      is the only place a back end is chosen.
//   3. platform/NAME/CMakeLists.txt: target_sources(platform PRIVATE ...) and
//      what the library links for it.
//   4. The two records (values.h): TNativeHandle, the native object behind a
//      component (its handle.h), and TToolkit, what lives while the toolkit
//      is up: at least the on_uncaught that StartToolkit is given, which every
//      event the back end delivers must honour. The back end reaches it from
//      its windows, never from a global or from Application. A form's handle
//      is released before its controls' (~TForm): a control's handle must
//      outlive its native object harmlessly.
//   5. Every function on this page; the linker names any missed.
//   6. Head its form file with the layout fields it honours and ignores.
//   7. tests/in_process/NAME/CMakeLists.txt: dice_form_test is built for every
//      back end and speaks only the neutral interface; add the back end's own
//      native tests to it, or beside it, there, and, where its programs run
//      elsewhere than the host (in a browser, under Wine), how they are run.
//   8. The end-to-end suite in the folder that step 1 names: a driver that
//      plays tests/e2e/scenarios.py (its docstring lists what a driver
//      answers) against the program as it ships. A scenario the platform
//      cannot play is marked lacking there, with the reason.
//   9. Where the back end's system takes the program another way (an entry
//      point, resources, a package), app/CMakeLists.txt and
//      cmake/packaging.cmake, by the target system. Where RunMainForm does
//      not return (below), the entry keeps the application object alive for
//      the program's life.
//
// Adding a control kind, in this order:
//   1. A TControlKind value (layout.h) and a class in controls.h, whose
//      members, in controls.cpp, call only functions of this page. What can
//      be clicked derives from TButtonControl: that alone lets a layout give
//      it an OnClick, and its state is read through Checked below.
//   2. Its case in TForm::CreateControl (form.cpp): the one switch over the kinds.
//   3. Its Create function below, defined in every back end, with what only
//      the kind knows: Qt, its widget (a QAbstractButton clicks, toggles and
//      answers Checked by itself); Win32, its NativeKind (control_record.h):
//      window class and styles, a box beside its caption for AutoSize, and
//      what a click does to it.
//   4. Any state its class reads beyond the shared ones: a function on this
//      page, defined in every back end.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "layout.h"
#include "values.h"

namespace ludoria {
class TButton;
class TButtonControl;
class TCheckBox;
class TControl;
class TEdit;
class TForm;
class TLabel;
class TMenuItem;
}  // namespace ludoria

namespace ludoria::backend {

using THandle = std::shared_ptr<TNativeHandle>;

// --- The application ----------------------------------------------------------

// Starts the toolkit, showing it no command line. on_uncaught gets whatever an
// event handler lets escape; the loop goes on. When no window can be opened,
// prints one line on stderr naming the cause and ends the process with status 1.
std::shared_ptr<TToolkit> StartToolkit(TCallback<void(std::exception_ptr)> on_uncaught);

// The show state the system started the process with; normal where it gives none.
TShowState StartupShowState();

// Tells the toolkit who the program is, and gives its windows the program's icon.
void SetIdentity(const TApplicationIdentity& identity);

// Shows the main form in state, with title as its task-bar text, then runs
// the event loop until the main form is closed. Where the system runs the
// loop itself (a web page), shows the form and never returns: the program
// runs on in the system's loop, and ends as below when the form closes.
void RunMainForm(TToolkit& toolkit, TForm& form, const std::string& title, TShowState state);

// A modal box owned by the active window, else by main_form (which may be
// null); the application's other windows take no input until it is
// dismissed, and the window active before is active again afterwards.
// Where the system cannot wait for it (a web page), returns at once with the
// box still showing: a caller does nothing after it that needs it dismissed.
TModalResult ShowMessageBox(TForm* main_form, const std::string& text, const std::string& caption,
                            TMessageBoxIcon icon);

// --- Forms ----------------------------------------------------------------------

// The form's window at the layout's outer bounds, with its caption and font.
// Releasing the handle destroys the window, and every control and menu with it.
THandle CreateFormWindow(TToolkit& toolkit, TForm& form, const TFormLayout& layout);

std::string FormCaption(const TForm& form);
TRect FormBounds(const TForm& form);  // outer, frame included, on the screen
bool FormVisible(const TForm& form);
// As the close box: the close sequence runs. Where RunMainForm does not
// return, closing the main form ends the program with status 0.
void CloseForm(TForm& form);

// Tab and Shift+Tab visit the controls in this order; the first has the focus
// when the window starts.
void SetTabOrder(TForm& form, const std::vector<TControl*>& order);

// The label names the control: a screen reader announces the control with
// the label's caption.
void LinkLabel(TForm& form, TLabel& label, TControl& control);

// --- Controls: one create function per kind -------------------------------------
// Each makes the native control in the form's client area with the settings
// of item that the back end honours (its form file lists them).

THandle CreateLabel(TForm& form, const TControlLayout& item, TLabel& label);
THandle CreateEdit(TForm& form, const TControlLayout& item, TEdit& edit);
// A native click, by mouse or key, calls check_box.Clicked() after the box has toggled.
THandle CreateCheckBox(TForm& form, const TControlLayout& item, TCheckBox& check_box);
// A native click, by mouse or key, calls button.Clicked().
THandle CreateButton(TForm& form, const TControlLayout& item, TButton& button);

// --- Controls: what every kind answers -------------------------------------------

bool ControlVisible(const TControl& control);
void SetControlVisible(TControl& control, bool visible);
TRect ControlBounds(const TControl& control);  // in the client area
bool HasFocus(const TControl& control);

// A label's or button's caption, an edit's text, in UTF-8. An edit's text is
// set as given: the neutral TEdit fits it to its limit first.
std::string ControlText(const TControl& control);
void SetControlText(TControl& control, const std::string& text);

// Screen readers are told the label's caption, the focus staying where it is,
// even when it is the caption they were told last.
void Announce(TLabel& label);

// As the user clicks: a check box toggles, then the native click reaches Clicked().
void ClickButton(TButtonControl& control);
// Whether a checkable button (a check box) is checked; false for a push button.
bool Checked(const TButtonControl& control);

// --- Menus ----------------------------------------------------------------------

THandle CreateMenuBar(TForm& form, const std::string& name);

// One item, with its Caption() and ShortCut(): on the menu bar when parent is
// null, else in parent's submenu. Choosing it calls item.Clicked().
THandle CreateMenuItem(TForm& form, TMenuItem& item, TMenuItem* parent);

// Once every menu item exists.
void FinishMenus(TForm& form);

// As choosing the item: through the toolkit's menu command, then Clicked().
void ClickMenuItem(TMenuItem& item);

}  // namespace ludoria::backend
