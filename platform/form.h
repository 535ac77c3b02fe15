// The window class that forms derive from. A form is built from its layout:
// the window at its outer bounds, then every control and menu item, found
// afterwards by name.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "values.h"
#include "controls.h"
#include "layout.h"

namespace ludoria {

// A handler that a layout names, as the form publishes it.
struct TPublishedMethod {
  std::string_view Name;
  TNotifyEvent Method;
};

class TForm : public TComponent {
 public:
  // Builds the native window and its controls from layout, within the
  // application's toolkit, and connects each OnClick the layout names to the
  // method of that name. Throws std::logic_error before Application->
  // Initialize(), when the layout names a method or control that does not
  // exist, or gives an OnClick to what cannot be clicked.
  TForm(const TFormLayout& layout, std::vector<TPublishedMethod> methods);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  std::string Caption() const;
  TRect BoundsRect() const;  // outer bounds, frame included, on the screen
  bool Visible() const;
  void Close();            // as the close box: the window's close sequence runs
  TControl* ActiveControl() const;  // the control with the focus, if any
  TMainMenu* Menu() const { return menu_; }

  // The component of that name and class; throws std::logic_error if none.
  template <class TClass>
  TClass* Find(std::string_view name) const {
    for (const auto& component : components_) {
      if (component->Name() == name) {
        if (auto* found = ComponentAs<TClass>(component.get())) return found;
      }
    }
    throw std::logic_error("the form has no component " + std::string(name) + " of that class");
  }

 private:
  TComponent* Add(std::unique_ptr<TComponent> component);
  TControl* AddControl(const TControlLayout& item, const std::vector<TPublishedMethod>& methods);
  TControl* CreateControl(const TControlLayout& item);
  void BuildControls(const TFormLayout& layout, const std::vector<TPublishedMethod>& methods);
  void BuildMenu(const TFormLayout& layout, const std::vector<TPublishedMethod>& methods);

  std::vector<std::unique_ptr<TComponent>> components_;
  TMainMenu* menu_ = nullptr;
};

}  // namespace ludoria
