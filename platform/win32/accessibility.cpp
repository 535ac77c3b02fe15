/*
 * Gives screen readers names, descriptions and live regions beyond what a window's standard
 * accessible object offers. A request arrives at AccessibleObject, which wraps the standard object
 * in one that answers with the control's own texts and forwards other questions. Labels marked
 * live are annotated at the first request, and Announce raises the event that has their text read.
 * NameByLabel and MakeLive fill in the control's record, while the COM functions come from one
 * shared table loaded on demand. An annotated control needs ForgetAnnotations when its window
 * goes.
 */
#include "accessibility.h"

#include <oleacc.h>

namespace ludoria::win32 {
namespace {

// UI Automation's LiveSetting property and its polite value, which MinGW's
// headers lack.
constexpr GUID kLiveSettingProperty = {0xC12BCD8E, 0x2A8E, 0x4950, {0x8A, 0xE7, 0x36, 0x25, 0x11, 0x1D, 0x58, 0xEB}};
constexpr int kPolite = 1;
// The interfaces by __uuidof, and the others by value: MinGW's oleacc and
// uuid libraries both define IID_IAccessible, and cannot be linked together
// once it is taken from either.
constexpr GUID kAccPropServices = {0xB5F8350B, 0x0548, 0x48B1, {0xA6, 0xEE, 0x88, 0xBD, 0x00, 0xB4, 0xA5, 0xE7}};
constexpr GUID kIAccPropServices = {0x6E26E776, 0x04F0, 0x495D, {0x80, 0xE4, 0x33, 0x30, 0x35, 0x2E, 0x31, 0x69}};

// oleacc, ole32 and oleaut32, loaded by a reader's first request rather
// than with the program: a program no reader looks at never maps them.
struct Ole {
  decltype(&CoInitializeEx) co_initialize_ex = nullptr;
  decltype(&CoCreateInstance) co_create_instance = nullptr;
  decltype(&CreateStdAccessibleObject) create_std_accessible_object = nullptr;
  decltype(&LresultFromObject) lresult_from_object = nullptr;
  decltype(&SysAllocStringLen) sys_alloc_string_len = nullptr;
};

// Leaves function null when the library has no such name. The step through void (*)() avoids the
// compiler's warning about casting between unlike function types.
template <class Function>
void Take(Function& function, HMODULE library, const char* name) {
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The functions, with COM started on the window's thread; null where any is missing.
const Ole* OleOnce() {
  // The initializer runs once, and a failure is kept as well: later calls get the same null
  // without another try. The libraries are not freed, so the pointers stay valid.
  static const Ole* const loaded = []() -> const Ole* {
    static Ole ole;
    const HMODULE ole32 = LoadLibraryW(L"ole32.dll"), oleacc = LoadLibraryW(L"oleacc.dll"),
                  oleaut32 = LoadLibraryW(L"oleaut32.dll");
    if (!ole32 || !oleacc || !oleaut32) return nullptr;
    Take(ole.co_initialize_ex, ole32, "CoInitializeEx");
    Take(ole.co_create_instance, ole32, "CoCreateInstance");
    Take(ole.create_std_accessible_object, oleacc, "CreateStdAccessibleObject");
    Take(ole.lresult_from_object, oleacc, "LresultFromObject");
    Take(ole.sys_alloc_string_len, oleaut32, "SysAllocStringLen");
    // All or nothing: callers test only the table's pointer and then call its members unchecked.
    if (!ole.co_initialize_ex || !ole.co_create_instance || !ole.create_std_accessible_object ||
        !ole.lresult_from_object || !ole.sys_alloc_string_len) {
      return nullptr;
    }
    // Started already in another apartment model still serves.
    const HRESULT started = ole.co_initialize_ex(nullptr, COINIT_APARTMENTTHREADED);
    // COM starts per thread, so the first call has to come on the window's thread. S_FALSE, for
    // started already in the same model, also passes.
    if (FAILED(started) && started != RPC_E_CHANGED_MODE) return nullptr;
    return &ole;
  }();
  return loaded;
}

// Called only from objects that OleOnce made possible.
BSTR Copy(const std::wstring& text) {
  // The count is passed so that the copy does not depend on a terminating NUL. The receiver owns
  // the string and frees it with SysFreeString; null means no memory.
  return OleOnce()->sys_alloc_string_len(text.data(), static_cast<UINT>(text.size()));
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard object, with the name and description replaced where given.
class WrappedAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to inner without adding one; the destructor gives it back.
  WrappedAccessible(IAccessible* inner, const AccessibleText& text) : inner_(inner), text_(text) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // These three answer with the wrapper itself; passing them on would hand out the standard
    // object, without the replaced texts.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return inner_->QueryInterface(iid, object);  // IEnumVARIANT, IOleWindow: the standard object's
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
    return inner_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
  }

  // IAccessible: what the layout gives, the rest as the standard object has it.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    // The caller frees the returned string, so the answer is a fresh copy. Without a name of its
    // own, or for a child, the question falls through to the standard object.
    if (IsSelf(child) && text_.name) return (*name = Copy(*text_.name)) ? S_OK : E_OUTOFMEMORY;
    return inner_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (!description) return E_POINTER;
    if (IsSelf(child) && text_.description) {
      return (*description = Copy(*text_.description)) ? S_OK : E_OUTOFMEMORY;
    }
    return inner_->get_accDescription(child, description);
  }
  // From here on the calls are passed through unchanged, so role, state, value and actions stay
  // those of the standard object.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return inner_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return inner_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
    return inner_->get_accChild(child, dispatch);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return inner_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override { return inner_->get_accRole(child, role); }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return inner_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return inner_->get_accHelp(child, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return inner_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return inner_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return inner_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return inner_->get_accSelection(children); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return inner_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return inner_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    return inner_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return inner_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return inner_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return inner_->accDoDefaultAction(child); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return inner_->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return inner_->put_accValue(child, value);
  }

 private:
  // Private, so that the object can end only through Release, not on the stack or by an outside
  // delete.
  ~WrappedAccessible() { inner_->Release(); }
  IAccessible* inner_;
  AccessibleText text_;  // a copy: the object may outlive the window
  // Starts with the creator's reference, which AccessibleObject releases after passing the object
  // on.
  LONG references_ = 1;
};

// The caller owns the returned reference and must release it; null where the libraries or the
// service cannot be had.
IAccPropServices* PropertyServices() {
  const Ole* ole = OleOnce();
  IAccPropServices* services = nullptr;
  if (!ole || FAILED(ole->co_create_instance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                                             reinterpret_cast<void**>(&services)))) {
    return nullptr;
  }
  return services;
}

// The live setting, polite, through Dynamic Annotation where the system has
// it (Wine stubs it: there only the event tells).
void Annotate(HWND label, AccessibleText& text) {
  // Set before the attempt, so that a system without the service is asked once and not at each
  // request.
  text.annotated = true;
  if (IAccPropServices* services = PropertyServices()) {
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    services->SetHwndProp(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite);
    services->Release();
  }
}

}  // namespace

// Answers a WM_GETOBJECT request, whose lparam is the object asked for and whose wparam goes on to
// LresultFromObject. A result of 0 means that there is no object of its own to offer.
LRESULT AccessibleObject(HWND control, AccessibleText& text, WPARAM wparam, LPARAM lparam) {
  if (text.live && !text.annotated) Annotate(control, text);  // whatever object is asked for
  // Both sides are cut to 32 bits, because the id may arrive sign-extended or not: 0xFFFFFFFC and
  // 0xFFFFFFFFFFFFFFFC both become -4, OBJID_CLIENT.
  if (static_cast<LONG>(lparam) != static_cast<LONG>(OBJID_CLIENT)) return 0;
  if (!text.name && !text.description) return 0;  // the standard object as it is
  const Ole* ole = OleOnce();
  IAccessible* standard = nullptr;
  if (!ole || FAILED(ole->create_std_accessible_object(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                        reinterpret_cast<void**>(&standard)))) {
    return 0;
  }
  auto* wrapped = new WrappedAccessible(standard, text);
  // LresultFromObject holds its own reference when it succeeds. The Release after it drops the
  // creator's, so on failure the wrapper and the standard object go at once.
  const LRESULT result = ole->lresult_from_object(__uuidof(IAccessible), wparam, wrapped);
  wrapped->Release();
  return result;
}

void ForgetAnnotations(HWND control, const AccessibleText& text) {
  if (!text.annotated) return;  // annotations outlive a window unless cleared
  if (IAccPropServices* services = PropertyServices()) {
    services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &kLiveSettingProperty, 1);
    services->Release();
  }
}

// A name already present wins, so a second label does not replace the first. Objects handed out
// before hold their own copy and keep the old text.
void NameByLabel(HWND control, const std::wstring& label) {
  ControlRecord* record = FindRecord(control);
  if (record && !record->accessible.name) record->accessible.name = label;
}

// Only sets the flag; the annotation waits for a reader's first request, so that COM is not loaded
// before.
void MakeLive(HWND label) {
  if (ControlRecord* record = FindRecord(label)) record->accessible.live = true;
}

// NotifyWinEvent needs none of the libraries loaded on demand, so this works even where OleOnce
// failed. Labels not marked live, or without a record, raise nothing.
void Announce(HWND label) {
  const ControlRecord* record = FindRecord(label);
  if (record && record->accessible.live) {
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, label, OBJID_CLIENT, CHILDID_SELF);
  }
}

}  // namespace ludoria::win32
