// What screen readers read on Windows.
// - Names and descriptions: a control with either in its record answers
//   WM_GETOBJECT with the system's standard object for it, wrapped so that
//   the name and the description are the ones the layout gives (or the
//   label that names the control). The documented alternative, Dynamic
//   Annotation, is stubbed by Wine, where these are tested from another process.
// - Announcements: an announced label is marked live (UI Automation's
//   LiveSetting, polite, through Dynamic Annotation where the system has
//   it), and raises a live-region event after each caption set, as Windows
//   documents for Win32 controls; readers then speak its name.
// - Nothing of this costs a program that no reader looks at: COM, the
//   annotation service and the wrapped objects are made on a reader's first
//   request (WM_GETOBJECT); only the event, which is cheap, is raised always.
#pragma once

#include <string>

#include "control_record.h"

namespace ludoria::win32 {

// The answer to WM_GETOBJECT: the wrapped standard object, or 0 where the
// standard object needs nothing of the record.
// The first request also gives a live control its live setting.
LRESULT AccessibleObject(HWND control, AccessibleText& text, WPARAM wparam, LPARAM lparam);

// As the window is destroyed: what the system keeps beside it is cleared.
void ForgetAnnotations(HWND control, const AccessibleText& text);

// The name of the label that names control, unless it has a name already.
void NameByLabel(HWND control, const std::wstring& label);

void MakeLive(HWND label);

// After the label's caption has been set: a live label's event.
void Announce(HWND label);

}  // namespace ludoria::win32
