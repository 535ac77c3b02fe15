// Forms, the same on every back end: the walk that builds one from its
// layout, the order of its tab stops, and what a form answers, over backend.h.
#include "form.h"

#include <utility>

#include "backend.h"
#include "running_toolkit.h"

namespace ludoria {
namespace {

// The method of that name; empty for an empty name.
TNotifyEvent MethodNamed(const std::vector<TPublishedMethod>& methods, const std::string& name) {
  if (name.empty()) return {};
  // If two methods share a name, the first one listed wins.
  for (const auto& method : methods) {
    if (method.Name == name) return method.Method;
  }
  throw std::logic_error("the form publishes no method " + name);
}

}  // namespace

// An insertion sort: for a form's few controls, all that is needed, where
// std::stable_sort would bring its buffered merge into the page's module
// (and vector::insert its own shifting).
std::vector<std::size_t> TabStops(std::span<const TControlLayout> controls) {
  std::vector<std::size_t> stops;
  stops.reserve(controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].TabOrder < 0) continue;
    stops.push_back(i);
    for (std::size_t at = stops.size() - 1; at > 0 && controls[stops[at - 1]].TabOrder > controls[i].TabOrder; --at) {
      std::swap(stops[at - 1], stops[at]);
    }
  }
  return stops;
}

TForm::TForm(const TFormLayout& layout, std::vector<TPublishedMethod> methods) : TComponent(layout.Name) {
  // The window must exist first: the create functions for controls and menus are handed this form
  // to build in.
  handle_ = backend::CreateFormWindow(RunningToolkit(), *this, layout);
  BuildControls(layout, methods);
  BuildMenu(layout, methods);
}

// The window goes first, taking every native control and menu with it.
TForm::~TForm() { handle_.reset(); }

// The form keeps no copy of these answers; each is asked of the back end at the time of the call.
std::string TForm::Caption() const { return backend::FormCaption(*this); }
TRect TForm::BoundsRect() const { return backend::FormBounds(*this); }
bool TForm::Visible() const { return backend::FormVisible(*this); }
void TForm::Close() { backend::CloseForm(*this); }

// Takes ownership and returns a plain pointer. The vector may move its unique_ptrs as it grows,
// but the components stay where they are on the heap, so pointers kept in menu Items or given to
// the back end remain good while the form lives.
TComponent* TForm::Add(std::unique_ptr<TComponent> component) {
  components_.push_back(std::move(component));
  return components_.back().get();
}

TControl* TForm::ActiveControl() const {
  for (const auto& component : components_) {
    auto* control = ComponentAs<TControl>(component.get());
    if (control && backend::HasFocus(*control)) return control;
  }
  return nullptr;
}

// What can be clicked is whatever derives from TButtonControl: the kind's
// class says so, not a list of kinds.
TControl* TForm::AddControl(const TControlLayout& item, const std::vector<TPublishedMethod>& methods) {
  TControl* control = CreateControl(item);
  if (auto* clickable = ComponentAs<TButtonControl>(control)) {
    clickable->OnClick = MethodNamed(methods, item.OnClick);
  } else if (!item.OnClick.empty()) {
    throw std::logic_error(item.Name + " cannot be clicked");
  }
  return control;
}

// The one switch over the control kinds: the neutral object, then its
// native control through the kind's create function.
TControl* TForm::CreateControl(const TControlLayout& item) {
  // In each case the object joins the form before its native control is made, so the back end
  // receives a reference to it at its lasting address. The handle is stored afterwards, so it is
  // still null during the create call.
  switch (item.Kind) {
    case TControlKind::Label: {
      auto* label = static_cast<TLabel*>(Add(std::make_unique<TLabel>(item.Name)));
      label->announced_ = item.Announced;
      label->handle_ = backend::CreateLabel(*this, item, *label);
      return label;
    }
    case TControlKind::Edit: {
      auto* edit = static_cast<TEdit*>(Add(std::make_unique<TEdit>(item.Name)));
      // TEdit::SetText reads this copy of the limit later, when the layout item is no longer at
      // hand.
      edit->max_length_ = item.MaxLength;
      edit->handle_ = backend::CreateEdit(*this, item, *edit);
      return edit;
    }
    case TControlKind::CheckBox: {
      auto* check_box = static_cast<TCheckBox*>(Add(std::make_unique<TCheckBox>(item.Name)));
      check_box->handle_ = backend::CreateCheckBox(*this, item, *check_box);
      return check_box;
    }
    case TControlKind::Button: {
      auto* button = static_cast<TButton*>(Add(std::make_unique<TButton>(item.Name)));
      button->handle_ = backend::CreateButton(*this, item, *button);
      return button;
    }
  }
  // Each case above returns, so this is reached only by a kind that has no case.
  throw std::logic_error("unknown control kind");
}

void TForm::BuildControls(const TFormLayout& layout, const std::vector<TPublishedMethod>& methods) {
  std::vector<TControl*> controls;
  for (const TControlLayout& item : layout.Controls) controls.push_back(AddControl(item, methods));
  std::vector<TControl*> order;
  for (std::size_t stop : TabStops(layout.Controls)) order.push_back(controls[stop]);
  backend::SetTabOrder(*this, order);
  for (const TControlLayout& item : layout.Controls) {
    if (!item.FocusControl.empty()) {
      backend::LinkLabel(*this, *Find<TLabel>(item.Name), *Find<TControl>(item.FocusControl));
    }
  }
}

void TForm::BuildMenu(const TFormLayout& layout, const std::vector<TPublishedMethod>& methods) {
  // Without a menu name, any menu items in the layout are ignored and Menu() stays null.
  if (layout.MenuName.empty()) return;
  menu_ = static_cast<TMainMenu*>(Add(std::make_unique<TMainMenu>(layout.MenuName)));
  menu_->handle_ = backend::CreateMenuBar(*this, layout.MenuName);
  for (const TMenuItemLayout& item : layout.MenuItems) {
    // Find sees only what has been added so far, so a parent must come before its children in the
    // layout; otherwise it throws.
    TMenuItem* parent = item.Parent.empty() ? nullptr : Find<TMenuItem>(item.Parent);
    auto* added = static_cast<TMenuItem*>(Add(std::make_unique<TMenuItem>(item.Name)));
    // Caption and shortcut are filled in before CreateMenuItem, which takes them from the item
    // itself.
    added->caption_ = item.Caption;
    added->shortcut_ = item.ShortCut;
    added->OnClick = MethodNamed(methods, item.OnClick);
    added->handle_ = backend::CreateMenuItem(*this, *added, parent);
    (parent ? parent->Items : menu_->Items).push_back(added);
  }
  backend::FinishMenus(*this);
}

}  // namespace ludoria
