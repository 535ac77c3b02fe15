// Building a form from its layout, the same on every back end: the walk is
// here, the native calls behind backend.h.
#include "form.h"

#include <algorithm>

#include "backend.h"

namespace ludoria {
namespace {

std::unique_ptr<TControl> NewControl(const TControlLayout& layout) {
  switch (layout.Kind) {
    case TControlKind::Label:
      return std::make_unique<TLabel>(layout.Name);
    case TControlKind::Edit:
      return std::make_unique<TEdit>(layout.Name);
    case TControlKind::CheckBox:
      return std::make_unique<TCheckBox>(layout.Name);
    case TControlKind::Button:
      return std::make_unique<TButton>(layout.Name);
  }
  throw std::logic_error("unknown control kind");
}

// The method of that name; empty for an empty name.
TNotifyEvent MethodNamed(const std::vector<TPublishedMethod>& methods, const std::string& name) {
  if (name.empty()) return {};
  for (const auto& method : methods) {
    if (method.Name == name) return method.Method;
  }
  throw std::logic_error("the form publishes no method " + name);
}

}  // namespace

TForm::TForm(const TFormLayout& layout, std::vector<TPublishedMethod> methods) : TComponent(layout.Name) {
  handle_ = backend::CreateFormWindow(*this, layout);
  BuildControls(layout, methods);
  BuildMenu(layout, methods);
}

// The window goes first, taking every native control and menu with it.
TForm::~TForm() { handle_.reset(); }

TComponent* TForm::Add(std::unique_ptr<TComponent> component) {
  components_.push_back(std::move(component));
  return components_.back().get();
}

TControl* TForm::ActiveControl() const {
  for (const auto& component : components_) {
    auto* control = dynamic_cast<TControl*>(component.get());
    if (control && backend::HasFocus(*control)) return control;
  }
  return nullptr;
}

void TForm::BuildControls(const TFormLayout& layout, const std::vector<TPublishedMethod>& methods) {
  std::vector<std::pair<int, TControl*>> tab_stops;
  for (const TControlLayout& item : layout.Controls) {
    auto* control = static_cast<TControl*>(Add(NewControl(item)));
    auto* clickable = dynamic_cast<TButtonControl*>(control);
    if (clickable) {
      clickable->OnClick = MethodNamed(methods, item.OnClick);
    } else if (!item.OnClick.empty()) {
      throw std::logic_error(item.Name + " cannot be clicked");
    }
    control->handle_ = backend::CreateControl(*this, item, clickable);
    if (item.TabOrder >= 0) tab_stops.emplace_back(item.TabOrder, control);
  }
  std::stable_sort(tab_stops.begin(), tab_stops.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TControl*> order;
  for (const auto& stop : tab_stops) order.push_back(stop.second);
  backend::SetTabOrder(*this, order);
  for (const TControlLayout& item : layout.Controls) {
    if (!item.FocusControl.empty()) {
      backend::LinkLabel(*this, *Find<TLabel>(item.Name), *Find<TControl>(item.FocusControl));
    }
  }
}

void TForm::BuildMenu(const TFormLayout& layout, const std::vector<TPublishedMethod>& methods) {
  if (layout.MenuName.empty()) return;
  menu_ = static_cast<TMainMenu*>(Add(std::make_unique<TMainMenu>(layout.MenuName)));
  menu_->handle_ = backend::CreateMenuBar(*this, layout.MenuName);
  for (const TMenuItemLayout& item : layout.MenuItems) {
    TMenuItem* parent = item.Parent.empty() ? nullptr : Find<TMenuItem>(item.Parent);
    auto* added = static_cast<TMenuItem*>(Add(std::make_unique<TMenuItem>(item.Name)));
    added->OnClick = MethodNamed(methods, item.OnClick);
    added->handle_ = backend::CreateMenuItem(*this, item, *added, parent);
    (parent ? parent->Items : menu_->Items).push_back(added);
  }
  backend::FinishMenus(*this);
}

}  // namespace ludoria
