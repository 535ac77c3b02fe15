// What building a form does the same on every back end.
#include "form.h"

namespace ludoria {

TComponent* TForm::Add(std::unique_ptr<TComponent> component) {
  components_.push_back(std::move(component));
  return components_.back().get();
}

std::unique_ptr<TControl> TForm::NewControl(const TControlLayout& layout) {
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

TNotifyEvent TForm::MethodNamed(const std::vector<TPublishedMethod>& methods, const std::string& name) {
  if (name.empty()) return {};
  for (const auto& method : methods) {
    if (method.Name == name) return method.Method;
  }
  throw std::logic_error("the form publishes no method " + name);
}

}  // namespace ludoria
